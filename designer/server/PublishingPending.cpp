// The holding and settling of the pending records of Publishing (Publishing.h).
#include "designer/server/Publishing.h"

#include "designer/shell/ErrorReport.h"
#include "designer/shell/KeptRecords.h"
#include "designer/shell/ServerRecords.h"
#include "designer/shell/cDocument.h"
#include "model/cCatalog.h"
#include "model/cCatalogServer.h"
#include "model/cCatalogServers.h"
#include "model/cJob.h"
#include "model/cJobCatalog.h"
#include "model/cJobServer.h"
#include "model/cJobServers.h"
#include "model/cJobsCatalog.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/fs/AtomicWrite.h"
#include "platform/fs/StagedFile.h"
#include "platform/xml/Dom.h"
#include "platform/xml/VerifiedSave.h"
#include "platform/outside/Prompts.h"
#include "designer/shell/AppTitle.h"
#include "sync/client/cSyncCatalog.h"
#include "sync/client/cSyncJob.h"
#include "sync/client/cSynchronize.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace Halvane {

namespace {

void raiseUnwritten(const Fs::Outcome &result, const QString &path)
{
    throw Com::ComError(result.readOnly() ? Com::ErrPermissionDenied : Com::ErrPathFileAccess,
                        QStringLiteral("\"%1\" was not written: %2").arg(path, result.reason()),
                        QStringLiteral("Halvane"));
}

// What the held pending record holds; raised when it cannot be read.
QByteArray readHeld(const Fs::PendingFile &held)
{
    const Fs::Result<QByteArray> text = held.read();
    if (!text)
        raiseUnwritten(text.outcome(), held.path());
    return *text;
}

// Sets the held pending record aside (Fs::PendingFile::setAside); raised when it cannot be.
void keepAside(Fs::PendingFile &held)
{
    if (const Fs::Result<QString> kept = held.setAside(); !kept)
        raiseUnwritten(kept.outcome(), held.path());
}

// The record for `url` of the job or catalog whose element `root` is, read into `entry`.
std::shared_ptr<Castowe::cJobServer> recordIn(Castowe::cJob &entry, const Xml::Node &root, const QString &url)
{
    entry.SetJobNodeXML(root);
    return entry.oJobServers()->GetServer(url);
}

std::shared_ptr<Castowe::cCatalogServer> recordIn(Castowe::cCatalog &entry, const Xml::Node &root, const QString &url)
{
    entry.SetCatalogXml(root);
    return entry.oCatalogServers()->GetServer(url);
}

template <class Entry>
QString kindOf()
{
    return General::KindName(std::is_same_v<Entry, Castowe::cCatalog>);
}

// The definition the server holds of its `kind` ("job" or "catalog") entry `id`, which `name`
// names; none when it holds no such entry. Raises when the server cannot tell.
QString definitionOnServer(Gorstel::cSynchronize &sync, const QString &kind, qint32 id, const QString &name)
{
    QString definition;
    if (kind == General::KindName(true)) {
        if (const auto entry = sync.GetCatalogOne(id))
            definition = entry->GetDefinition();
    } else if (const auto entry = sync.GetJobOne(id)) {
        definition = entry->GetDefinition();
    }
    if (sync.ExistsErrors())
        throw Com::ComError(Com::ErrPathFileAccess,
                            QStringLiteral("Cannot tell whether %1 holds %2: %3")
                                .arg(sync.Url(), name, sync.GetErrorDescription()),
                            QStringLiteral("Halvane"));
    return definition;
}

// The journal's entry (without its files and token) for the record for `url` in the job or
// catalog whose element `root` is; no record when it holds no such record, as in a damaged one
// (no job or catalog, or without the parts a record is read through), which no publication writes.
PublishingJournal::Entry journalEntryOf(const Xml::Node &root, const QString &url)
{
    const bool catalog = General::IsCatalog(root);
    if (!catalog && root.nodeName() != QLatin1String("JobDefinition"))
        return {};
    const General::ServerRecords read = General::ServerRecordsOf(root, url);
    if (read.extent != General::ServerRecords::Extent::Whole || read.records.isEmpty())
        return {};
    const General::ServerRecord &record = read.records.first();
    return {{}, {}, {}, General::KindName(catalog), record.id, read.description,
            PublishingJournal::RecordPrint(record.text)};
}

// The print of the record for `url` in the text of a pending or kept file; none when it holds none.
QString recordPrintIn(const QByteArray &text, const QString &url)
{
    Xml::Document left;
    return !text.isEmpty() && left.loadXML(QString::fromUtf8(text)) ? journalEntryOf(left.documentElement(), url).record
                                                                     : QString();
}

// The name of the entry that a left record (of a job, Entry = cJob, or a catalog, cCatalog, whose
// element `left` is) describes, when the server holds it as that upload sent it; none otherwise.
template <class Entry>
std::optional<QString> sentEntryOnServer(Gorstel::cSynchronize &sync, const Xml::Node &left)
{
    Entry staged;
    const auto record = recordIn(staged, left, sync.Url());
    if (!record)
        return std::nullopt;
    const QString name =
        General::EntryName(kindOf<Entry>(), General::EntryIdOf(*record), sync.Url(), staged.GetDefaultDescription());
    Xml::Document sent;
    if (!sent.loadXML(definitionOnServer(sync, kindOf<Entry>(), General::EntryIdOf(*record), name)))
        return std::nullopt;
    Entry entry;
    const auto heldRecord = recordIn(entry, sent.documentElement(), sync.Url());
    if (!heldRecord || heldRecord->GetXMLNode().xml() != record->GetXMLNode().xml())
        return std::nullopt;
    return name;
}

std::optional<QString> leftEntryOnServer(Gorstel::cSynchronize &sync, const Xml::Node &left)
{
    return General::IsCatalog(left) ? sentEntryOnServer<Castowe::cCatalog>(sync, left)
                                    : sentEntryOnServer<Castowe::cJob>(sync, left);
}

// What a job or catalog is apart from its server records, which publications change: the text
// of its element without them (nor the elements that hold them, which a first record makes).
QString identityOf(const Xml::Node &root)
{
    const Xml::Node copy = root.cloneNode(true);
    for (const QString &path : {QStringLiteral(".//Synchronize"), QStringLiteral(".//Servers")}) {
        for (const Xml::Node &records : copy.selectNodes(path))
            records.parentNode().removeChild(records);
    }
    return copy.xml();
}

// The text of each server record of `read` but that for `url`, by its server's URL.
QHash<QString, QString> otherRecords(const General::ServerRecords &read, const QString &url)
{
    QHash<QString, QString> others;
    for (const General::ServerRecord &record : read.records) {
        if (record.url != url)
            others.insert(record.url, record.text);
    }
    return others;
}

// The identity of the job or catalog in the file at `path`, as it stands on disk; none when the
// file is gone or does not load.
QString identityIn(const QString &path)
{
    Xml::Document file;
    return file.load(path) ? identityOf(file.documentElement()) : QString();
}

// The id that the job or catalog file at `path` records for `url`; 0 for none or no such file.
qint32 idRecordedIn(const QString &path, const QString &url)
{
    Xml::Document file;
    return file.load(path) ? journalEntryOf(file.documentElement(), url).id : 0;
}

// Whether the file at `path` records the entry that the left record `sent` (which has one for
// `url`) describes: a job or catalog as it is, under the same id.
bool recordsEntry(const QString &path, const Xml::Node &sent, const QString &url)
{
    Xml::Document file;
    return file.load(path) && file.documentElement().nodeName() == sent.nodeName()
           && journalEntryOf(file.documentElement(), url).id == journalEntryOf(sent, url).id;
}

// Gives `servers` a copy of a left record in place of the one they hold for its server.
template <class Servers, class Record>
void replaceRecord(Servers &servers, const std::shared_ptr<Record> &record)
{
    servers.DeleteServer(record->GetServerId());
    servers.AddServer(copyOf(record));
}

// Gives the job its record for `url` from `sent`, the job or catalog element an upload sent.
void takeRecords(Castowe::cJob &job, const Xml::Node &sent, const QString &url)
{
    Castowe::cJob staged;
    replaceRecord(*job.oJobServers(), recordIn(staged, sent, url));
}

// The same for a catalog, which also takes the job ids the upload sent with its references.
void takeRecords(Castowe::cCatalog &catalog, const Xml::Node &sent, const QString &url)
{
    Castowe::cCatalog staged;
    replaceRecord(*catalog.oCatalogServers(), recordIn(staged, sent, url));
    const std::shared_ptr<Castowe::cJobsCatalog> references = catalog.oJobsCatalog();
    for (const std::shared_ptr<Castowe::cJobCatalog> &reference : staged.oJobsCatalog()->GetJobsAsCollection()) {
        const auto record = reference->oJobServers()->GetServer(url);
        const auto own = references->GetJob(reference->GetJobCatalogId(), QString());
        if (record && own)
            replaceRecord(*own->oJobServers(), record);
    }
}

// The job or catalog over `root` given the entry of `sent`, saved to `target` only as `expected`
// says it is.
template <class Entry>
Fs::WriteResult saveTaking(const Xml::Node &root, const Xml::Node &sent, const QString &url, const QString &target,
                           const Fs::SeenFile &expected)
{
    Entry entry;
    if constexpr (std::is_same_v<Entry, Castowe::cCatalog>)
        entry.SetCatalogXml(root);
    else
        entry.SetJobNodeXML(root);
    takeRecords(entry, sent, url);
    return entry.Save(target, Fs::Expected::state(expected));
}

// The job of a marked job file, with the file as it was read (`seen`); only a job definition is
// ever rewritten.
std::shared_ptr<Castowe::cJob> loadJob(const QString &path, std::optional<Fs::SeenFile> &seen)
{
    Xml::Document file;
    seen = file.loadSeen(path);
    if (!seen)
        throw Com::ComError(file.parseError().errorCode, QStringLiteral("DOM : ") + file.parseError().reason, QStringLiteral("Halvane"));
    const Xml::Node root = file.documentElement();
    if (root.nodeName() != QLatin1String("JobDefinition"))
        throw Com::ComError(Com::ErrInvalidCall, QStringLiteral("The file %1 holds no job definition.").arg(path),
                            QStringLiteral("Halvane"));
    // The file's document is the pass's alone: its root becomes the job without a copy.
    auto job = std::make_shared<Castowe::cJob>();
    job->SetJobNodeXML(root);
    return job;
}

// How often a file that another program changed during its publication is read again to take the
// record, while that program goes on changing it, as a read of a file that keeps changing tries.
constexpr int PlacingAttempts = 8;

const QString LogSource = QStringLiteral("Halvane frmSynchronization.SettleDocument() ");
const QString LogStops = QStringLiteral("publishing stops until it can");

// Writes an entry in the designer's error log, on disk before anything it names is closed or set
// aside; a log that cannot be written stops the publication.
void logUnrecorded(const QString &description)
{
    General::LogUnrecorded(description, LogSource, LogStops);
}

// Why a file does not record an entry published from it.
QString whyUnrecorded(const QString &source)
{
    return QFileInfo::exists(source)
               ? QStringLiteral("that file does not record it now (replaced or changed since)")
               : QStringLiteral("that file is gone (renamed, moved or deleted since)");
}

} // namespace

