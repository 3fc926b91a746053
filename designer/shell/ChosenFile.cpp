/*
 * Guards a save to a file the user chose against changes another program makes before the write.
 * The constructor records what is at the path as an Fs::Expected and whether anything was there.
 * write runs the caller's writer with that expectation and, each time the writer reports the file
 * changed, gets a new one from askAgain. askAgain rereads the path: when the new state matches -1
 * it retries without a prompt, counted by CountUnasked, otherwise it asks whether to save over, in
 * the current language's text.
 */
#include "designer/shell/ChosenFile.h"

#include "designer/shell/AppTitle.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"
#include "platform/outside/Prompts.h"

#include <utility>

namespace Halvane::General {

namespace {

const QString ChosenMade = QStringLiteral(
    "Another program made \"%1\" after you chose it. Do you want to save over it? If you answer No, nothing is "
    "written and that file stays as it is.");
const QString ChosenChanged = QStringLiteral(
    "\"%1\" was changed by another program after you chose it. Do you want to save over it? If you answer No, "
    "nothing is written and the file stays as it is.");

QString documentText(const char16_t *key, const QString &builtIn)
{
    const auto language = CurrentLanguage();
    return language ? language->FindText(u"Document", key).value_or(builtIn) : builtIn;
}

// What is at `path` now (Fs::Expected::asFound); raises when it cannot be read whole, since a
// writer that cannot tell what is there writes over nothing.
Fs::Expected foundAt(const QString &path)
{
    Fs::Result<Fs::Expected> now = Fs::Expected::asFound(path);
    if (!now)
        throw Com::ComError(Com::ErrPathFileAccess,
                            QStringLiteral("\"%1\" cannot be read: %2. It was not saved.").arg(path, now.reason()),
                            DesignerSource);
    return std::move(*now);
}

} // namespace

ChosenFile::ChosenFile(QString path) : m_path(std::move(path)), m_expected(foundAt(m_path))
{
    // m_wasThere is false when the found state matches -1; it picks which question askAgain asks.
    m_wasThere = !m_expected.matches(-1);
}

std::optional<Fs::WriteResult> ChosenFile::write(const std::function<Fs::WriteResult(const Fs::Expected &)> &write)
{
    std::optional<Fs::Expected> expected = m_expected;
    // The loop returns the first result whose changed() is false, or nullopt once askAgain
    // declines, so nullopt means the last attempt wrote nothing.
    while (expected) {
        Fs::WriteResult written = write(*expected);
        if (!written.changed())
            return written;
        expected = askAgain();
    }
    return std::nullopt;
}

std::optional<Fs::Expected> ChosenFile::askAgain()
{
    const Fs::Expected now = foundAt(m_path);
    // A state matching -1 is retried without asking, and each such retry in a row counts toward
    // CountUnasked's limit.
    if (now.matches(-1)) {
        CountUnasked(m_unasked, m_path);
        return now;
    }
    // A prompt resets the count, so only consecutive silent retries add up.
    m_unasked = 0;
    const QString question = m_wasThere ? documentText(u"MsgDocSaveChosenChanged", ChosenChanged)
                                        : documentText(u"MsgDocSaveChosenMade", ChosenMade);
    // No is the default button, and any answer but Yes returns nullopt.
    if (Outside::Prompts::current().MsgBox(question.arg(m_path),
                                           Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2, AppTitle())
        != Outside::vbYes)
        return std::nullopt;
    // After a Yes, later prompts ask the changed question.
    m_wasThere = true;
    return now;
}

void CountUnasked(int &unasked, const QString &target)
{
    // The count rises before the test, so the ninth call raises: at most eight silent retries in a
    // row.
    if (++unasked > 8)
        throw Com::ComError(Com::ErrPathFileAccess,
                            QStringLiteral("\"%1\" was not saved: another program keeps changing it, or it is not a "
                                           "regular file.")
                                .arg(target),
                            DesignerSource);
}

} // namespace Halvane::General
