/*
 * Keeps the designer's title in a function-local static made on first use, which AppTitle returns
 * by value and SetAppTitle overwrites.
 */
#include "designer/shell/AppTitle.h"

namespace Halvane::General {

namespace {

QString &title()
{
    static QString value = QStringLiteral("Halvane");
    return value;
}

} // namespace

QString AppTitle()
{
    return title();
}

void SetAppTitle(const QString &title)
{
    Halvane::General::title() = title;
}

} // namespace Halvane::General