QString Publishing::folderOf(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absolutePath());
}

QString Publishing::documentFile() const
{
    // A new document has none yet, and its own save after the upload asks where it goes.
    return oDocument->FilePath();
}

Fs::LockFile::Wait Publishing::recordWait(const QString &file) const
{
    if (m_host.waitForRecord)
        return [this, file](const QString &holder, const std::function<bool()> &done) {
            return m_host.waitForRecord(file, holder, done);
        };
    return [this, file](const QString &holder, const std::function<bool()> &done) {
        qInfo().noquote() << QStringLiteral("Waiting for another program's publication of \"%1\" to %2 to end (%3).")
                                 .arg(file, url(), holder);
        return Fs::LockFile::waitQuietly(holder, done);
    };
}

PublishingJournal Publishing::journal() const
{
    if (!m_host.waitForRecord)
        return PublishingJournal(url());
    // Another program's lock is waited for as its record is, the window's events running.
    const QString file = documentFile();
    return PublishingJournal(url(), recordWait(file.isEmpty() ? url() : file));
}

QStringList Publishing::openTokensOf(const QString &print) const
{
    QStringList tokens;
    if (print.isEmpty())
        return tokens;
    for (const PublishingJournal::Entry &entry : waited(journal().openEntries())) {
        if (entry.record == print)
            tokens.append(entry.token);
    }
    return tokens;
}

