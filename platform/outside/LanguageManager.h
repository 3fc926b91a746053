#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace Outside {

// The texts of one interface language, read from "<id>.lng" in a languages folder. Callers make
// a new manager for each language step and drop it at the end of the step.
//
// A language file is UTF-8 (a leading byte-order mark is skipped), its lines ended by LF or
// CR LF:
//     ; a comment
//     [Section]
//     Key=Text
// Blank lines are ignored, blanks around a section name and around a key are dropped, and the
// text is everything after the first "=" as written, with four escapes: \n, \r, \t and a
// doubled backslash (any other backslash stays as it is). Sections and keys are looked up
// without regard to case; a key given twice in one section keeps its last text.
class LanguageManager {
public:
    LanguageManager();
    ~LanguageManager();
    LanguageManager(const LanguageManager &) = delete;
    LanguageManager &operator=(const LanguageManager &) = delete;

    // The text of the key in the section of the loaded language. A section or key that the file
    // lacks (or no language loaded) raises 5 naming both, so that the caller keeps its built-in
    // text: an empty text is only ever a text the file gives.
    QString GetText(const QString &section, const QString &key) const;

    // The identifiers of the languages whose files lie in `folder`, in the folder's listing
    // order (by name), joined by `separator`, with none at either end. A folder that does not
    // exist holds no language.
    QString GetLanguagesInstalled(const QString &folder, const QString &separator) const;

    // Loads the texts of the language from "<folder>/<languageId>.lng" (a folder in Windows form
    // is accepted). False when that file does not exist. A file that cannot be read raises 75,
    // one that is not UTF-8 or holds a line that is no section, text or comment raises 5 naming
    // the file and the line; the texts loaded before stay as they were.
    bool LoadLanguage(const QString &languageId, const QString &folder);

    // The text, or nothing when the loaded language lacks it: GetText without the error, for
    // callers that skip missing texts as a matter of course.
    std::optional<QString> FindText(QStringView section, QStringView key) const;

    // One text's place in the table: section and key as views, so that a lookup builds no
    // string; with their hash, which does not depend on case. Compared inline: a lookup is one
    // probe of the table.
    struct TextKey {
        TextKey(QStringView section, QStringView key) noexcept;
        const char16_t *section;
        const char16_t *key;
        quint32 sectionSize;
        quint32 keySize;
        size_t hash;

        friend bool operator==(const TextKey &a, const TextKey &b) noexcept
        {
            return a.hash == b.hash && a.sectionSize == b.sectionSize && a.keySize == b.keySize
                && sameText(a.section, b.section, a.sectionSize) && sameText(a.key, b.key, a.keySize);
        }
        friend size_t qHash(const TextKey &key, size_t seed) noexcept { return key.hash ^ seed; }

        // Equal texts of `size` units: the same spelling (the common case, one memcmp), or equal
        // once case is folded.
        static bool sameText(const char16_t *a, const char16_t *b, quint32 size) noexcept
        {
            return std::memcmp(a, b, size * sizeof(char16_t)) == 0 || sameFolded(a, b, size);
        }
        static bool sameFolded(const char16_t *a, const char16_t *b, quint32 size) noexcept;
    };

private:
    // The texts of one language file. Each text's section and key, one string per text, is
    // allocated just before the text: a lookup compares the key next to the text it hands out,
    // as a table of its own strings would, rather than somewhere in the file's content.
    struct Table {
        std::vector<QString> names;
        QHash<TextKey, QString> texts;
    };
    struct KeptTable;
    // The tables this thread read, by file.
    static QHash<QString, KeptTable> &keptTables();

    // Shared with the other managers of the thread that loaded the same file as it still is.
    std::shared_ptr<const Table> m_table;
};

} // namespace Outside
