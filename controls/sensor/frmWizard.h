#pragma once

#include "platform/widgets/BorderlessDialog.h"

#include <QString>
#include <memory>

QT_BEGIN_NAMESPACE
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
QT_END_NAMESPACE

namespace Ilbrand {
class cSkin;
}

namespace Tressik {

// The database query wizard: a connection string and a query become a general script whose
// Main returns the query's first field. The caller reads Cancelado and, when it is false, Code.
// Any way out but OK (Cancel, Escape, the close command) counts as Cancel.
class frmWizard : public Widgets::BorderlessDialog {
    Q_OBJECT
public:
    explicit frmWizard(QWidget *parent = nullptr);

    QString sInterfaceLanguage;
    QString sPathData;
    std::shared_ptr<Ilbrand::cSkin> oSkin;

    const QString &Code() const { return m_code; }

    // Form_Load, then shown modally until OK or Cancel hides it.
    void Show();

private:
    void Form_Load();
    void EnableButtons();
    void ApplySkin();
    void ChangeLanguage();
    void EditCnnString();
    void TestCnnString();
    void cmdOk_Click();

    QString m_code;
    QFrame *PanelText;
    QLabel *lblCnnString;
    QPlainTextEdit *rtfCnnString;
    QLabel *lblQuery;
    QPlainTextEdit *rtfQuery;
    QPushButton *cmdEditCnnString;
    QPushButton *cmdTestCnnString;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
};

} // namespace Tressik
