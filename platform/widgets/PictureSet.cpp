#include "platform/widgets/PictureSet.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace Widgets {

namespace {

// A drawing read only when it is first painted, sized or asked for its pixels. Each size is read
// in one pass of the image reader, which parses the drawing once; an icon over the file would
// parse it three times (to check it, to size it and to draw it).
class DrawingEngine : public QIconEngine {
public:
    DrawingEngine(QString path, bool checkedOnly) : m_path(std::move(path)), m_checkedOnly(checkedOnly) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device()->devicePixelRatio();
        QPixmap drawn = pixmap(rect.size() * scale, mode, state);
        drawn.setDevicePixelRatio(scale);
        painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                drawn.deviceIndependentSize().toSize(), rect),
                            drawn);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (size.isEmpty())
            return {};
        if (!shown(state)) {
            QPixmap blank(size);
            blank.fill(Qt::transparent);
            return blank;
        }
        const QPixmap drawn = drawnWithin(size);
        if (mode == QIcon::Normal || mode == QIcon::Active || drawn.isNull())
            return drawn;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        if (!m_natural.isValid())
            m_natural = QImageReader(m_path).size();
        return fitted(size);
    }
    QIconEngine *clone() const override { return new DrawingEngine(m_path, m_checkedOnly); }
    QString key() const override { return QStringLiteral("PictureSetDrawing"); }

private:
    bool shown(QIcon::State state) const { return !m_checkedOnly || state == QIcon::On; }

    // As large as fits `bound`, in the drawing's own proportions.
    QSize fitted(const QSize &bound) const
    {
        return m_natural.isEmpty() ? bound : m_natural.scaled(bound, Qt::KeepAspectRatio);
    }

    // The drawing as large as fits `bound`: a size not drawn yet is read in one pass, which also
    // gives the drawing's own size the first time.
    QPixmap drawnWithin(const QSize &bound)
    {
        QImageReader reader(m_path);
        if (!m_natural.isValid())
            m_natural = reader.size();
        const QSize size = fitted(bound);
        const quint64 key = (quint64(quint32(size.width())) << 32) | quint32(size.height());
        const auto found = m_drawn.constFind(key);
        if (found != m_drawn.constEnd())
            return *found;
        reader.setScaledSize(size);
        return *m_drawn.insert(key, QPixmap::fromImage(reader.read()));
    }

    QString m_path;
    bool m_checkedOnly;
    QSize m_natural;
    QHash<quint64, QPixmap> m_drawn;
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