void Publishing::setAsideNamed(Fs::PendingFile &held, const QString &entry, const QString &source,
                               const QString &why)
{
    General::SetAsideNamed({.entry = entry,
                            .file = source,
                            .why = why.isEmpty() ? whyUnrecorded(source) : why,
                            .folder = QFileInfo(held.path()).absolutePath(),
                            .source = LogSource,
                            .stops = LogStops},
                           [&] { keepAside(held); });
}

void Publishing::closeOrLeaveOpen(const QStringList &tokens) const
{
    // Left open, they are closed by the next look at the journal, which finds them settled.
    std::ignore = journal().close(tokens);
}

void Publishing::closeSettled()
{
    // Run as an operation ends, also on its way out.
    closeOrLeaveOpen(std::exchange(m_settled, {}));
}

Fs::PendingFile Publishing::holdPending(const QString &path, bool create)
{
    Fs::Result<Fs::PendingFile> held = Fs::PendingFile::hold(path, url(), create, m_reserved, recordWait(path));
    stopIfGivenUp(held.outcome());
    if (!held)
        raiseUnwritten(held.outcome(), path);
    return std::move(*held);
}

Publishing::Left Publishing::settleHeld(Fs::PendingFile &held, const std::function<void(const Xml::Node &)> &take)
{
    const QByteArray text = readHeld(held);
    if (text.isEmpty())
        return Left::Settled;
    const QString pending = held.path();
    // Its entries are those of this record, wherever it was written (its folder renamed since);
    // an entry whose record never reached its pending file is closed by the next look at the
    // journal (nameUnrecorded).
    const QString print = recordPrintIn(text, url());
    const auto settled = [&] {
        if (const Fs::Outcome result = held.clear(); !result)
            raiseUnwritten(result, pending);
        waited(journal().close(openTokensOf(print)));
        return Left::Settled;
    };
    // A record is written whole before its upload: one that does not load was never sent.
    Xml::Document left;
    if (!left.loadXML(QString::fromUtf8(text)))
        return settled();
    const Xml::Node sent = left.documentElement();
    const QString target = held.target();
    if (print.isEmpty()) {
        logUnrecorded(QStringLiteral("\"%1\", the pending publishing record of \"%2\" for %3, is damaged: it holds no "
                                     "job or catalog with a record for that server. It is kept beside it, in a file "
                                     "ending in \".ilbkept\", and publishing goes on.")
                          .arg(pending, target, url()));
        keepAside(held);
        return Left::KeptAside;
    }
    const std::optional<QString> entry = leftEntryOnServer(*oSyncro, sent);
    if (!entry)
        return settled();
    if (identityOf(sent) == identityIn(target)) {
        take(sent);
        m_taken = openTokensOf(print);
        return Left::Given;
    }
    // The file records the entry already (a later publication of it went through): nothing to keep.
    if (recordsEntry(target, sent, url()))
        return settled();
    // Written for what the file held then, which it holds no more: named, whoever meets it and
    // whatever its journal holds, then kept where no publication takes it again.
    setAsideNamed(held, *entry, target);
    waited(journal().close(openTokensOf(print)));
    return Left::KeptAside;
}

