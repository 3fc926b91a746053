#include "controls/vistrel/frmVistrelAct.h"

#include "platform/widgets/Placement.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace Wrenfal {

namespace {

// A browser that takes nothing from outside the page: pictures, style sheets and the pages of
// links are not loaded.
class PageBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int, const QUrl &) override { return {}; }
};

} // namespace

frmVistrelAct::frmVistrelAct(QWidget *parent) : QDialog(parent), WebBrowserCtl(new PageBrowser(this))
{
    setObjectName(QStringLiteral("frmVistrelAct"));
    Widgets::CentreWhenShown(this);
    setWindowTitle(QStringLiteral("Business Process Vistrel Data"));
    WebBrowserCtl->setObjectName(QStringLiteral("WebBrowserCtl"));
    WebBrowserCtl->setOpenLinks(false);
    WebBrowserCtl->setOpenExternalLinks(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowserCtl);
    resize(640, 480);
}

void frmVistrelAct::showEvent(QShowEvent *event)
{
    QFile page(Filename);
    if (page.open(QIODevice::ReadOnly))
        WebBrowserCtl->setHtml(QString::fromUtf8(page.readAll()));
    QDialog::showEvent(event);
}

} // namespace Wrenfal
