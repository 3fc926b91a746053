/*
 * Carries what every designer document shares: its texts from the current language, showing its
 * window, saving and closing. A save goes through handOver, the choice of a target and the
 * read-only check. It then goes either to writeOwnFile, which asks again through expectationOver
 * while each write is refused as changed, or to a ChosenFile for any other path. writeNamed wraps
 * each write: it sets the caption and has-file first and restores both when the write fails. After
 * a Yes over a changed file, server records the file holds and the document lacks are set aside
 * only as the write makes way; a failed write takes them back and logs that.
 */
#include "designer/shell/DocumentBase.h"

#include "designer/shell/AppTitle.h"
#include "designer/shell/ChosenFile.h"
#include "designer/shell/DocumentView.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/KeptRecords.h"
#include "designer/shell/LanguageStep.h"
#include "platform/com/OnFailure.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/PendingFile.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/outside/LanguageManager.h"
#include "platform/outside/Prompts.h"
#include "platform/xml/VerifiedSave.h"

#include <QFile>
#include <QFileInfo>

namespace Halvane {

using Outside::Prompts;

namespace {

// %1 takes the target path. The language's MsgDocSaveFileChanged replaces this text in readTexts,
// and a translation without %1 shows no path.
const QString SaveFileChanged = QStringLiteral(
    "\"%1\" was changed by another program since it was opened or saved here. Do you want to save over it? No keeps "
    "your changes here and leaves the file as it is.");
// %1 takes the foreign servers' URLs joined by ", "; the text is appended to the changed-file
// question after a blank line.
const QString SaveRecordsSetAside = QStringLiteral(
    "The file records a publication to %1 that this document does not hold: saving over it sets that record aside "
    "beside the file, in a file ending in \".ilbkept\", and names it in the error log.");

} // namespace

// Only the two texts used by the changed-file question start as built-ins; the other four stay
// empty until readTexts runs.
DocumentBase::DocumentBase(const QString &className, const QString &windowName)
    : m_className(className)
    , m_windowName(windowName)
    , m_msgDocSaveFileChanged(SaveFileChanged)
    , m_msgDocSaveRecordsSetAside(SaveRecordsSetAside)
{
}

QString DocumentBase::label(const QString &member) const
{
    return QLatin1Char(' ') + m_className + QLatin1Char('.') + member + QStringLiteral("() ");
}

QString DocumentBase::documentText(const Outside::LanguageManager &language, const char16_t *key,
                                   const QString &builtIn)
{
    // FindText gives none for a missing key, so the built-in is used; a text that is present but
    // empty is kept as found.
    return language.FindText(u"Document", key).value_or(builtIn);
}

void DocumentBase::readTexts(const Outside::LanguageManager &language)
{
    // These keys have no built-in, so a language that lacks one leaves that text empty.
    m_msgDocSaveFileExist = documentText(language, u"MsgDocSaveFileExist");
    m_msgDocSaveAsFileExist = documentText(language, u"MsgDocSaveAsFileExist");
    m_msgDocCloseSaveChanges = documentText(language, u"MsgDocCloseSaveChanges");
    m_msgDocSaveFileReadOnly = documentText(language, u"MsgDocSaveFileReadOnly");
    m_msgDocSaveFileChanged = documentText(language, u"MsgDocSaveFileChanged", SaveFileChanged);
    m_msgDocSaveRecordsSetAside = documentText(language, u"MsgDocSaveRecordsSetAside", SaveRecordsSetAside);
}

QString DocumentBase::newCaption(qint32 pDocId) const
{
    QString words = QStringLiteral("Document #");
    // With no current language the English words stay; the two type texts come from the kind's
    // CaptionType and CaptionInterfaceType.
    if (const auto language = General::CurrentLanguage())
        words = language->FindText(u"Document", u"CaptionNewDocument").value_or(words);
    // For id 3 and the English words: "Document #3 - " followed by the type, then the interface
    // type in brackets.
    return QStringLiteral("%1%2 - %3 [%4]").arg(words).arg(pDocId).arg(CaptionType(), CaptionInterfaceType());
}

void DocumentBase::ChangeLanguage()
{
    try {
        // The document's texts change before the window is told, and a failing read stops the
        // change before the window sees it.
        if (const auto language = General::CurrentLanguage())
            readTexts(*language);
        if (DocumentView *window = view())
            window->ChangeLanguage();
    } catch (const std::exception &) {
        // Not a handler but a step of the language change: a language that cannot be read leaves
        // the document's texts as they were, without a report.
    }
}

void DocumentBase::ChangeSettings()
{
    if (DocumentView *window = view())
        window->ChangeSettings();
}

// This base answers false without asking anything.
bool DocumentBase::DocAskSave(bool)
{
    return false;
}

void DocumentBase::DocShow()
{
    Com::trail(label(QStringLiteral("cDocument_DocShow")), [&] {
        DocumentView *window = view();
        // A document without a window raises ErrObjectNotSet inside the trail instead of silently
        // showing nothing.
        if (!window)
            throw Com::runtimeError(Com::ErrObjectNotSet, DesignerSource);
        window->ShowInMain();
    });
}

void DocumentBase::UpdateLanguages()
{
    Com::trail(label(QStringLiteral("cDocument_UpdateLanguages")), [&] {
        DocumentView *window = view();
        if (!window)
            throw Com::runtimeError(Com::ErrObjectNotSet, DesignerSource);
        window->UpdateLanguages();
    });
}

void DocumentBase::MarkModified()
{
    m_modified = true;
}

bool DocumentBase::DocSave(bool)
{
    // pCloseApp plays no part here: a save during a close is the same as any other.
    return Com::trail(label(QStringLiteral("cDocument_DocSave")), [&] { return save(SaveKind::Save); });
}

bool DocumentBase::DocSaveAs()
{
    return Com::trail(label(QStringLiteral("cDocument_DocSaveAs")), [&] { return save(SaveKind::SaveAs); });
}

void DocumentBase::saved(const QString &, SaveKind)
{
}

std::optional<Fs::Expected> DocumentBase::expectationOver(const QString &target, SaveKind kind, KeptEntries &kept,
                                                          int &unasked)
{
    // Looked at before the change check; it only matters when nothing is found to ask about.
    const bool there = QFileInfo::exists(target);
    // None when there is nothing to ask about; otherwise it holds the file as read now, with its
    // state, entries and text.
    const std::optional<ChangedFile> changed = FileChangedElsewhere(target);
    if (!changed) {
        // Refused under the hold, yet as seen when looked at again: what stands at its name is no
        // regular file, or another program keeps replacing it.
        General::CountUnasked(unasked, target);
        // With the file there and a state noted, the next write expects that noted state again;
        // otherwise it expects no file at that name.
        return there && FileSeen() ? Fs::Expected::state(*FileSeen()) : Fs::Expected::noFile();
    }
    // Reaching a question ends the run of unasked refusals, so CountUnasked only counts refusals
    // that come in a row.
    unasked = 0;
    QStringList foreign = ForeignRecords(*changed);
    // Records this save already set aside under the same server and id are not named again, so a
    // second question in one save lists only new ones.
    foreign.removeIf([&](const QString &url) { return kept.contains({url, changed->entries.value(url)}); });
    QString question = m_msgDocSaveFileChanged.arg(target);
    if (!foreign.isEmpty())
        question += QStringLiteral("\n\n") + m_msgDocSaveRecordsSetAside.arg(foreign.join(QStringLiteral(", ")));
    // vbDefaultButton2 makes No the default, so pressing Enter leaves the file alone.
    if (Prompts::current().MsgBox(question, Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2,
                                  General::AppTitle())
        != Outside::vbYes)
        return std::nullopt;
    // A Yes expects the file exactly as this question read it; another change while the question
    // was up is refused again and comes back here.
    Fs::Expected expected = Fs::Expected::state(changed->seen);
    // Set aside with the write it makes way for, and taken back when that write then fails: a write
    // that does not happen leaves no trace.
    expected.makingWay([this, target, kind, foreign, changed = *changed, &kept]() -> Fs::Expected::Undo {
        // Runs only when the write makes way. kept is captured by reference because it belongs to
        // writeOwnFile and lasts for the whole save, across questions.
        const SetAsideRecords named = setAside(target, kind, changed, foreign);
        // Marked as kept only after setAside returned, so a setAside that raises marks none.
        for (const QString &url : foreign)
            kept.insert({url, changed.entries.value(url)});
        // The Undo drops this step's marks and removes the kept files, so a later question in the
        // same save names those records again.
        return [this, target, kind, changed, named, &kept] {
            for (const auto &record : named)
                kept.remove({record.first, changed.entries.value(record.first)});
            takeBack(target, kind, changed, named);
        };
    });
    return expected;
}

std::optional<Fs::Expected> DocumentBase::ownFileExpectation(const QString &target, SaveKind kind, KeptEntries &kept,
                                                             int &unasked)
{
    // A file whose stamp shows no change is read only by the write, under its hold.
    if (FileStampAsNoted(target))
        return Fs::Expected::state(*FileSeen());
    // A stamp that shows a change, or no stamp noted, goes to the full check and possibly to the
    // question.
    return expectationOver(target, kind, kept, unasked);
}

std::optional<Fs::WriteResult> DocumentBase::writeOwnFile(const QString &target, SaveKind kind, const QString &before)
{
    KeptEntries kept;
    int unasked = 0;
    // kept and unasked start fresh for each save and are shared by every question within it.
    std::optional<Fs::Expected> expected = ownFileExpectation(target, kind, kept, unasked);
    // Goes round while each write is refused as changed and the user keeps saying Yes; a No ends
    // the loop with none.
    while (expected) {
        Fs::WriteResult written = writeNamed(target, kind, *expected, before);
        // Any result other than a changed refusal, whether success or another failure, is final
        // and is left to save to judge.
        if (!written.changed())
            return written;
        expected = expectationOver(target, kind, kept, unasked);
    }
    return std::nullopt;
}

QString DocumentBase::saveSource(SaveKind kind) const
{
    return DesignerSource + label(kind == SaveKind::Save ? QStringLiteral("cDocument_DocSave")
                                                         : QStringLiteral("cDocument_DocSaveAs"));
}

DocumentBase::SetAsideRecords DocumentBase::setAside(const QString &target, SaveKind kind, const ChangedFile &changed,
                                                    const QStringList &foreign) const
{
    // One stop text for every record named in this save.
    const QString stops = QStringLiteral("\"%1\" was not saved").arg(target);
    SetAsideRecords named;
    // A record that cannot be set aside stops the save: those named before it are taken back.
    Com::onFailure(
        [&] {
            for (const QString &url : foreign) {
                General::SetAsideNamed(
                    {.entry = General::EntryName(changed.kind, changed.entries.value(url), url, changed.description),
                     .file = target,
                     .why = QStringLiteral("a document opened here before it was recorded in that file saves over it"),
                     .folder = QFileInfo(Fs::pendingFilePath(target, url)).absolutePath(),
                     .source = saveSource(kind),
                     .stops = stops},
                    [&] {
                        // Entered with an empty path before keeping, so a keepRecord that fails
                        // still leaves the record in named, and takeBack logs it as not set aside.
                        named.append({url, QString()});
                        // Gives the kept file's path, or a reason that goes into the error text.
                        const Fs::Result<QString> kept = Fs::keepRecord(target, url, changed.text);
                        if (!kept)
                            throw Com::ComError(Com::ErrPathFileAccess,
                                                QStringLiteral("The record of %1 in \"%2\" could not be set aside: %3. "
                                                               "The document was not saved.")
                                                    .arg(url, target, kept.reason()),
                                                DesignerSource);
                        // Filled in only on success; takeBack removes a file only when this path
                        // is set.
                        named.last().second = *kept;
                    });
            }
        },
        [&] { takeBack(target, kind, changed, named); });
    return named;
}

void DocumentBase::takeBack(const QString &target, SaveKind kind, const ChangedFile &changed,
                            const SetAsideRecords &named) const
{
    // Each named record gets one log line saying the file still records its entry, whether or not
    // its kept file could be removed.
    for (const auto &[url, kept] : named) {
        QString what = QStringLiteral("its record was not set aside");
        // An empty path means keepRecord never succeeded for this record, so there is no file to
        // remove.
        if (!kept.isEmpty())
            what = QStringLiteral("its record set aside in \"%1\" %2")
                       .arg(kept, QFile::remove(kept) ? QStringLiteral("was removed") : QStringLiteral("stays there as well"));
        General::LogUnrecorded(
            QStringLiteral("%1, published from \"%2\") stays recorded in that file: the save over it did not happen, "
                           "and %3.")
                .arg(General::EntryName(changed.kind, changed.entries.value(url), url, changed.description), target, what),
            saveSource(kind), QStringLiteral("\"%1\" was not saved").arg(target));
    }
}

Fs::WriteResult DocumentBase::writeNamed(const QString &target, SaveKind kind, const Fs::Expected &expected,
                                         const QString &before)
{
    // hadFile and before let a write that fails or raises put the document back as it was.
    const bool hadFile = m_hasFile;
    const auto rename = [&](const QString &caption) {
        setCaption(caption);
        if (DocumentView *window = view())
            window->SetCaption(caption);
    };
    const auto takeBack = [&] {
        m_hasFile = hadFile;
        rename(before);
    };
    // Caption and has-file change before the write, because write saves the document under its new
    // caption.
    m_hasFile = true;
    rename(target);
    // takeBack runs when write raises, and again below when it returns a failure.
    Fs::WriteResult written = Com::onFailure([&] { return write(target, kind, expected); }, takeBack);
    if (!written)
        takeBack();
    return written;
}

bool DocumentBase::save(SaveKind kind)
{
    // Runs before the target is chosen, so the document holds what the window shows; false ends
    // the save without any question.
    if (!handOver())
        return false;
    // Once the document has a file, its caption is the path that Save writes to; before is
    // restored on failure and reported as the old caption.
    const QString before = Caption();
    QString target = Caption();
    // Save As, or a document never saved, asks for a target; an empty answer means cancel.
    if (kind == SaveKind::SaveAs || !m_hasFile) {
        target = chooseTarget(kind);
        if (target.isEmpty())
            return false;
    }
    // The write layer's own rule, so that the user gets this message, never its write error.
    if (Fs::FileReadOnly(target)) {
        Prompts::current().MsgBox(m_msgDocSaveFileReadOnly, Outside::vbInformation, General::AppTitle());
        return false;
    }
    // Its own file, by whatever path: written only as the document, or the user's Yes, last saw
    // it; a change another program made is asked about, again when it comes while the question is
    // up. Another file is written only as it was when the user chose it, or as a Yes found it.
    const bool ownFile = Fs::sameFile(target, FilePath());
    std::optional<Fs::WriteResult> written;
    if (ownFile) {
        written = writeOwnFile(target, kind, before);
    } else {
        // Made right after the choice, so its note is of the file as the user agreed to it.
        General::ChosenFile chosen(target);
        written = chosen.write([&](const Fs::Expected &expected) { return writeNamed(target, kind, expected, before); });
    }
    // None means the user said No to a question: nothing else happens and the document stays
    // modified.
    if (!written)
        return false;
    // A file written before a later step failed holds the document all the same.
    if (written->seen && (*written || ownFile))
        NoteFileEntries(written->seen);
    if (!*written)
        Xml::raiseUnsaved(*written, target, DesignerSource);
    // The kind's after-save step runs before the modified flag clears and before the caption
    // change is reported.
    saved(target, kind);
    m_modified = false;
    // Reports the caption from before the save against the current one; a plain Save of a document
    // that already has a file gives the same caption twice.
    oNotifier()->DocChangeCaption(before, Caption());
    return true;
}

void DocumentBase::unloadWindow()
{
    // The window unloads before the document lets go of it, so view() still gives the window for
    // Unload.
    if (DocumentView *window = view())
        window->Unload();
    releaseView();
}

void DocumentBase::DocClose(bool pCloseApp)
{
    Com::trail(label(QStringLiteral("cDocument_DocClose")), [&] {
        // The application lets the document go while it closes.
        const std::shared_ptr<DocumentBase> self = shared_from_this();
        // BaUnload is only set for a close started from the window; when the application closes,
        // the window's value is left alone.
        const auto keep = [&](qint32 value) {
            if (DocumentView *window = view(); window && !pCloseApp)
                window->SetBaUnload(value);
        };
        const auto close = [&] {
            keep(0);
            // Unloading is marked before the window goes and before the notifier drops the
            // document.
            setUnloading(true);
            unloadWindow();
            oNotifier()->DocDestroy(DocKey());
        };
        if (!m_modified) {
            close();
            return;
        }
        // There is no Cancel when the application closes, so the user must answer Yes or No.
        const qint32 buttons = (pCloseApp ? Outside::vbYesNo : Outside::vbYesNoCancel) + Outside::vbQuestion;
        const qint32 answer = Prompts::current().MsgBox(
            m_msgDocCloseSaveChanges + QStringLiteral(" '") + Caption() + QStringLiteral("' ?"), buttons,
            General::AppTitle());
        // Cancel clears the unloading mark, and BaUnload 1 tells the window to stay.
        if (answer == Outside::vbCancel) {
            setUnloading(false);
            keep(1);
        } else if (answer == Outside::vbNo) {
            close();
        } else {
            // A save that does not complete keeps the document, also when everything closes:
            // closing all or the application stops at it. A failing save raises with BaUnload
            // still 1.
            setUnloading(true);
            if (DocSave(false))
                close();
            else
                keep(1);
        }
    });
}

void DocumentBase::onCloseForm()
{
    // Guarded under " cDocJob.ofrmJob_CloseForm() "; a close from the window is never an
    // application close.
    General::guard(label(m_windowName + QStringLiteral("_CloseForm")), true)([&] { DocClose(false); });
}

void DocumentBase::onActivateForm()
{
    General::guard(label(m_windowName + QStringLiteral("_ActivateForm")), true)(
        [&] { oNotifier()->DocActivate(DocKey()); });
}

void DocumentBase::onActivateMe()
{
    // Same DocActivate as onActivateForm; only the guard's label differs.
    General::guard(label(m_windowName + QStringLiteral("_ActivateMe")), true)(
        [&] { oNotifier()->DocActivate(DocKey()); });
}

void DocumentBase::onModified()
{
    // Same effect as MarkModified, reached from the window's event.
    m_modified = true;
}

} // namespace Halvane
