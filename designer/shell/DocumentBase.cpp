#include "designer/shell/DocumentBase.h"

#include "designer/shell/AppTitle.h"
#include "designer/shell/DocumentView.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/outside/LanguageManager.h"
#include "platform/outside/Prompts.h"

namespace Halvane {

using Outside::Prompts;

DocumentBase::DocumentBase(const QString &className, const QString &windowName)
    : m_className(className)
    , m_windowName(windowName)
{
}

QString DocumentBase::label(const QString &member) const
{
    return QLatin1Char(' ') + m_className + QLatin1Char('.') + member + QStringLiteral("() ");
}

QString DocumentBase::documentText(const Outside::LanguageManager &language, const char16_t *key)
{
    return language.FindText(u"Document", key).value_or(QString());
}

void DocumentBase::readTexts(const Outside::LanguageManager &language)
{
    m_msgDocSaveFileExist = documentText(language, u"MsgDocSaveFileExist");
    m_msgDocSaveAsFileExist = documentText(language, u"MsgDocSaveAsFileExist");
    m_msgDocCloseSaveChanges = documentText(language, u"MsgDocCloseSaveChanges");
    m_msgDocSaveFileReadOnly = documentText(language, u"MsgDocSaveFileReadOnly");
}

QString DocumentBase::newCaption(qint32 pDocId) const
{
    QString words = QStringLiteral("Document #");
    if (const auto language = General::CurrentLanguage())
        words = language->FindText(u"Document", u"CaptionNewDocument").value_or(words);
    return QStringLiteral("%1%2 - %3 [%4]").arg(words).arg(pDocId).arg(CaptionType(), CaptionInterfaceType());
}

void DocumentBase::ChangeLanguage()
{
    try {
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

bool DocumentBase::DocAskSave(bool)
{
    return false;
}

void DocumentBase::DocShow()
{
    Com::trail(label(QStringLiteral("cDocument_DocShow")), [&] {
        DocumentView *window = view();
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
    return Com::trail(label(QStringLiteral("cDocument_DocSave")), [&] { return save(SaveKind::Save); });
}

bool DocumentBase::DocSaveAs()
{
    return Com::trail(label(QStringLiteral("cDocument_DocSaveAs")), [&] { return save(SaveKind::SaveAs); });
}

void DocumentBase::saved(const QString &, SaveKind)
{
}

bool DocumentBase::save(SaveKind kind)
{
    if (!handOver())
        return false;
    const QString before = Caption();
    QString target = Caption();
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
    const bool hadFile = m_hasFile;
    const auto rename = [&](const QString &caption) {
        setCaption(caption);
        if (DocumentView *window = view())
            window->SetCaption(caption);
    };
    m_hasFile = true;
    rename(target);
    try {
        write(target, kind);
    } catch (...) {
        // A failed write leaves the document as it was: still named after its old file.
        m_hasFile = hadFile;
        rename(before);
        throw;
    }
    NoteFileEntries();
    saved(target, kind);
    m_modified = false;
    oNotifier()->DocChangeCaption(before, Caption());
    return true;
}

void DocumentBase::unloadWindow()
{
    if (DocumentView *window = view())
        window->Unload();
    releaseView();
}

void DocumentBase::DocClose(bool pCloseApp)
{
    Com::trail(label(QStringLiteral("cDocument_DocClose")), [&] {
        // The application lets the document go while it closes.
        const std::shared_ptr<DocumentBase> self = shared_from_this();
        const auto keep = [&](qint32 value) {
            if (DocumentView *window = view(); window && !pCloseApp)
                window->SetBaUnload(value);
        };
        const auto close = [&] {
            keep(0);
            setUnloading(true);
            unloadWindow();
            oNotifier()->DocDestroy(DocKey());
        };
        if (!m_modified) {
            close();
            return;
        }
        const qint32 buttons = (pCloseApp ? Outside::vbYesNo : Outside::vbYesNoCancel) + Outside::vbQuestion;
        const qint32 answer = Prompts::current().MsgBox(
            m_msgDocCloseSaveChanges + QStringLiteral(" '") + Caption() + QStringLiteral("' ?"), buttons,
            General::AppTitle());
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
    General::guard(label(m_windowName + QStringLiteral("_CloseForm")), true)([&] { DocClose(false); });
}

void DocumentBase::onActivateForm()
{
    General::guard(label(m_windowName + QStringLiteral("_ActivateForm")), true)(
        [&] { oNotifier()->DocActivate(DocKey()); });
}

void DocumentBase::onActivateMe()
{
    General::guard(label(m_windowName + QStringLiteral("_ActivateMe")), true)(
        [&] { oNotifier()->DocActivate(DocKey()); });
}

void DocumentBase::onModified()
{
    m_modified = true;
}

} // namespace Halvane
