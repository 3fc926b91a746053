/*
 * Qt Test suite for the borderless dialog base, driven through a small subclass that puts a prompt
 * and an OK/Cancel row in clientArea(). Each slot builds its own dialogs and checks one behaviour:
 * the frameless flag and caption bar geometry, the Cancelado() result after each way of leaving,
 * dragging by the caption, and centring over the opener inside the screen. The last slots cover
 * the skin colour helpers, where -1 means "leave as is", and TopmostKeeper. Modal cases queue
 * their action with whenModal, so it runs inside exec() and ends the loop.
 */
#include "platform/widgets/BorderlessDialog.h"
#include "platform/widgets/CaptionBar.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/SkinColours.h"
#include "platform/widgets/TopmostKeeper.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using Widgets::BorderlessDialog;

namespace {

// A small dialog of the kind the suite builds on the base: a prompt and OK / Cancel.
class SampleDialog : public BorderlessDialog {
public:
    SampleDialog()
    {
        setWindowTitle(QStringLiteral(" Sample"));
        // The layout is installed on the widget clientArea() returns, not on the dialog itself.
        auto *layout = new QVBoxLayout(clientArea());
        layout->addWidget(new QLabel(QStringLiteral("A prompt for the user")));
        auto *buttons = new QDialogButtonBox;
        QPushButton *ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
        // The names cmdOk and cmdCancel are what the OK and Cancel exits below look up with
        // findChild.
        ok->setObjectName(QStringLiteral("cmdOk"));
        buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("cmdCancel"));
        layout->addWidget(buttons);
        // OK clears the flag before accept(); everyWayOutButOkIsCancel expects every other exit to
        // leave Cancelado() true.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            setCancelado(false);
            accept();
        });
        // Cancel goes straight to QDialog::reject; nothing here sets the flag for it.
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
};

} // namespace

class BorderlessDialogTest : public QObject {
    Q_OBJECT

private slots:
    void looksLikeADialogWithItsOwnCaption()
    {
        SampleDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        auto *caption = dialog.findChild<Widgets::CaptionBar *>(QStringLiteral("picCaption"));
        QVERIFY(caption);
        // The caption bar sits 2 pixels below the top and is 4 narrower than the dialog, so a
        // 300-wide dialog has a 296-wide caption.
        QCOMPARE(caption->geometry().top(), 2);
        QCOMPARE(caption->width(), dialog.width() - 4);

        // The caption bar shows the title on the active caption colour.
        const QImage image = caption->grab().toImage();
        // pixelColor is invalid for a point outside the image, so this shows the grab has a pixel
        // at its centre.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2).isValid(), true);
        // The pixel at x=1 differs from the window background, so the caption paints its own
        // colour.
        QVERIFY(image.pixelColor(1, image.height() / 2) != dialog.palette().color(QPalette::Window));
        QVERIFY(TestSupport::saveScreenshot(&dialog, QStringLiteral("platform-BorderlessDialog")));
    }