bool Publishing::settleEntry(const PublishingJournal::Entry &open)
{
    const Fs::PendingLook pending = Fs::lookAtPendingFile(open.pending);
    // Under way in another publication.
    if (pending.held)
        return false;
    const QString print = recordPrintIn(pending.record, url());
    if (!print.isEmpty() && (open.record.isEmpty() || print == open.record))
        return settleLeft(open);
    // Its record is in its pending file no more: put in place, settled, set aside, or never
    // written. An entry of an earlier build has nothing else to name it by.
    if (open.id == 0)
        return true;
    Xml::Document file;
    if (file.load(open.source)) {
        const PublishingJournal::Entry recorded = journalEntryOf(file.documentElement(), url());
        if (recorded.kind == open.kind && recorded.id == open.id)
            return true;
    }
    // Named only when the server holds the entry as that upload sent it.
    const QString name = General::EntryName(open.kind, open.id, url(), open.description);
    if (recordPrintIn(definitionOnServer(*oSyncro, open.kind, open.id, name).toUtf8(), url()) != open.record)
        return true;
    // Set aside by a publication of another system folder, which named it. A kept file never
    // changes: each is read once a look.
    for (const QString &kept : Fs::keptRecordsOf(open.pending)) {
        auto print = m_keptPrints.constFind(kept);
        if (print == m_keptPrints.cend())
            print = m_keptPrints.insert(kept, recordPrintIn(Fs::pendingRecordIn(kept), url()));
        if (*print == open.record)
            return true;
    }
    // Closed here once named, so that a publication looking at the journal meanwhile does not name it too.
    std::ignore = waited(journal().closeNamed(open.token, [&] {
        logUnrecorded(QStringLiteral("%1, published from \"%2\") is not recorded in any file: %3, and its record is "
                                     "in no pending file any more.")
                          .arg(name, open.source, whyUnrecorded(open.source)));
    }));
    return false;
}

