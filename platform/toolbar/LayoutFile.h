#pragma once

#include "platform/toolbar/Bar.h"
#include "platform/toolbar/ToolList.h"

#include <QList>
#include <QString>
#include <memory>

namespace Toolbar {

// The content of a layout file: every tool (with its menu) and every bar, in order.
struct Layout {
    ToolList tools;
    QList<std::shared_ptr<Bar>> bars;
};

// Reads a layout file completely and checks it: unique tool IDs, known kinds and areas,
// menus and bars that name existing tools, no menu inside itself. Raises an error naming the
// file when it cannot be read or is no valid layout.
Layout readLayout(const QString &path);

// Writes the layout file atomically.
void writeLayout(const QString &path, const Layout &layout);

} // namespace Toolbar
