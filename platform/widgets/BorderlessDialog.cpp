#include "platform/widgets/BorderlessDialog.h"

#include "platform/widgets/CaptionBar.h"
#include "platform/widgets/DialogFrame.h"
#include "platform/widgets/Placement.h"

#include <QEvent>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

namespace Widgets {

namespace {

// Room for the one-pixel raised edge around the dialog.
constexpr int BorderWidth = 2;

} // namespace

BorderlessDialog::BorderlessDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_captionBar(new CaptionBar)
    , m_clientArea(new QWidget)
{
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(BorderWidth, BorderWidth, BorderWidth, BorderWidth);
    layout->setSpacing(0);
    layout->addWidget(m_captionBar);
    layout->addWidget(m_clientArea, 1);
}

void BorderlessDialog::reject()
{
    m_cancelado = true;
    QDialog::reject();
}

void BorderlessDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    DrawFormBorder(this, painter);
}

void BorderlessDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WindowIconChange
        || event->type() == QEvent::ActivationChange)
        m_captionBar->update();
    QDialog::changeEvent(event);
}

void BorderlessDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        CentreOverOpener(this);
}

} // namespace Widgets
