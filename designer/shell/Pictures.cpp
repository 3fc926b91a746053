#include "designer/shell/Pictures.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>

namespace Halvane::Pictures {

namespace {

QString resourcePath(const QString &key)
{
    return QStringLiteral(":/pictures/") + key + QStringLiteral(".svg");
}

// A drawing read only when it is first shown: most pictures stand in menus that the user may
// never open, and reading a drawing is the dear part of an icon.
class DrawingEngine : public QIconEngine {
public:
    explicit DrawingEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        drawing().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawing().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawing().actualSize(size, mode, state);
    }
    QIconEngine *clone() const override { return new DrawingEngine(m_path); }
    QString key() const override { return QStringLiteral("HalvaneDrawing"); }

private:
    const QIcon &drawing()
    {
        if (m_drawing.isNull())
            m_drawing = QIcon(m_path);
        return m_drawing;
    }

    QString m_path;
    QIcon m_drawing;
};

} // namespace

QIcon picture(const QString &key)
{
    const QString path = resourcePath(key);
    return QFile::exists(path) ? QIcon(new DrawingEngine(path)) : QIcon();
}

QPixmap splash()
{
    return QPixmap(QStringLiteral(":/pictures/Splash.png"));
}

} // namespace Halvane::Pictures
