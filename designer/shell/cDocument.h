#pragma once

#include "platform/fs/SeenFile.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

namespace Com {
class ComError;
}
namespace Castowe {
class cCatalog;
class cCatalogDisk;
class cJob;
class cJobDisk;
} // namespace Castowe
namespace Outside {
class ApplicationNotifier;
}

namespace Halvane {

// The type entry a new document is made of: a job type or a catalog type.
using DocumentEntry =
    std::variant<std::monostate, std::shared_ptr<Castowe::cJobDisk>, std::shared_ptr<Castowe::cCatalogDisk>>;
// The model object of a document: its job or its catalog.
using DocumentObject = std::variant<std::monostate, std::shared_ptr<Castowe::cJob>, std::shared_ptr<Castowe::cCatalog>>;

// An open document of the designer (a job or a catalog) as the application object drives it.
// The properties are plain values that the application and the document set; the operations
// are the document's own.
class cDocument {
public:
    virtual ~cDocument() = default;

    // The key under which the document stands in the application's documents; never changes
    // once loaded.
    const QString &DocKey() const { return m_docKey; }
    void setDocKey(const QString &key) { m_docKey = key; }
    // True while the document is closing.
    bool Unloading() const { return m_unloading; }
    void setUnloading(bool unloading) { m_unloading = unloading; }
    // Where the document reports its activation, caption changes and end.
    Outside::ApplicationNotifier *oNotifier() const { return m_notifier; }
    void setONotifier(Outside::ApplicationNotifier *notifier) { m_notifier = notifier; }
    // Type and sub-type of the document's kind (a new document's caption shows them).
    const QString &CaptionType() const { return m_captionType; }
    void setCaptionType(const QString &type) { m_captionType = type; }
    const QString &CaptionInterfaceType() const { return m_captionInterfaceType; }
    void setCaptionInterfaceType(const QString &type) { m_captionInterfaceType = type; }
    // The path of its file, or "Document #n - TYPE [SUBTYPE]" for a new document; unique among
    // open documents, and the caption of its window.
    const QString &Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    // The type entry a new document is made of.
    const DocumentEntry &oObject() const { return m_object; }
    void setOObject(const DocumentEntry &entry) { m_object = entry; }
    // The id of the server entry (of the server of that URL) that its file recorded when the
    // document last read or wrote it; 0 for none. A file that records another since was published
    // by another program.
    qint32 FileEntry(const QString &url) const { return m_fileEntries.value(url); }
    // Notes them from its job or catalog as it stands, with its file as this document knows it:
    // seen as its bytes were read (Xml::Document::loadSeen), or by what wrote it (its save's), so
    // that a change made after the read or the write shows later; none when it cannot tell, which
    // counts as changed.
    void NoteFileEntries(const std::optional<Fs::SeenFile> &known);
    // Notes the entries its job or catalog holds now, keeping what it saw of its file: after a
    // publication recorded its entry in a file that another program changed since (whose text the
    // document does not hold).
    void NoteEntriesHeld();
    // Its file as it last read or wrote it; none for none, or when it cannot tell.
    const std::optional<Fs::SeenFile> &FileSeen() const { return m_fileSeen; }
    // Whether its file is still as the document last read or wrote it (Fs::SeenFile::stillAt):
    // it records the entries noted. False for no file, or none noted.
    bool FileAsNoted() const;
    // Whether its file at `path` (one of its names) still shows the stamp it noted, without
    // reading it: a write over it compares its bytes too, under its hold.
    bool FileStampAsNoted(const QString &path) const;
    // Its file as another program left it, changed since the document last read or wrote it.
    struct ChangedFile {
        QByteArray text;
        QString kind; // "job" or "catalog"
        QString description;
        // The entry id of each of its server records, by the server's URL.
        QHash<QString, qint32> entries;
        // The file as it was read: a write over it expects it so.
        Fs::SeenFile seen;
    };
    // Its file, at `path` (one of its names), when another program changed it since the document
    // last read or wrote it (it is not as noted, FileAsNoted); none when it did not, or for no
    // file (none yet, or gone). A file that no longer loads, or whose server records cannot be
    // read, raises why: what it records is unknown.
    std::optional<ChangedFile> FileChangedElsewhere(const QString &path) const;
    // The servers of the records of `changed` that the document neither holds nor read there:
    // another program's publications, which a save over it would drop.
    QStringList ForeignRecords(const ChangedFile &changed);
    // Raises the refusal of PublishedElsewhere when another program published its file since it
    // last read or wrote it: the file records for a server an entry other than the one noted.
    // The file is read only when it changed (FileChangedElsewhere), and raises its load error when
    // it no longer loads; a document without a file is not checked.
    void CheckFileEntries() const;
    // The refusal of a publication of `file` to the server of `url` that another program
    // published the file to since the document last read or wrote it.
    static Com::ComError PublishedElsewhere(const QString &file, const QString &url);
    // The file it was read from or written to: its caption when that is a full path; none for a
    // document never saved.
    QString FilePath() const;

    // Applies the current interface language to the document's window.
    virtual void ChangeLanguage() = 0;
    // Applies the current skin to the document's window.
    virtual void ChangeSettings() = 0;
    // Part of the contract, asked by no one: false.
    virtual bool DocAskSave(bool pCloseApp) = 0;
    // Closes the document, asking first whether to save it when it is modified (Yes and No only
    // when the whole application or all documents close). A closed document reports DocDestroy,
    // which takes it out of the application's documents; Cancel leaves everything as it was.
    virtual void DocClose(bool pCloseApp) = 0;
    // A new document of the kind of oObject when the file name is empty, else the document of
    // that file. False when it cannot be shown.
    virtual bool DocLoad(qint32 pDocId, const QString &pDocFileName) = 0;
    // Saves, asking for a file first when the document has none; true when saved.
    virtual bool DocSave(bool pCloseApp) = 0;
    // Saves under a name the user chooses; true when saved.
    virtual bool DocSaveAs() = 0;
    // Shows the document's window in the main window.
    virtual void DocShow() = 0;
    // The XML text of the document's root element.
    virtual QString GetDocumentAsXML() = 0;
    // "Job" or "Catalog".
    virtual QString GetDocumentType() = 0;
    virtual DocumentObject GetObject() = 0;
    // Marks the document changed outside its window, so that closing it asks to save.
    virtual void MarkModified() = 0;
    // Redisplays what the document shows.
    virtual void Refresh() = 0;
    // Takes over the changed description languages.
    virtual void UpdateLanguages() = 0;

private:
    // The entry id of each server record its job or catalog holds now, by the server's URL.
    QHash<QString, qint32> entriesHeld();

    QString m_docKey;
    bool m_unloading = false;
    Outside::ApplicationNotifier *m_notifier = nullptr;
    QString m_captionType;
    QString m_captionInterfaceType;
    QString m_caption;
    DocumentEntry m_object;
    QHash<QString, qint32> m_fileEntries;
    std::optional<Fs::SeenFile> m_fileSeen;
};

} // namespace Halvane
