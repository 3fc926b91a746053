#include "designer/shell/SaveName.h"

#include "designer/shell/PathHelpers.h"
#include "platform/com/Convert.h"
#include "platform/com/ShownText.h"

namespace Halvane::General {

QString ProposedFileName(const QString &description, const QString &caption)
{
    // One short line: a description may be megabytes long, and a file name holds 255 bytes.
    QString name = Com::shownCaption(Com::vbTrim(description).isEmpty() ? caption : description);
    for (const QChar c : {u' ', u'/', u'\\'})
        name.remove(c);
    return name;
}

QString WithExtension(const QString &chosen, const QString &extension)
{
    const QString name = GetPathFileName(chosen);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && name.mid(dot + 1).compare(extension, Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen + QLatin1Char('.') + extension;
}

} // namespace Halvane::General
