// Feeds arbitrary patterns and texts to RegExp (first line: the pattern, the rest: the text):
// translating the dialect, matching, reading every match and replacing never crash, and every
// match lies inside the text.
#include "platform/script/RegExp.h"
#include "platform/script/Coerce.h"
#include "platform/script/ScriptErrors.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf(u'\n');
    Script::RegExp re;
    re.pattern = newline < 0 ? input : input.left(newline);
    const QString text = newline < 0 ? QString() : input.mid(newline + 1);
    re.global = size % 2 == 0;
    re.ignoreCase = size % 3 == 0;
    re.multiline = size % 5 == 0;
    try {
        re.test(text);
        const Script::Variant matches = re.execute(text);
        std::vector<Script::Variant> items;
        matches.objectValue()->enumerate(items);
        for (Script::Variant &item : items) {
            const qint32 start = Script::toLong(item.objectValue()->invoke(QStringLiteral("FirstIndex"), Script::InvokeKind::Get, {}));
            const qint32 length = Script::toLong(item.objectValue()->invoke(QStringLiteral("Length"), Script::InvokeKind::Get, {}));
            if (start < 0 || length < 0 || start + length > text.size())
                __builtin_trap();
            std::vector<Script::Variant> groups;
            item.objectValue()->invoke(QStringLiteral("SubMatches"), Script::InvokeKind::Get, {}).objectValue()->enumerate(groups);
        }
        re.replace(text, QStringLiteral("[$1$&$`$'$$$12]"));
    } catch (const Com::ComError &e) {
        if (e.number() != Script::ErrRegExpSyntax)
            __builtin_trap();
    }
    return 0;
}