bool Publishing::settleLeft(const PublishingJournal::Entry &open)
{
    // The next publication of its file settles it.
    const QString now = identityIn(open.source);
    if (Fs::pendingFilePath(open.source, url()) != open.pending)
        return false;
    Fs::Result<Fs::PendingFile> pending = Fs::PendingFile::hold(open.source, url(), false);
    if (!pending || !pending->isHeld())
        return false;
    Fs::PendingFile &held = *pending;
    Xml::Document left;
    if (!left.loadXML(QString::fromUtf8(readHeld(held))) || identityOf(left.documentElement()) == now)
        return false;
    const Xml::Node sent = left.documentElement();
    if (recordsEntry(open.source, sent, url()))
        return true;
    if (const std::optional<QString> entry = leftEntryOnServer(*oSyncro, sent))
        setAsideNamed(held, *entry, open.source);
    return true;
}

void Publishing::nameUnrecorded()
{
    // Each entry is looked at once, and those settled are closed in one write: after their
    // lines are in the log, also when a later one cannot be written.
    QStringList closing;
    m_keptPrints.clear();
    try {
        for (const PublishingJournal::Entry &open : waited(journal().openEntries())) {
            if (settleEntry(open))
                closing.append(open.token);
        }
    } catch (const Com::ComError &) {
        // What stopped the look (a log that cannot be written) is what the user is told, also
        // when the wait for the journal is given up meanwhile.
        closeOrLeaveOpen(closing);
        throw;
    }
    waited(journal().close(closing));
}

void Publishing::holdDocument()
{
    const QString path = documentFile();
    if (path.isEmpty())
        return;
    m_held = holdPending(path, true);
    const QByteArray left = readHeld(m_held);
    // Held from here until after the upload: what another program did to the file since the
    // document last read or wrote it is seen now. A file with the stamp noted then records the
    // entry noted, and is not read again.
    if (!left.isEmpty()
        || (!oDocument->FileAsNoted() && idRecordedIn(m_held.target(), url()) != oDocument->FileEntry(url())))
        throw cDocument::PublishedElsewhere(path, url());
}

void Publishing::stage(const Xml::Node &node)
{
    m_uploaded = false;
    m_staged = false;
    if (!m_held.isHeld())
        return;
    // Opened in the journal before the record is written, so that an upload of it is never unknown.
    PublishingJournal::Entry entry = journalEntryOf(node, url());
    entry.pending = m_held.path();
    entry.source = m_held.target();
    entry.token = Fs::randomPart();
    const QString token = entry.token;
    const Fs::Outcome opened = journal().open(entry);
    stopIfGivenUp(opened);
    if (!opened)
        raiseUnwritten(opened, m_held.target());
    m_token = token;
    Xml::saveVerifiedPending(node, m_held, Source);
    m_staged = true;
}

void Publishing::leaveStaged()
{
    // A failed upload may have reached the server all the same (the answer lost on its way): the
    // pending record stays for the next publication of its file to settle, and its entry open.
    m_staged = false;
    m_held.release();
}

