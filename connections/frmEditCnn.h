#pragma once

#include "platform/com/SlotGuard.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Fenmirk {

class cConnections;

// The connection editor: name, description and plain connection string of one connection.
// The caller sets Mode (and the three values in mode 1), runs it, then reads Cancelled and,
// when false, the values. Escape and the close button cancel.
class frmEditCnn : public QDialog {
    Q_OBJECT
public:
    explicit frmEditCnn(QWidget *parent = nullptr);

    QString DatoName;
    QString DatoDescription;
    QString DatoCnnString;
    qint16 Mode = 0; // 0 new connection, 1 edit
    bool Cancelled = true;

    // The open list, for the duplicate check of new names.
    void setConnections(std::shared_ptr<cConnections> connections) { m_connections = std::move(connections); }

    // Fills the boxes from the values and the mode; done by showing the dialog.
    void Form_Load();
    void BuildCnnString();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnOk_Click();
    bool ValidateData();

    std::shared_ptr<cConnections> m_connections;
    Com::SlotGuard m_okGuard;
    Com::SlotGuard m_cnnGuard;
    QLineEdit *txtName;
    QLineEdit *txtDescription;
    QPlainTextEdit *txtCnnString;
    QPushButton *btnCnn;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    bool m_loaded = false;
};

} // namespace Fenmirk
