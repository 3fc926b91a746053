#include "platform/widgets/PictureSet.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>

namespace Widgets {

namespace {

// A drawing read only when it is first painted, sized or asked for its pixels.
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
    QString key() const override { return QStringLiteral("PictureSetDrawing"); }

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

PictureSet::PictureSet(const QString &folder) : m_prefix(QStringLiteral(":/") + folder + QLatin1Char('/')) {}

QIcon PictureSet::picture(const QString &key, bool checkedOnly)
{
    const auto found = m_pictures.constFind(key);
    if (found != m_pictures.constEnd())
        return *found;
    const QString path = m_prefix + key + QStringLiteral(".svg");
    return *m_pictures.insert(key, QFile::exists(path) ? QIcon(new DrawingEngine(path, checkedOnly)) : QIcon());
}

} // namespace Widgets
