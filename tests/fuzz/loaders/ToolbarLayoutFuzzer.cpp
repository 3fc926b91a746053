// Feeds arbitrary bytes to the tool bar as its layout file: it is read whole or refused with an
// automation error; a layout that is read writes out as a file that reads back the same.
#include "platform/com/ComError.h"
#include "platform/toolbar/LayoutFile.h"
#include "tests/fuzz/loaders/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = Fuzz::inputFile(QStringLiteral("layout.xml"), data, size);
    Toolbar::Layout layout;
    try {
        layout = Toolbar::readLayout(path);
    } catch (const Com::ComError &) {
        return 0;
    }
    const QString copy = Fuzz::folder().filePath(QStringLiteral("copy.xml"));
    Toolbar::writeLayout(copy, layout);
    const Toolbar::Layout again = Toolbar::readLayout(copy);
    if (again.tools.Count() != layout.tools.Count() || again.bars.size() != layout.bars.size())
        __builtin_trap();
    return 0;
}
