/*
 * An about dialog that shows a splash picture, a version line and two clickable link labels,
 * filled from AboutData. The constructor builds and lays out the widgets, wires the buttons, then
 * calls Form_Load. Form_Load reads the data, shows the version, and applies the current language's
 * texts and the skin colours. The version line is always the caption followed by the version, so
 * any change to either is followed by showVersion. Clicks on the links go through one process-wide
 * opener that setUrlOpener can replace.
 */
#include "designer/shell/frmAbout.h"

#include "designer/shell/AboutData.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/Pictures.h"
#include "designer/shell/SkinWindow.h"
#include "platform/widgets/DialogFrame.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSkin.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace Halvane {

namespace {

// One opener is shared by every frmAbout. Its default hands the address to QDesktopServices, and
// setUrlOpener swaps it for all later clicks.
frmAbout::UrlOpener &urlOpener()
{
    static frmAbout::UrlOpener opener = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    return opener;
}

// A link panel: clicked with the mouse or, when it has the focus, with Enter or Space; its text
// is underlined while the mouse is over it.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    // The text takes the palette's link colour so it reads as a link. Strong focus lets Tab reach
    // the label, so Enter or Space can activate it.
    explicit LinkLabel(const QString &name)
    {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        QPalette linkPalette = palette();
        linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Link));
        setPalette(linkPalette);
    }

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Fires only when the left button is released inside the label, so a press that is dragged
        // off the label does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            Q_EMIT clicked();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Any other key goes to QLabel's own handling.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            Q_EMIT clicked();
        else
            QLabel::keyPressEvent(event);
    }
    void enterEvent(QEnterEvent *) override { underline(true); }
    void leaveEvent(QEvent *) override { underline(false); }

private:
    // Works on a copy of the current font, so size and family stay as they are and only the
    // underline flag changes.
    void underline(bool on)
    {
        QFont linkFont = font();
        linkFont.setUnderline(on);
        setFont(linkFont);
    }
};

} // namespace

// lblMail and lblUrl are typed as QLabel but hold LinkLabel objects, which is why their clicked
// signals are reached through static_cast below.
frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent)
    , panelSplash(new QLabel)
    , fraData(new QFrame)
    , lblVersion(new QLabel)
    , lblMail(new LinkLabel(QStringLiteral("lblMail")))
    , lblUrl(new LinkLabel(QStringLiteral("lblUrl")))
    , cmdClose(new QPushButton(QStringLiteral("&Close")))
{
    setObjectName(QStringLiteral("frmAbout"));
    Widgets::CentreWhenShown(this);
    setWindowTitle(QStringLiteral(" About..."));
    panelSplash->setObjectName(QStringLiteral("panelSplash"));
    panelSplash->setPixmap(Pictures::splash());
    panelSplash->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    fraData->setObjectName(QStringLiteral("fraData"));
    fraData->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // As the default button, cmdClose makes Enter close the dialog.
    cmdClose->setDefault(true);

    auto *data = new QVBoxLayout(fraData);
    data->addWidget(lblVersion);
    data->addWidget(lblMail);
    data->addWidget(lblUrl);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(panelSplash, 0, Qt::AlignHCenter);
    layout->addWidget(fraData);
    layout->addLayout(buttons);
    // The dialog takes exactly the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(static_cast<LinkLabel *>(lblMail), &LinkLabel::clicked, this, &frmAbout::lblMail_Click);
    connect(static_cast<LinkLabel *>(lblUrl), &LinkLabel::clicked, this, &frmAbout::lblUrl_Click);
    // Runs in the constructor, so the dialog is already filled when it is first shown.
    Form_Load();
}

void frmAbout::setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

void frmAbout::Form_Load()
{
    General::guard(QStringLiteral(" frmAbout.Form_Load() "), false)([&] {
        const AboutData data = AboutData::read();
        m_version = data.version;
        lblMail->setText(data.mail);
        lblUrl->setText(data.url);
    });
    // The version, language and skin steps run after the data block, outside its guard.
    showVersion();
    ChangeLanguage();
    ChangeSettings();
}

void frmAbout::showVersion()
{
    // With the default caption and a version of "3.2", the line reads "Version: 3.2".
    lblVersion->setText(m_versionCaption + m_version);
}

void frmAbout::ChangeLanguage()
{
    General::guard(QStringLiteral(" frmAbout.ChangeLanguage() "), false)([&] {
        const auto language = General::CurrentLanguage();
        if (!language)
            return;
        const Widgets::TextLookup texts = Widgets::sectionTexts(*language, QStringLiteral("frmAbout"));
        Widgets::applyTexts(this, texts);
        // The version's caption goes before the version number.
        Widgets::readTexts(texts, {{u"lblVersion", &m_versionCaption}});
        // Repeated here because the caption may have just changed.
        showVersion();
    });
}

void frmAbout::ChangeSettings()
{
    using Ilbrand::cSkin;
    using Widgets::Paint;
    // The link labels get no foreground entry, so they keep the link colour set in LinkLabel.
    General::skinWindow(this, QStringLiteral(" frmAbout.ChangeSettings() "),
                        {{Paint::Fore, &cSkin::GetColorFont, {u"cmdClose", u"lblVersion"}},
                         {Paint::Back, &cSkin::GetFormBackColor, {u"", u"fraData", u"lblUrl", u"lblMail",
                                                                  u"lblVersion"}},
                         {Paint::Back, &cSkin::GetButtonBackColor, {u"cmdClose"}}});
}

void frmAbout::paintEvent(QPaintEvent *event)
{
    // The border is painted after the base painting, so it is drawn over it.
    QDialog::paintEvent(event);
    QPainter painter(this);
    Widgets::DrawFormBorder(this, painter);
}

void frmAbout::lblMail_Click()
{
    // The label's text gets a "mailto:" prefix, so the opener receives a mail address rather than
    // a web page.
    urlOpener()(QUrl(QStringLiteral("mailto:") + lblMail->text()));
}

void frmAbout::lblUrl_Click()
{
    urlOpener()(QUrl(lblUrl->text()));
}

} // namespace Halvane

#include "frmAbout.moc"
