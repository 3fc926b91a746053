#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace Halvane {

// The about box: the program's picture, its version, and links to write to and to visit, from
// the installation's data.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    void ChangeLanguage();
    void ChangeSettings();

    // Opens an address (the desktop's handler by default; tests put their own).
    using UrlOpener = std::function<void(const QUrl &)>;
    static void setUrlOpener(UrlOpener opener);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Form_Load();
    void lblMail_Click();
    void lblUrl_Click();
    void showVersion();

    QString m_version;
    QString m_versionCaption = QStringLiteral("Version: ");
    QLabel *panelSplash;
    QFrame *fraData;
    QLabel *lblVersion;
    QLabel *lblMail;
    QLabel *lblUrl;
    QPushButton *cmdClose;
};

} // namespace Halvane
