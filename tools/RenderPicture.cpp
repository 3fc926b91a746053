// render-picture SVG PNG WIDTH HEIGHT: draws an opaque picture of the project at a fixed size, at
// build time, for the windows that show one large picture as soon as they open. The PNG has no
// alpha channel, so that showing it needs no conversion of its pixels.
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

int main(int argc, char **argv)
{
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
        err << "usage: render-picture SVG-FILE PNG-FILE WIDTH HEIGHT\n";
        return 2;
    }
    QImageReader reader(args[1]);
    reader.setScaledSize(QSize(width, height));
    const QImage picture = reader.read();
    if (picture.isNull()) {
        err << args[1] << ": " << reader.errorString() << '\n';
        return 1;
    }
    if (!picture.convertToFormat(QImage::Format_RGB32).save(args[2], "PNG")) {
        err << args[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
