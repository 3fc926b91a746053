#include "platform/outside/LanguageManager.h"

#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileStamp.h"
#include "platform/fs/FileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <QtEndian>
#include <cstring>

namespace Outside {

namespace {

const QString languageSuffix = QStringLiteral(".lng");

// Case folding of one UTF-16 unit, the same for hashing and comparing. Letters outside the
// basic plane are compared as they are.
inline char16_t fold(char16_t unit) noexcept
{
    if (unit < 0x80)
        return (unit >= u'A' && unit <= u'Z') ? char16_t(unit + 0x20) : unit;
    if (QChar::isSurrogate(unit))
        return unit;
    return QChar::toCaseFolded(unit);
}

// What the hash sees of a unit: its folding with the case bit of ASCII set, so that the common
// all-ASCII case can be hashed four units at a time.
inline quint64 hashUnit(char16_t unit) noexcept
{
    const char16_t folded = unit < 0x80 ? unit : fold(unit);
    return folded < 0x80 ? quint64(folded | 0x20) : quint64(folded);
}

// Four units as the hash sees them.
Q_ALWAYS_INLINE quint64 hashWord(const char16_t *units) noexcept
{
    quint64 word;
    std::memcpy(&word, units, sizeof word);
    word = qFromLittleEndian(word);
    if ((word & 0xff80ff80ff80ff80ULL) == 0)
        return word | 0x0020002000200020ULL;
    return hashUnit(units[0]) | hashUnit(units[1]) << 16 | hashUnit(units[2]) << 32 | hashUnit(units[3]) << 48;
}

// The compilers' 128-bit integer (an extension of theirs, hence the keyword).
__extension__ typedef unsigned __int128 Wide;

// Both halves of the full product: eight units mixed by one multiplication, which keeps the
// chain from one step to the next short.
Q_ALWAYS_INLINE quint64 mix(quint64 a, quint64 b) noexcept
{
    const Wide product = static_cast<Wide>(a ^ 0xa0761d6478bd642fULL) * (b ^ 0xe7037ed1a0b428dbULL);
    return quint64(product) ^ quint64(product >> 64);
}

Q_ALWAYS_INLINE quint64 hashFolded(QStringView text, quint64 h) noexcept
{
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8)
        h = mix(hashWord(units + i), hashWord(units + i + 4) ^ h);
    // The last units read as whole words, the final one ending with the text (overlapping what
    // came before it), so that only a text shorter than four units goes unit by unit.
    const qsizetype rest = size - i;
    quint64 low = 0;
    quint64 high = 0;
    if (rest > 4) {
        low = hashWord(units + i);
        high = hashWord(units + size - 4);
    } else if (rest > 0 && size >= 4) {
        low = hashWord(units + size - 4);
    } else {
        for (int shift = 0; i < size; ++i, shift += 16)
            low |= hashUnit(units[i]) << shift;
    }
    return mix(low ^ quint64(size), high ^ h);
}

// The text of a line with its escapes resolved.
QString unescape(QStringView text)
{
    if (!text.contains(u'\\'))
        return text.toString();
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 == text.size()) {
            result.append(c);
            continue;
        }
        switch (text[i + 1].unicode()) {
        case u'n': result.append(u'\n'); break;
        case u'r': result.append(u'\r'); break;
        case u't': result.append(u'\t'); break;
        case u'\\': result.append(u'\\'); break;
        default: result.append(c); continue;
        }
        ++i;
    }
    return result;
}

Com::ComError fileError(const QString &path, qsizetype line, const QString &what)
{
    return Com::ComError(Com::ErrInvalidCall,
                         QStringLiteral("Language file \"%1\", line %2: %3").arg(path).arg(line).arg(what));
}

Com::ComError fileError(const QString &path, const QString &what)
{
    return Com::ComError(Com::ErrInvalidCall, QStringLiteral("Language file \"%1\": %2").arg(path, what));
}

} // namespace

LanguageManager::TextKey::TextKey(QStringView section, QStringView key) noexcept
    : section(section.utf16()),
      key(key.utf16()),
      sectionSize(quint32(section.size())),
      keySize(quint32(key.size())),
      hash(size_t(hashFolded(key, hashFolded(section, 0x9e3779b97f4a7c15ULL))))
{
}