    void everyWayOutButOkIsCancel()
    {
        const QList<std::pair<const char *, std::function<void(SampleDialog &)>>> exits = {
            {"Escape", [](SampleDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }},
            {"window closed", [](SampleDialog &d) { d.close(); }},
            {"Cancel", [](SampleDialog &d) { QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton); }},
            {"OK", [](SampleDialog &d) { QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton); }},
        };
        for (const auto &[name, leave] : exits) {
            SampleDialog dialog;
            QCOMPARE(dialog.Cancelado(), false);
            // In C++17 a lambda cannot capture a structured binding, so `leave` is copied with an
            // init-capture; the action runs once the dialog is modal inside exec().
            whenModal<BorderlessDialog>(&dialog, [&dialog, leave = leave](BorderlessDialog *) { leave(dialog); });
            dialog.exec();
            QVERIFY2(!dialog.isVisible(), name);
            // Expected is true for every exit but "OK".
            QCOMPARE(dialog.Cancelado(), QLatin1String(name) != QLatin1String("OK"));
        }
    }

    void theCaptionBarDragsTheDialog()
    {
        SampleDialog dialog;
        dialog.move(100, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *caption = dialog.findChild<Widgets::CaptionBar *>(QStringLiteral("picCaption"));
        const QPoint start = dialog.pos();
        QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(10, 5));
        // The move is built by hand so the event carries LeftButton in its buttons state while
        // dragging.
        QMouseEvent move(QEvent::MouseMove, QPointF(50, 25), caption->mapToGlobal(QPointF(50, 25)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(caption, &move);
        QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(50, 25));
        // Press at (10,5) and release at (50,25), so the dialog should move by (40,20).
        QCOMPARE(dialog.pos(), start + QPoint(40, 20));
    }

    // A dialog opens centred over the window that opened it, whether it is that window's child
    // or has no owner and the window is active, and never past its screen's edge: the borderless
    // dialogs by themselves, the plain ones that ask for it.
    void opensCentredOverItsOpenerInsideTheScreen()
    {
        // The opener in the corner case has its centre at (-100,-100), so a centred 300x200 dialog
        // would run past the screen; fitsCentred is false and only containment is checked.
        const struct {
            const char *name;
            QRect opener;
            bool owned;
            bool fitsCentred;
            bool plain;
        } cases[] = {
            {"owned", QRect(40, 30, 600, 500), true, true, false},
            {"ownerless, over the active window", QRect(100, 60, 500, 420), false, true, false},
            {"opener at the screen's corner", QRect(-300, -250, 400, 300), true, false, false},
            {"plain, owned", QRect(140, 90, 560, 480), true, true, true},
            {"plain, ownerless", QRect(20, 20, 500, 400), false, true, true},
        };
        for (const auto &c : cases) {
            QWidget opener;
            opener.setGeometry(c.opener);
            opener.show();
            // The ownerless cases need an active window for the dialog to centre over.
            QApplication::setActiveWindow(&opener);
            QVERIFY(QTest::qWaitForWindowActive(&opener));
            std::unique_ptr<QDialog> dialog;
            if (c.plain) {
                dialog = std::make_unique<QDialog>();
                // A plain QDialog has to ask for centring with this call.
                Widgets::CentreWhenShown(dialog.get());
            } else {
                dialog = std::make_unique<SampleDialog>();
            }
            if (c.owned)
                dialog->setParent(&opener, dialog->windowFlags());
            dialog->resize(300, 200);
            QRect shown;
            whenModal<QDialog>(dialog.get(), [&](QDialog *d) {
                // The frame geometry is read while the dialog is shown, then reject() ends exec().
                shown = d->frameGeometry();
                d->reject();
            });
            dialog->exec();
            const QRect screen = opener.screen()->availableGeometry();
            QVERIFY2(screen.contains(shown), c.name);
            if (c.fitsCentred)
                QVERIFY2((shown.center() - opener.frameGeometry().center()).manhattanLength() <= 2, c.name);
        }
    }

    void skinColoursApplyOnlyWhenSet()
    {
        QWidget form;
        QLabel label(&form);
        const QPalette before = label.palette();
        // -1 leaves the palette and autoFillBackground untouched.
        Widgets::setBackColor(&label, -1);
        Widgets::setForeColor(&label, -1);
        QCOMPARE(label.palette(), before);
        QCOMPARE(label.autoFillBackground(), false);

        Widgets::setBackColor(&label, 0x0000FF); // red in the low byte
        // With red in the low byte, 0xFF0000 gives blue (0,0,255).
        Widgets::setForeColor(&label, 0xFF0000);
        QCOMPARE(label.palette().color(QPalette::Window), QColor(255, 0, 0));
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
        // The background colour needs autoFillBackground to be painted.
        QCOMPARE(label.autoFillBackground(), true);
    }

    void aTopmostWindowStaysShown()
    {
        QWidget window;
        window.show();
        // In Qt, changing a shown window's flags hides it, so the visibility check below shows the
        // window was shown again.
        Widgets::TopmostKeeper().SetTopMost(&window, true);
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(BorderlessDialogTest)
#include "BorderlessDialogTest.moc"
