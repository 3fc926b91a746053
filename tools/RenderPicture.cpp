// render-picture SVG RAW WIDTH HEIGHT: draws an opaque picture of the project at a fixed size, at
// build time, for the windows that show one large picture as soon as they open. The picture is
// written as its bare 32-bit pixels (QImage::Format_RGB32, rows top to bottom, no padding), so
// that showing it decodes nothing: the program builds an image over the bytes it was built with.
#include "platform/com/ProgramStart.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

int main(int argc, char **argv)
{
    Com::startProgram();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    bool wide = false;
    bool high = false;
    const int width = args.value(3).toInt(&wide);
    const int height = args.value(4).toInt(&high);
    if (args.size() != 5 || !wide || !high || width <= 0 || height <= 0) {
        err << "usage: render-picture SVG-FILE RAW-FILE WIDTH HEIGHT\n";
        return 2;
    }
    QImageReader reader(args[1]);
    reader.setScaledSize(QSize(width, height));
    const QImage picture = reader.read().convertToFormat(QImage::Format_RGB32);
    if (picture.isNull() || picture.size() != QSize(width, height)) {
        err << args[1] << ": " << reader.errorString() << '\n';
        return 1;
    }
    QFile output(args[2]);
    bool written = output.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int row = 0; written && row < height; ++row) {
        const auto *line = reinterpret_cast<const char *>(picture.constScanLine(row));
        written = output.write(line, qint64(width) * 4) == qint64(width) * 4;
    }
    if (!written || !output.flush()) {
        err << args[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
