/*
 * Splits paths at whichever separator comes last. The folder part runs inside Com::trail under the
 * label " General.GetPathFolder() ", and a path without any separator raises ErrInvalidCall.
 */
#include "designer/shell/PathHelpers.h"

#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"

#include <algorithm>

namespace Halvane::General {

namespace {

qsizetype lastSeparator(const QString &path)
{
    // lastIndexOf gives -1 for a separator that does not occur, so the result is -1 only when
    // neither occurs; for "C:\a/b" it is 4, the slash.
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

} // namespace

QString GetPathFolder(const QString &path)
{
    return Com::trail(u" General.GetPathFolder() ", [&] {
        const qsizetype separator = lastSeparator(path);
        if (separator < 0)
            throw Com::runtimeError(Com::ErrInvalidCall, QStringLiteral("Halvane"));
        QString folder = path.left(separator);
        // Cutting "C:\a.mjf" at 2 leaves "C:", which gets its backslash back; cutting "/a.mjf" at
        // 0 leaves "", which becomes the first character, the root slash.
        if (folder.size() == 2 && folder.at(1) == QLatin1Char(':'))
            folder += QLatin1Char('\\');
        else if (folder.isEmpty())
            folder = path.left(1);
        return folder;
    });
}

QString GetPathFileName(const QString &path)
{
    // Without a separator the index is -1, so mid(0) gives the whole path.
    return path.mid(lastSeparator(path) + 1);
}

} // namespace Halvane::General