Publishing::Placement Publishing::putStagedInPlace(const std::optional<Fs::SeenFile> &expected)
{
    if (!m_held.isHeld())
        return {};
    const QString target = m_held.target();
    // When the rename fails, the record stays pending, so that the entry is recorded somewhere.
    const Placement placed = placeHeld(m_held, expected);
    m_staged = false;
    // Recorded in its file, or named as set aside: settled either way.
    m_settled.append(std::exchange(m_token, {}));
    if (placed.replaced)
        m_passFolders.insert(folderOf(target));
    return placed;
}

Publishing::Placement Publishing::placeHeld(Fs::PendingFile &held, const std::optional<Fs::SeenFile> &expected)
{
    const QString target = held.target();
    // A file this program could not tell it read or wrote is taken as changed.
    const Fs::WriteResult put =
        expected ? held.putInPlace(Fs::Expected::state(*expected)) : Fs::WriteResult(Fs::Outcome::changedFile());
    if (put)
        return {true, put.seen};
    if (!put.changed())
        raiseUnwritten(put, target);
    Xml::Document left;
    const bool loads = left.loadXML(QString::fromUtf8(readHeld(held)));
    const PublishingJournal::Entry sent = loads ? journalEntryOf(left.documentElement(), url()) : PublishingJournal::Entry();
    const QString entry = General::EntryName(sent.kind, sent.id, url(), sent.description);
    const QString shown = General::ShownEntryName(EntryNames, sent.kind, sent.id, url(), sent.description);
    // Moved away or deleted meanwhile: written again at its name, where the document saves it next.
    const Fs::WriteResult again = held.putInPlace(Fs::Expected::noFile());
    if (again) {
        m_notices.append(MsgPublishedFileGone.arg(target, url(), shown));
        return {true, again.seen};
    }
    if (!again.changed())
        raiseUnwritten(again, target);
    const Fs::Result<Placement> recorded =
        loads ? recordInFile(target, left.documentElement()) : Fs::Result<Placement>(Fs::Outcome::failed(
                                                                    QStringLiteral("its pending record does not load")));
    if (recorded) {
        if (const Fs::Outcome result = held.clear(); !result)
            raiseUnwritten(result, held.path());
        if (!recorded->replaced)
            m_notices.append(MsgPublishedFileChanged.arg(target, url(), shown));
        return *recorded;
    }
    setAsideNamed(held, entry, target,
                  QStringLiteral("that file was changed by another program while it was published, and %1")
                      .arg(recorded.reason()));
    m_notices.append(MsgPublishedRecordSetAside.arg(target, url(), shown));
    return {};
}

Fs::Result<Publishing::Placement> Publishing::recordInFile(const QString &target, const Xml::Node &sent)
{
    for (int attempt = 0; attempt < PlacingAttempts; ++attempt) {
        Xml::Document file;
        const std::optional<Fs::SeenFile> seen = file.loadSeen(target);
        if (!seen)
            return Fs::Outcome::failed(QFileInfo::exists(target)
                                           ? QStringLiteral("it no longer loads: %1").arg(file.parseError().reason)
                                           : QStringLiteral("it is gone"));
        const Xml::Node root = file.documentElement();
        if (root.nodeName() != sent.nodeName())
            return Fs::Outcome::failed(QStringLiteral("it holds a %1 now").arg(General::KindOf(root)));
        const General::ServerRecords records = General::ServerRecordsOf(root);
        if (records.extent == General::ServerRecords::Extent::NoRecords)
            return Fs::Outcome::failed(records.reason);
        // The same job or catalog as the record's, with the same records of the other servers, put
        // there by another program's publication to this one: written with the record, it is what
        // the record would have made it. A record of another server that the document lacks keeps
        // the file another program's.
        const bool sameText = identityOf(root) == identityOf(sent)
                              && otherRecords(records, url()) == otherRecords(General::ServerRecordsOf(sent), url());
        const Fs::WriteResult written =
            General::IsCatalog(root)
                ? saveTaking<Castowe::cCatalog>(root, sent, url(), target, *seen)
                : saveTaking<Castowe::cJob>(root, sent, url(), target, *seen);
        // Changed again meanwhile: taken as it is then.
        if (written.changed())
            continue;
        if (!written)
            raiseUnwritten(written, target);
        return Placement{sameText, written.seen};
    }
    return Fs::Outcome::failed(QStringLiteral("another program keeps changing it"));
}