bool LanguageManager::TextKey::sameFolded(const char16_t *a, const char16_t *b, quint32 size) noexcept
{
    for (quint32 i = 0; i < size; ++i) {
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

// A language file's table as this thread last read it, handed out while the file stays the same.
struct LanguageManager::KeptTable {
    Fs::FileStamp stamp;
    std::shared_ptr<const Table> table;
};

QHash<QString, LanguageManager::KeptTable> &LanguageManager::keptTables()
{
    thread_local QHash<QString, KeptTable> kept;
    return kept;
}

LanguageManager::LanguageManager() = default;
LanguageManager::~LanguageManager() = default;

QString LanguageManager::GetText(const QString &section, const QString &key) const
{
    if (m_table) {
        const auto found = m_table->texts.constFind(TextKey(section, key));
        if (found != m_table->texts.cend())
            return *found;
    }
    throw Com::ComError(Com::ErrInvalidCall,
                        QStringLiteral("The language has no text \"%2\" in section \"%1\".").arg(section, key),
                        QStringLiteral(" LanguageManager.GetText() "));
}

QString LanguageManager::GetLanguagesInstalled(const QString &folder, const QString &separator) const
{
    // Only an exact ".lng" counts: loading a language looks for "<id>.lng", and file names
    // are case-sensitive here.
    QStringList languages;
    for (const QString &name : Fs::FolderFiles(folder)) {
        if (name.size() > languageSuffix.size() && name.endsWith(languageSuffix))
            languages.append(name.chopped(languageSuffix.size()));
    }
    return languages.join(separator);
}

bool LanguageManager::LoadLanguage(const QString &languageId, const QString &folder)
{
    return Com::trail(u" LanguageManager.LoadLanguage() ", [&] {
        const QString path = Fs::nativePath(folder + QLatin1Char('/') + languageId + languageSuffix);
        if (languageId.isEmpty() || !Fs::FileExists(path))
            return false;
        // The windows of one start each ask for the language: a file read before is not read again.
        QHash<QString, KeptTable> &kept = keptTables();
        const QByteArray encoded = QFile::encodeName(path);
        const std::optional<Fs::FileStamp> before = Fs::FileStamp::of(encoded);
        if (const auto found = kept.constFind(path); before && found != kept.cend() && found->stamp == *before) {
            m_table = found->table;
            return true;
        }
        kept.remove(path);

        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            throw Com::ComError(Com::ErrPathFileAccess,
                                QStringLiteral("Language file \"%1\" cannot be read: %2").arg(path, file.errorString()));
        }
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString content = decoder(file.readAll());
        if (decoder.hasError())
            throw fileError(path, QStringLiteral("the file is not UTF-8 text."));

        auto table = std::make_shared<Table>();
        QHash<TextKey, QString> &texts = table->texts;
        std::vector<QString> &names = table->names;
        QStringView section;
        qsizetype lineNumber = 0;
        for (QStringView line : QStringView(content).split(u'\n')) {
            ++lineNumber;
            if (line.endsWith(u'\r'))
                line.chop(1);
            const QStringView trimmed = line.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(u';'))
                continue;
            if (trimmed.startsWith(u'[')) {
                if (!trimmed.endsWith(u']') || trimmed.sliced(1, trimmed.size() - 2).trimmed().isEmpty())
                    throw fileError(path, lineNumber, QStringLiteral("a section line is \"[Name]\"."));
                section = trimmed.sliced(1, trimmed.size() - 2).trimmed();
                continue;
            }
            const qsizetype equals = line.indexOf(u'=');
            if (equals < 0)
                throw fileError(path, lineNumber, QStringLiteral("a text line is \"Key=Text\"."));
            const QStringView key = line.first(equals).trimmed();
            if (key.isEmpty())
                throw fileError(path, lineNumber, QStringLiteral("the text has no key."));
            if (section.isEmpty())
                throw fileError(path, lineNumber, QStringLiteral("the text stands before any section."));
            QString name;
            name.reserve(section.size() + key.size());
            name.append(section).append(key);
            QString text = unescape(line.sliced(equals + 1));
            const QStringView named(name);
            // A key given again keeps its first spelling and takes the later text.
            texts.insert(TextKey(named.first(section.size()), named.sliced(section.size())), std::move(text));
            names.push_back(std::move(name));
        }
        if (before && before->stillSettled(encoded))
            kept.insert(path, {*before, table});
        m_table = std::move(table);
        return true;
    });
}

std::optional<QString> LanguageManager::FindText(QStringView section, QStringView key) const
{
    if (!m_table)
        return std::nullopt;
    const auto found = m_table->texts.constFind(TextKey(section, key));
    if (found == m_table->texts.cend())
        return std::nullopt;
    return *found;
}

} // namespace Outside
