#pragma once

#include "platform/widgets/BorderlessDialog.h"

#include <QString>
#include <memory>

QT_BEGIN_NAMESPACE
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

namespace Ilbrand {
class cSkin;
}

namespace Tressik {

// The result of a test run: the sensor value, the outcome's text and its picture. The caller
// sets the six inputs, then calls Show.
class frmResultTest : public Widgets::BorderlessDialog {
    Q_OBJECT
    Q_PROPERTY(QString sValue MEMBER sValue)
    Q_PROPERTY(QString sResult MEMBER sResult)
    Q_PROPERTY(QString sImageKey MEMBER sImageKey)
public:
    explicit frmResultTest(QWidget *parent = nullptr);

    QString sValue;
    QString sResult;
    QString sImageKey;
    QString sInterfaceLanguage;
    QString sPathData;
    std::shared_ptr<Ilbrand::cSkin> oSkin;

    // Form_Load (colours, texts, values), then shown modally until OK (or Escape) closes it.
    void Show();
    // The five pictures of the outcomes, by key.
    static QIcon imgSensor(const QString &key);

private:
    void Form_Load();
    void ChangeLanguage();
    void ApplySkin();

    QFrame *panelResult;
    QLabel *lblValue;
    QLineEdit *txtValue;
    QLabel *lblResult;
    QLineEdit *txtResult;
    QLabel *lblImage;
    QPushButton *cmdOk;
};

} // namespace Tressik
