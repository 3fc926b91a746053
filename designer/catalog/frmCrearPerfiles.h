#pragma once

#include "designer/catalog/ProfileService.h"
#include "platform/xml/Dom.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace Halvane {

// Lists the profiles the server knows, one check box each, and gives back the ids the user
// marked. Its load asks the server, before its texts are set and before it shows.
class frmCrearPerfiles : public QDialog {
    Q_OBJECT
public:
    explicit frmCrearPerfiles(QWidget *parent = nullptr);

    // How the profile service is reached (time-out, SSL, proxy of the server connection).
    void setConnection(const ProfileService::Connection &connection) { m_connection = connection; }

    // Loads the server's profiles and shows the dialog modally; the marked ids, each followed by
    // ",", or "" when the user cancelled. An error of the load ends it before anything shows.
    QString Abrir(const QString &url, const QString &user, const QString &password);

    void ChangeLanguage();
    void ChangeSettings();
    void CargarPerfiles(const Xml::Node &document);

    // How the dialog is shown modally: exec() by default; tests install a driver.
    using Runner = std::function<void(frmCrearPerfiles &)>;
    static void installRunner(Runner runner);

private:
    void Form_Load();
    void cmdMarcar_Click();
    void cmdDesmarcar_Click();
    void cmdCrear_Click();
    void markAll(bool marked);

    ProfileService::Connection m_connection;
    QString m_url;
    QString m_user;
    QString m_password;
    QString m_result;
    QString MsgBoxPreguntarAntesDeCrear;
    QString MsgBoxNoHayProfiles;
    QString MsgBoxNoHayProfilesSeleccionados;

    QLabel *lblTitle;
    QLabel *lblSubTitle;
    QTreeWidget *lstProfiles;
    QPushButton *cmdMarcar;
    QPushButton *cmdDesmarcar;
    QPushButton *cmdCancelar;
    QPushButton *cmdCrear;
};

} // namespace Halvane
