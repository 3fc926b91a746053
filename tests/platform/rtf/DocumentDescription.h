#pragma once

#include <QString>

class QTextDocument;

// A document as one line, so that tables can state what a text must read as: blocks joined by
// " | ", each its alignment ("L", "C", "R", "J") and its runs as 'text'{formats}, where the
// formats differ from Arial 10 pt black: b, i, u, s, a font name, a size, a colour "#rrggbb".
QString describe(const QTextDocument &document);
