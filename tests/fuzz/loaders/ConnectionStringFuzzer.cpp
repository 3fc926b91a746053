// Feeds arbitrary text to the connection-string parser: it parses or raises the format error;
// what parses writes out as a string that parses to the same pairs, and maps to a driver or
// raises "provider not found".
#include "platform/ado/DataSource.h"
#include "platform/com/ComError.h"
#include "tests/fuzz/loaders/FuzzFiles.h"

namespace {

bool samePairs(const ADODB::ConnectionString &a, const ADODB::ConnectionString &b)
{
    if (a.pairs().size() != b.pairs().size())
        return false;
    for (qsizetype i = 0; i < a.pairs().size(); ++i) {
        if (a.pairs().at(i).key != b.pairs().at(i).key || a.pairs().at(i).value != b.pairs().at(i).value)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    ADODB::ConnectionString parsed;
    try {
        parsed = ADODB::ConnectionString::parse(text);
    } catch (const Com::ComError &) {
        return 0;
    }
    const ADODB::ConnectionString again = ADODB::ConnectionString::parse(parsed.toString());
    if (!samePairs(parsed, again))
        __builtin_trap();
    (void)parsed.toOdbcString();
    try {
        (void)ADODB::mapToDriver(parsed, QStringLiteral("user"), QStringLiteral("pass;word"));
    } catch (const Com::ComError &) {
    }
    return 0;
}
