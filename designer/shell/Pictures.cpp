#include "designer/shell/Pictures.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>

namespace Halvane::Pictures {

namespace {

QString resourcePath(const QString &key)
{
    return QStringLiteral(":/pictures/") + key + QStringLiteral(".svg");
}

// A drawing read only when it is first shown: most pictures stand in menus that the user may
// never open, and reading a drawing is the dear part of an icon. A check mark is drawn for the
// checked state alone, so that it marks the one checked entry of a menu.
class DrawingEngine : public QIconEngine {
public:
    DrawingEngine(QString path, bool checkedOnly) : m_path(std::move(path)), m_checkedOnly(checkedOnly) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        if (shown(state))
            drawing().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (shown(state))
            return drawing().pixmap(size, mode, state);
        QPixmap blank(size);
        blank.fill(Qt::transparent);
        return blank;
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawing().actualSize(size, mode, state);
    }
    QIconEngine *clone() const override { return new DrawingEngine(m_path, m_checkedOnly); }
    QString key() const override { return QStringLiteral("HalvaneDrawing"); }

private:
    bool shown(QIcon::State state) const { return !m_checkedOnly || state == QIcon::On; }

    const QIcon &drawing()
    {
        if (m_drawing.isNull())
            m_drawing = QIcon(m_path);
        return m_drawing;
    }

    QString m_path;
    bool m_checkedOnly;
    QIcon m_drawing;
};

} // namespace

QIcon picture(const QString &key)
{
    // One icon per picture for the process: a drawing is then read and sized once, however many
    // rows of a tree or grid show it.
    static QHash<QString, QIcon> pictures;
    const auto found = pictures.constFind(key);
    if (found != pictures.constEnd())
        return *found;
    const QString path = resourcePath(key);
    return *pictures.insert(key, QFile::exists(path) ? QIcon(new DrawingEngine(path, key == QLatin1String("CHECK")))
                                                     : QIcon());
}

QPixmap splash()
{
    return QPixmap(QStringLiteral(":/pictures/Splash.png"));
}

} // namespace Halvane::Pictures
