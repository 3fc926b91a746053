#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>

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
// doubled backslash (any other backslash stays as it is). Sections and keys are looked up without regard to
// case; a key given twice in one section keeps its last text.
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

    // One text's place in the table: section and key as views into the strings of its entry,
    // so that a lookup builds no string.
    struct TextKey {
        QStringView section;
        QStringView key;
    };

private:
    struct Text {
        QString section;
        QString key;
        QString text;
    };

    QHash<TextKey, Text> m_texts;
};

bool operator==(const LanguageManager::TextKey &a, const LanguageManager::TextKey &b) noexcept;
size_t qHash(const LanguageManager::TextKey &key, size_t seed = 0) noexcept;

} // namespace Outside