void Publishing::noteDocumentFile(const Placement &placed)
{
    // A file that kept another program's text is not the document's: its next save asks.
    if (placed.replaced)
        oDocument->NoteFileEntries(placed.seen);
    else
        oDocument->NoteEntriesHeld();
}

void Publishing::reportNotices()
{
    for (const QString &notice : std::exchange(m_notices, {}))
        Outside::Prompts::current().MsgBox(notice, Outside::vbInformation, General::AppTitle());
}

void Publishing::settleFolders()
{
    // A pending file reserved and never written holds no record: it needs no sync to go, and
    // one a stop leaves is taken by the next publication of its file.
    Fs::dropReserved(std::exchange(m_reserved, {}));
    m_reservedFolders.clear();
    for (const QString &folder : std::exchange(m_passFolders, {})) {
        if (const Fs::Outcome result = Fs::settleFolder(folder); !result)
            raiseUnwritten(result, folder);
    }
    // The files put in place are on disk: their entries are settled.
    closeSettled();
}

void Publishing::settleDocument()
{
    const QString path = documentFile();
    if (path.isEmpty()) {
        nameUnrecorded();
        return;
    }
    Fs::PendingFile held = holdPending(path, false);
    const Left left = held.isHeld() ? settleHeld(held, [&](const Xml::Node &sent) {
        if (oCatalog)
            takeRecords(*oCatalog, sent, url());
        else
            takeRecords(*oJob, sent, url());
    }) : Left::Settled;
    if (left == Left::KeptAside)
        held = holdPending(QString(held.target()), false);
    if (left == Left::Given) {
        // The file takes the record before its pending record goes, while it is held; the
        // document's own save, which may show boxes, comes after, so that its window knows it
        // saved.
        const QString target = held.target();
        Xml::saveVerifiedPending(oCatalog ? oCatalog->GetCatalogXml() : oJob->GetJobNodeXML(), held, Source);
        const Placement placed = placeHeld(held, oDocument->FileSeen());
        if (placed.replaced) {
            if (const Fs::Outcome result = Fs::settleFolder(folderOf(target)); !result)
                raiseUnwritten(result, target);
        }
        waited(journal().close(std::exchange(m_taken, {})));
        noteDocumentFile(placed);
        held.release();
        reportNotices();
        m_host.saveDocument();
    }
    held.release();
    nameUnrecorded();
}

void Publishing::openPassJob(const QString &path)
{
    // The pending files of a folder's jobs are reserved on the pass's first visit there, with
    // one sync of the folder for them all.
    const QString folder = folderOf(path);
    if (!m_reservedFolders.contains(folder)) {
        const Fs::Result<Fs::PendingReservations> reserved =
            Fs::reservePending(m_passTargets.value(folder), url(), m_reserved);
        if (!reserved)
            raiseUnwritten(reserved.outcome(), folder);
        m_reserved.insert(*reserved);
        m_reservedFolders.insert(folder);
    }
    // Held before the file is read, so that a publication of it in another program is seen whole.
    m_held = holdPending(path, true);
    m_uploaded = false;
    oJob = loadJob(path, m_passSeen);
    const Left left = settleHeld(m_held, [&](const Xml::Node &sent) { takeRecords(*oJob, sent, url()); });
    if (left == Left::KeptAside)
        m_held = holdPending(QString(m_held.target()), true);
    if (left == Left::Given) {
        // A file changed meanwhile keeps the left record pending: this pass's own record, put in
        // its place or given to it, supersedes it, and the next look at the journal closes it.
        const Fs::WriteResult saved = saveJobOver(path);
        if (saved.changed())
            return;
        if (const Fs::Outcome result = m_held.clear(); !result)
            raiseUnwritten(result, m_held.path());
        waited(journal().close(std::exchange(m_taken, {})));
    }
}

Fs::WriteResult Publishing::saveJobOver(const QString &path)
{
    // A file the pass could not tell it wrote is taken as changed.
    if (!m_passSeen)
        return Fs::Outcome::changedFile();
    Fs::WriteResult saved = oJob->Save(path, Fs::Expected::state(*m_passSeen));
    if (saved)
        m_passSeen = saved.seen;
    else if (!saved.changed())
        raiseUnwritten(saved, path);
    return saved;
}

} // namespace Halvane
