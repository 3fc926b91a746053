#pragma once

#include <QDialog>
#include <QString>

QT_BEGIN_NAMESPACE
class QTextBrowser;
QT_END_NAMESPACE

namespace Wrenfal {

// The activity view: the HTML page of one activity, shown modally. The page is shown as read
// from Filename when the window opens; it runs no script, loads nothing from outside and follows
// no link. Escape closes it.
class frmVistrelAct : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Filename MEMBER Filename)

public:
    explicit frmVistrelAct(QWidget *parent = nullptr);

    QString Filename;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTextBrowser *WebBrowserCtl;
};

} // namespace Wrenfal
