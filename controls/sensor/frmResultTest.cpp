/*
 * Shows the outcome of a test run in a borderless dialog: the sensor value and the result text in
 * read-only fields, with a picture chosen by key beside them. The caller sets the inputs and calls
 * Show, which applies the skin colours and the language texts, copies the values into the fields
 * and runs the dialog modally until OK accepts it.
 */
#include "controls/sensor/frmResultTest.h"

#include "controls/sensor/SensorProfile.h"
#include "platform/outside/LanguageStep.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tressik {

// Every widget is a child of the client area. The picture label spans both rows of the third
// column.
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
    // The fields only show values; Form_Load copies the caller's text into them.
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
    // The 40 by 40 label leaves a margin around the 32-pixel picture that Form_Load sets.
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
    // OK only accepts; nothing is read back from the dialog.
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    resize(360, 150);
}

// Only the five known keys map to a resource picture, for example "Good" to
// ":/tressik/imgSensor/Good.svg". Any other key, the empty one included, gives a null icon, so the
// label shows no picture.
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
    // Focus starts on OK so that Enter or Space closes the dialog at once.
    cmdOk->setFocus();
    exec();
}

void frmResultTest::Form_Load()
{
    ApplySkin();
    ChangeLanguage();
    // The values are copied on each Show, so the caller's latest inputs appear.
    txtValue->setText(sValue);
    txtResult->setText(sResult);
    lblImage->setPixmap(imgSensor(sImageKey).pixmap(32, 32));
}

void frmResultTest::ChangeLanguage()
{
    std::unique_ptr<Outside::LanguageStep> step;
    // When the guard returns false the language step could not be built, and the constructor's
    // texts stay.
    if (!general().guard(QStringLiteral(" frmResultTest.ChangeLanguage() "), QString(), true)(
            [&] { step = std::make_unique<Outside::LanguageStep>(sInterfaceLanguage, sPathData); }))
        return;
    Widgets::applyTexts(this, Widgets::sectionTexts(*step, QStringLiteral("frmResultTest")), QStringLiteral(" "));
}

void frmResultTest::ApplySkin()
{
    // Without a skin the default palette stays.
    if (!oSkin)
        return;
    using G = Controls::General;
    using Widgets::Paint;
    const G &g = general();
    Widgets::applySkin(this, {{Paint::Fore, g.skinColour(&G::GetColorFont, oSkin), {u"lblResult", u"lblValue", u"cmdOk"}},
                              {Paint::Back, g.skinColour(&G::GetFormBackColor, oSkin), {u""}},
                              {Paint::Back, g.skinColour(&G::GetTabBackColor, oSkin),
                               {u"lblResult", u"lblValue", u"panelResult", u"lblImage"}},
                              {Paint::Back, g.skinColour(&G::GetButtonBackColor, oSkin), {u"cmdOk"}}});
}

} // namespace Tressik
