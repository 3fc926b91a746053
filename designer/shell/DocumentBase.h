#pragma once

#include "designer/shell/cDocument.h"
#include "platform/fs/AtomicWrite.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <memory>

namespace Outside {
class LanguageManager;
}

namespace Halvane {

class DocumentView;

// What the job and the catalog documents share: the has-file and modified flags, the texts of
// the "Document" section, the steps of a save around the writing (the read-only check, the
// question before it writes over a file another program changed, the caption that a failed
// write takes back, the caption report), the close question and the window's common events.
// Each kind adds how it loads, hands over, names and writes its file.
class DocumentBase : public cDocument, public std::enable_shared_from_this<DocumentBase> {
public:
    void ChangeLanguage() override;
    void ChangeSettings() override;
    bool DocAskSave(bool pCloseApp) override;
    // Closes the document, asking first whether to save it when it is modified (Yes and No only
    // when the whole application closes): Cancel (Escape) keeps it, No closes it, Yes saves and
    // closes, or keeps it, still modified, when the save did not complete or failed (a failure is
    // raised). The window's BaUnload tells a close started from the window what was decided.
    void DocClose(bool pCloseApp) override;
    bool DocSave(bool pCloseApp) override;
    bool DocSaveAs() override;
    void DocShow() override;
    void MarkModified() override;
    void UpdateLanguages() override;

    bool Modified() const { return m_modified; }

    // The window's events.
    void onCloseForm();
    virtual void onActivateForm();
    void onActivateMe();
    void onModified();

protected:
    enum class SaveKind { Save, SaveAs };

    // The names in the labels of its errors: the class ("cDocJob") and its window ("ofrmJob").
    DocumentBase(const QString &className, const QString &windowName);

    bool hasFile() const { return m_hasFile; }
    void setHasFile(bool hasFile) { m_hasFile = hasFile; }
    const QString &msgDocSaveFileExist() const { return m_msgDocSaveFileExist; }
    const QString &msgDocSaveAsFileExist() const { return m_msgDocSaveAsFileExist; }
    // " cDocJob.cDocument_DocSave() " for "cDocument_DocSave".
    QString label(const QString &member) const;

    // Reads the document's texts from the current language; a kind that has texts of its own
    // reads them beside these.
    virtual void readTexts(const Outside::LanguageManager &language);
    // The caption of a document without a file: "Document #n - TYPE [SUBTYPE]", its first words
    // in the interface language.
    QString newCaption(qint32 pDocId) const;
    // The text of `key` in the language's document section; `builtIn` when the section has none.
    static QString documentText(const Outside::LanguageManager &language, const char16_t *key,
                                const QString &builtIn = {});

    // The document's window; nothing before it is made and once it has gone.
    virtual DocumentView *view() const = 0;
    // Lets go of the window once it is unloaded.
    virtual void releaseView() = 0;
    // Makes the document hold what its window shows before a save; false stops the save.
    virtual bool handOver() { return true; }
    // The file the user picks for a save; "" when cancelled.
    virtual QString chooseTarget(SaveKind kind) = 0;
    // Writes the document under its new caption, over the file only as `expected` says
    // (Fs::writeAtomically). What the write gave, with the file as written; a failure raised or
    // returned leaves the document as it was.
    virtual Fs::WriteResult write(const QString &target, SaveKind kind, const Fs::Expected &expected) = 0;
    // After a completed write, before the document reports its new caption.
    virtual void saved(const QString &target, SaveKind kind);

private:
    // A server entry that a save set aside already: its server's URL and its id.
    using KeptEntries = QSet<QPair<QString, qint32>>;

    bool save(SaveKind kind);
    // Writes the document over its own file at `target`, asking (expectationOver) each time the
    // write finds the file changed: what the last write gave, none for a No.
    std::optional<Fs::WriteResult> writeOwnFile(const QString &target, SaveKind kind, const QString &before);
    // What a save's first write over its own file at `target` expects of it: as the document last
    // read or wrote it while its stamp shows no change, else as expectationOver says.
    std::optional<Fs::Expected> ownFileExpectation(const QString &target, SaveKind kind, KeptEntries &kept,
                                                   int &unasked);
    // What a save over its own file at `target` expects of it when its stamp shows a change, a
    // write was refused as changed, or the document cannot tell what it saw: the file as the
    // document last read or wrote it, or none there. When another program changed it since, the
    // user is asked about the file as read now, and none is given for a No; a Yes expects it so,
    // and its write first sets aside and names each server record the file holds that the
    // document lacks (ForeignRecords) and this save has not set aside yet (`kept`, which takes
    // them). `unasked` counts the refusals in a row that found nothing to ask about; too many
    // raise.
    std::optional<Fs::Expected> expectationOver(const QString &target, SaveKind kind, KeptEntries &kept,
                                                int &unasked);
    // The source of a save's log lines: " cDocJob.cDocument_DocSave() " after the designer's name.
    QString saveSource(SaveKind kind) const;
    // The records a save set aside, each its server's URL and its kept file ("" for one named
    // but not kept).
    using SetAsideRecords = QList<QPair<QString, QString>>;
    // Sets aside and names the records of `foreign` servers that `changed` holds.
    SetAsideRecords setAside(const QString &target, SaveKind kind, const ChangedFile &changed,
                             const QStringList &foreign) const;
    // Takes back what setAside did for a save that then did not happen: each kept file removed, and
    // a line in the log saying that the file still records its entry.
    void takeBack(const QString &target, SaveKind kind, const ChangedFile &changed, const SetAsideRecords &named) const;
    // Writes the document to `target` under that caption (write); a write that does not complete
    // gives the document back the caption `before`.
    Fs::WriteResult writeNamed(const QString &target, SaveKind kind, const Fs::Expected &expected,
                               const QString &before);
    void unloadWindow();

    QString m_className;
    QString m_windowName;
    bool m_hasFile = false;
    bool m_modified = false;
    QString m_msgDocSaveFileExist;
    QString m_msgDocSaveAsFileExist;
    QString m_msgDocCloseSaveChanges;
    QString m_msgDocSaveFileReadOnly;
    QString m_msgDocSaveFileChanged;
    QString m_msgDocSaveRecordsSetAside;
};

} // namespace Halvane
