#pragma once

#include "platform/fs/LockFile.h"
#include "platform/fs/Outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The old content of a file written in place (AtomicWrite.h), kept in the system folder's
// "Recovery" folder for as long as the file may be neither the old content nor the new one.
// Its name, "<file name>.<ten random letters or digits>.recovery", is made exclusively, so that
// two saves never share one; beside it a link "<same>.origin" names the file it is a copy of. The
// link is made once the copy is synced, so a copy without one was never complete and its file
// never touched. The copy is locked (LockFile) while its save runs, and while a start checks and
// names it. Once the copy has been named to
// the user (its save said the file may be damaged, or a start named it), its link is renamed
// "<same>.named", and the copy stays until the user removes it.
namespace Fs {

class RecoveryCopy {
public:
    RecoveryCopy() = default;
    RecoveryCopy(const RecoveryCopy &) = delete;
    RecoveryCopy &operator=(const RecoveryCopy &) = delete;

    // Keeps `content`, what `original` holds before it is overwritten, synced with its link and
    // folder; when it fails, why (nothing is then left).
    Outcome keep(const QString &original, const QByteArray &content);
    // The file is whole again (new or old): the copy goes, its link first, and its folder is
    // synced, so that no start after a power loss names a whole file as damaged. When it fails,
    // which copy is left and the system's reason.
    Outcome remove();
    // The file may be damaged: the copy stays, marked as named; its path.
    QString keepForGood();

private:
    LockFile m_copy;
    QString m_base;
};

// The folder of the recovery copies in the system folder.
QString recoveryFolder();

// A copy that a save which never ended left, and the file it holds the old content of.
struct LeftCopy {
    QString copy;
    QString original;
};

// The copies left by saves that never ended and not yet named, no save running holding them: what
// a start would name now, none marked. A copy that was never complete, or whose file holds the
// same bytes again, is removed rather than listed.
QList<LeftCopy> leftRecoveryCopies();

// Hands each copy leftRecoveryCopies lists to `name`, holding the copy (its lock) from before it
// is found unnamed until it is marked, and marks it named when `name` says it named it: a copy is
// named once, whichever programs start together, since another start passes over a copy held.
void nameLeftCopies(const std::function<bool(const LeftCopy &)> &name);

} // namespace Fs
