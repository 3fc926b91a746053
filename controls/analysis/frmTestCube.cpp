/*
 * A cube preview dialog: a title band over a pivot control, either one the caller gives or a
 * PivotView created here. After setOCube, setOJob and setOSkin, CrearCubo resets the control and
 * gives it the cube's connection and query. It adds the cube's fields area by area with their
 * footer and aggregation settings, sets colours and styles, refreshes, and paints the band from
 * the skin. Form_Resize places the band and the control on each resize. A failure blanks the
 * connection string out of the error, deactivates and hides the control, shows a box and sets
 * CubeFailed.
 */
#include "controls/analysis/frmTestCube.h"

#include "controls/analysis/PindrelModule.h"
#include "controls/analysis/PivotView.h"
#include "controls/analysis/cCube.h"
#include "controls/common/cJob.h"
#include "platform/com/ShownText.h"
#include "platform/com/SlotGuard.h"
#include "platform/com/Trail.h"
#include "platform/outside/LanguageStep.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/SkinColours.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace Pindrel {

namespace {

const QString cr = QStringLiteral("\r");
// In pixels; used both as the band's fixed height and as the control's top offset in Form_Resize.
constexpr int bandHeight = 48;

} // namespace

frmTestCube::frmTestCube(QWidget *parent, PivotControl *cubo)
    : QDialog(parent), Picture1(new QWidget(this)), lblNombre(new QLabel(Picture1)), lblNombre1(new QLabel(Picture1)),
      Cubo(cubo)
{
    setObjectName(QStringLiteral("frmTestCube"));
    Widgets::CentreWhenShown(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setFixedHeight(bandHeight);
    lblNombre->setObjectName(QStringLiteral("lblNombre"));
    lblNombre1->setObjectName(QStringLiteral("lblNombre1"));
    QFont title = lblNombre->font();
    title.setBold(true);
    // Example: a 10-point label font becomes 13 points.
    title.setPointSizeF(title.pointSizeF() * 1.3);
    lblNombre->setFont(title);
    auto *band = new QVBoxLayout(Picture1);
    band->setContentsMargins(8, 2, 8, 2);
    band->setSpacing(0);
    band->addWidget(lblNombre);
    band->addWidget(lblNombre1);
    // m_view is set only here, so ChangeLanguage never touches a control given by the caller.
    if (!Cubo) {
        m_view = new PivotView(this);
        m_view->setObjectName(QStringLiteral("Cubo"));
        Cubo = m_view;
    }
    resize(760, 520);
}

frmTestCube::~frmTestCube() = default;

void frmTestCube::ChangeLanguage(const QString &languageId, const QString &folder)
{
    Com::trail(u" frmTestCube.ChangeLanguage() ", [&] {
        const Outside::LanguageStep step(languageId, folder);
        if (m_view)
            step.apply(QStringLiteral("frmTestCube"), QStringLiteral("PageAll"),
                       [&](const QString &text) { m_view->setAllText(text); });
    });
}

void frmTestCube::CrearCubo()
{
    // A cube that cannot be built ends in a box, without the connection string, and the window
    // does not open.
    const Com::SlotGuard build(QStringLiteral(" frmTestCube.CrearCubo() "), [this](const Com::ComError &caught, const QString &) {
        // Only to blank it out of the box: a cube that cannot give it has nothing to hide.
        QString connection;
        try {
            // m_oCube may still be null when setOCube was never called; the box is shown all the
            // same.
            if (m_oCube)
                connection = m_oCube->GetCnnString();
        } catch (const std::exception &) {
        }
        const Com::ComError error = withoutSecret(caught, connection);
        Cubo->setActive(false);
        Cubo->setControlVisible(false);
        Outside::Prompts::current().MsgBox(QStringLiteral("Error: ") + QString::number(error.number()) + cr
                                               + QStringLiteral("Description: ") + error.description() + cr
                                               + QStringLiteral("Source: ") + error.source(),
                                           Outside::vbCritical, QString::fromUtf16(LibraryTitle));
        m_CubeFailed = true;
    });
    build([&] {
        Cubo->setActive(false);
        Cubo->clearFields();
        Cubo->setSourceKind(5);
        Cubo->setConnectionString(m_oCube->GetCnnString());
        Cubo->setRecordSource(m_oCube->GetQuery());
        Cubo->setRowLimit(0);
        const QString caption = Com::shownCaption(m_oJob->GetDefaultDescription());
        lblNombre->setText(caption);
        lblNombre1->setText(caption);
        setWindowTitle(caption);

        // Areas are filled in the order 0, 4, 1, 2, 3; within area 0 fields keep document order,
        // in the others they follow their Order.
        for (const qint32 area : {0, 4, 1, 2, 3}) {
            for (const std::shared_ptr<cField> &field : m_oCube->oFields()->GetFieldsAsCollection(false, area)) {
                PivotField &added = Cubo->addField(field->GetName(), field->GetCaption(), area);
                // Fields of area 0 get only their name and caption.
                if (area == 0)
                    continue;
                if (area == 3)
                    added.setNumberFormat(QStringLiteral("#################0.00"));
                added.setFooterType(field->GetFooterType());
                added.setFooterCaption(field->GetFooterCaption());
                added.setSortOrder(0);
                if (area == 3)
                    added.setAggregate(field->GetAgregationType());
            }
        }

        Cubo->setBackColor(m_oCube->GetBackColor(0));
        Cubo->setGridColor(m_oCube->GetForeColor(1));
        Cubo->setForeColor(m_oCube->GetForeColor(0));
        Cubo->setFieldBackColor(m_oCube->GetBackColor(2));
        Cubo->setFieldForeColor(m_oCube->GetForeColor(2));
        Cubo->setHeadingBackColor(m_oCube->GetBackColor(3));
        Cubo->setHeadingForeColor(m_oCube->GetForeColor(3));
        Cubo->setTotalBackColor(m_oCube->GetBackColor(4));
        Cubo->setTotalForeColor(m_oCube->GetForeColor(4));

        Cubo->setColumnStyle(m_oCube->GetStyle(0));
        Cubo->setRowStyle(m_oCube->GetStyle(1));
        Cubo->setCursorStyle(m_oCube->GetStyle(2));
        Cubo->setGridStyle(m_oCube->GetStyle(3));

        Cubo->setFieldFontBold(true);
        Cubo->setFontBold(true);
        Cubo->setTotalFontBold(true);

        Cubo->refresh();

        // A skin without these colours leaves the band as it is, like any colour it does not set.
        const auto skinColour = [&](Controls::General::ColourGetter getter) { return general().colourOrNone(getter, m_oSkin); };
        // colourOrNone answers -1 when the skin lacks the colour, and the band then keeps its own.
        if (const qint32 band = skinColour(&Controls::General::GetSplitterBackColor); band != -1)
            Widgets::setBackColor(Picture1, band);
        if (const qint32 title = skinColour(&Controls::General::GetTitleNetColorFont); title != -1)
            Widgets::setForeColor(lblNombre, title);

        // Reset, so a later successful build clears an earlier failure.
        m_CubeFailed = false;
        // Laid out again now that the caption is set, since the band's height depends on whether
        // lblNombre has text.
        Form_Resize();
    });
}

void frmTestCube::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        hide();
    QDialog::keyReleaseEvent(event);
}

void frmTestCube::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmTestCube::Form_Resize()
{
    // No layout while minimized.
    if (isMinimized())
        return;
    // A cube without a description has no title to show: no empty band above its page fields.
    const int band = lblNombre->text().isEmpty() ? 0 : bandHeight;
    Picture1->setVisible(band > 0);
    Picture1->setGeometry(0, 0, width(), band);
    // Example: a 760 by 520 window with a title puts the control at y 48 with height 472; max
    // keeps the height at 0 when the window is shorter than the band.
    Cubo->move(0, band, width(), std::max(0, height() - band));
}

} // namespace Pindrel
