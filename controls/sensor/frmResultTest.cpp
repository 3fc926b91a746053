#include "controls/sensor/frmResultTest.h"

#include "controls/sensor/SensorProfile.h"
#include "platform/outside/LanguageStep.h"
#include "platform/widgets/SkinColours.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tressik {

frmResultTest::frmResultTest(QWidget *parent) : Widgets::BorderlessDialog(parent)
{
    setObjectName(QStringLiteral("frmResultTest"));
    setWindowTitle(QStringLiteral("Result Test"));
    panelResult = new QFrame(clientArea());
    panelResult->setObjectName(QStringLiteral("panelResult"));
    panelResult->setFrameShape(QFrame::StyledPanel);
    lblValue = new QLabel(QStringLiteral("Value:"), panelResult);
    lblValue->setObjectName(QStringLiteral("lblValue"));
    txtValue = new QLineEdit(panelResult);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    txtValue->setReadOnly(true);
    lblValue->setBuddy(txtValue);
    lblResult = new QLabel(QStringLiteral("Result:"), panelResult);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    txtResult = new QLineEdit(panelResult);
    txtResult->setObjectName(QStringLiteral("txtResult"));
    txtResult->setReadOnly(true);
    lblResult->setBuddy(txtResult);
    lblImage = new QLabel(panelResult);
    lblImage->setObjectName(QStringLiteral("lblImage"));
    lblImage->setFixedSize(40, 40);
    lblImage->setAlignment(Qt::AlignCenter);
    auto *grid = new QGridLayout(panelResult);
    grid->addWidget(lblValue, 0, 0);
    grid->addWidget(txtValue, 0, 1);
    grid->addWidget(lblResult, 1, 0);
    grid->addWidget(txtResult, 1, 1);
    grid->addWidget(lblImage, 0, 2, 2, 1);

    cmdOk = new QPushButton(QStringLiteral("&Ok"), clientArea());
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    auto *layout = new QVBoxLayout(clientArea());
    layout->addWidget(panelResult);
    layout->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    resize(360, 150);
}

QIcon frmResultTest::imgSensor(const QString &key)
{
    static const QStringList keys{QStringLiteral("Warning"), QStringLiteral("NoEvaluate"), QStringLiteral("Good"),
                                  QStringLiteral("Danger"), QStringLiteral("NoComparable")};
    if (!keys.contains(key))
        return {};
    return QIcon(QStringLiteral(":/tressik/imgSensor/") + key + QStringLiteral(".svg"));
}

void frmResultTest::Show()
{
    Form_Load();
    cmdOk->setFocus();
    exec();
}

void frmResultTest::Form_Load()
{
    ApplySkin();
    ChangeLanguage();
    txtValue->setText(sValue);
    txtResult->setText(sResult);
    lblImage->setPixmap(imgSensor(sImageKey).pixmap(32, 32));
}

void frmResultTest::ChangeLanguage()
{
    std::unique_ptr<Outside::LanguageStep> step;
    if (!general().guard(QStringLiteral(" frmResultTest.ChangeLanguage() "), QString(), true)(
            [&] { step = std::make_unique<Outside::LanguageStep>(sInterfaceLanguage, sPathData); }))
        return;
    const QString section = QStringLiteral("frmResultTest");
    step->apply(section, QStringLiteral("Caption"), [this](const QString &text) { setWindowTitle(QLatin1Char(' ') + text); });
    step->apply(section, QStringLiteral("lblResult"), [this](const QString &text) { lblResult->setText(text); });
    step->apply(section, QStringLiteral("lblValue"), [this](const QString &text) { lblValue->setText(text); });
    step->apply(section, QStringLiteral("cmdOk"), [this](const QString &text) { cmdOk->setText(text); });
}

void frmResultTest::ApplySkin()
{
    if (!oSkin)
        return;
    const auto colour = [&](Controls::General::ColourGetter getter) { return general().colourOrNone(getter, oSkin); };
    const qint32 font = colour(&Controls::General::GetColorFont);
    for (QWidget *widget : std::initializer_list<QWidget *>{lblResult, lblValue, cmdOk})
        Widgets::setForeColor(widget, font);
    Widgets::setBackColor(this, colour(&Controls::General::GetFormBackColor));
    const qint32 tab = colour(&Controls::General::GetTabBackColor);
    for (QWidget *widget : std::initializer_list<QWidget *>{lblResult, lblValue, panelResult, lblImage})
        Widgets::setBackColor(widget, tab);
    Widgets::setBackColor(cmdOk, colour(&Controls::General::GetButtonBackColor));
}

} // namespace Tressik
