#pragma once

#include <QByteArray>

// A catalog-shaped document of about `bytes` bytes: profiles holding menu items holding job
// references with CDATA descriptions, indented as a saved file would be.
QByteArray generateCatalog(qsizetype bytes);
