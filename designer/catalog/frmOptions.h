#pragma once

#include "designer/catalog/OptionsPages.h"
#include "platform/widgets/BorderlessDialog.h"

#include <QString>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace Halvane {

// The designer's options: interface language, skin, the folders of languages, skins and
// templates, the recent files, the known servers and the connection settings. The apply buttons
// write language and skin at once; OK writes every page and reports what changed through the
// notifier; Cancel (Escape, closing the window) writes nothing more.
class frmOptions : public Widgets::BorderlessDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget *parent = nullptr);

    Outside::ApplicationNotifier *oNotifier() const { return m_oNotifier; }
    void setONotifier(Outside::ApplicationNotifier *notifier) { m_oNotifier = notifier; }
    // The application's synchronization object, asked whether a connection is live on OK.
    void setSynchronize(const std::shared_ptr<Gorstel::cSynchronize> &synchronize) { m_synchronize = synchronize; }

    void ChangeLanguage();
    void ChangeSettings();

    // Cancel: see cmdCancel_Click.
    void reject() override;

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void FillPaths();
    void EditLabelPaths();
    void FillLanguages();
    void SelLanguage();
    void FillSkins();
    void SelSkin();
    void FillMRU();
    void DeleteMRU();
    void FillServers();
    void DeleteServer();
    void FillConnection();
    bool Validate();

    void cmdApplyLanguage_Click();
    void cmdApply_Click();
    void chkUseProxy_Click(bool checked);
    void cmdCancel_Click();
    void cmdOk_Click();
    void selectRow(QTableWidget *grid, QString &selected);
    QString pathOf(const QString &key) const;

    Outside::ApplicationNotifier *m_oNotifier = nullptr;
    std::shared_ptr<Gorstel::cSynchronize> m_synchronize;
    QString mLanguageApplied;
    QString mLanguageSelected;
    QString mSkinApplied;
    QString mSkinSelected;
    QString msgDeleteServer;
    QString msgDeleteMRU;
    bool m_loaded = false;

    QTabWidget *ssOptions;
    QTreeWidget *treePaths;
    QTableWidget *dtLanguages;
    QPushButton *cmdSelectLanguage;
    QPushButton *cmdApplyLanguage;
    QTableWidget *dtSkins;
    QPushButton *cmdSelectSkin;
    QPushButton *cmdApply;
    QListWidget *lstvMRU;
    QPushButton *cmdDeleteMRU;
    QTableWidget *dtServers;
    QPushButton *cmdDeleteServer;
    QLabel *lblTimeOut;
    QSpinBox *pvTimeOut;
    QLabel *lblTimeOut2;
    QCheckBox *chkUseSSL;
    QCheckBox *chkUseProxy;
    QGroupBox *fraProxy;
    QLabel *lblProxyServer;
    QLineEdit *txtProxyServer;
    QLabel *lblProxyPort;
    QLineEdit *txtProxyPort;
    QLabel *lblProxyUser;
    QLineEdit *txtProxyUser;
    QLabel *lblProxyPassword;
    QLineEdit *txtProxyPassword;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
};

} // namespace Halvane
