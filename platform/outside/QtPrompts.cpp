/*
 * Shows the suite's message boxes and file and colour dialogs as modal Qt dialogs owned by the
 * active modal widget or window, each centred over its opener once shown. MsgBox turns the
 * run-time style number into Qt buttons, icon, default and escape button, and turns the clicked
 * button back into a MsgBoxResult. Filters in the run-time's pipe form are translated by qtFilter
 * for both file dialogs, and colours travel as BGR longs.
 */
#include "platform/outside/QtPrompts.h"

#include "platform/widgets/Placement.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

namespace Outside {

namespace {

QWidget *owner()
{
    // A modal dialog already open owns the new one, so the new one stacks above it rather than
    // behind.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// A box or dialog may take its size in its own show event; it is centred once that size is
// known.
template <class Dialog>
class Centred : public Dialog {
public:
    using Dialog::Dialog;

protected:
    void showEvent(QShowEvent *event) override
    {
        Dialog::showEvent(event);
        // Only a show that the program itself causes centres the dialog; a show coming from the
        // window system, such as a restore, leaves it where it is.
        if (!event->spontaneous())
            Widgets::CentreOverOpener(this);
    }
};

QString titleOr(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}


QList<MsgBoxResult> buttonsOf(qint32 style)
{
    // Group values 6 and 7 have no case and show OK alone.
    switch (style & 7) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

QMessageBox::StandardButton standardButton(MsgBoxResult result)
{
    switch (result) {
    case vbOK:
        return QMessageBox::Ok;
    case vbCancel:
        return QMessageBox::Cancel;
    case vbAbort:
        return QMessageBox::Abort;
    case vbRetry:
        return QMessageBox::Retry;
    case vbIgnore:
        return QMessageBox::Ignore;
    case vbYes:
        return QMessageBox::Yes;
    case vbNo:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(qint32 style)
{
    // Bits 16 to 64 hold the icon: 48 (vbExclamation) gives Warning, and a style with no icon bits
    // gives none.
    switch (style & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

qint32 QtPrompts::MsgBox(const QString &prompt, qint32 buttons, const QString &title)
{
    Centred<QMessageBox> box(iconOf(buttons), titleOr(title), prompt, QMessageBox::NoButton, owner());
    const QList<MsgBoxResult> results = buttonsOf(buttons);
    QList<QAbstractButton *> shown;
    for (MsgBoxResult result : results)
        shown.append(box.addButton(standardButton(result)));
    // Bits 8 and 9 number the default button, clamped to the last one shown: vbYesNo +
    // vbDefaultButton2 (260) gives 1, No; vbOKOnly + vbDefaultButton3 gives 0, OK.
    const qsizetype defaultIndex = qMin<qsizetype>((buttons >> 8) & 3, shown.size() - 1);
    box.setDefaultButton(qobject_cast<QPushButton *>(shown.at(defaultIndex)));
    if (results.contains(vbCancel)) {
        box.setEscapeButton(shown.at(results.indexOf(vbCancel)));
    } else if (results.size() > 1) {
        // Escape and the close button cancel a box without Cancel too (Qt would take No for them),
        // through a Cancel button no one sees.
        QAbstractButton *escape = box.addButton(QMessageBox::Cancel);
        escape->hide();
        box.setEscapeButton(escape);
    }
    box.exec();
    const qsizetype index = shown.indexOf(box.clickedButton());
    // The hidden Cancel, or a close with no button clicked, is not in `shown` and so gives
    // vbCancel.
    return index < 0 ? vbCancel : results.at(index);
}

QStringList QtPrompts::ShowOpen(const FileDialog &dialog)
{
    Centred<QFileDialog> files(owner(), titleOr(dialog.title), dialog.startPath(), qtFilter(dialog.filter));
    files.setFileMode(dialog.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // Rejecting the dialog, by Cancel, Escape or its close button, gives no files.
    if (files.exec() != QDialog::Accepted)
        return {};
    return files.selectedFiles();
}

QString QtPrompts::chooseSaveFile(const FileDialog &dialog)
{
    Centred<QFileDialog> files(owner(), titleOr(dialog.title), dialog.startPath(), qtFilter(dialog.filter));
    files.setAcceptMode(QFileDialog::AcceptSave);
    // The replace question is asked by Prompts::ShowSave, the same for every Prompts.
    files.setOption(QFileDialog::DontConfirmOverwrite);
    if (files.exec() != QDialog::Accepted)
        return {};
    // A rejected dialog gives "", which ShowSave takes as cancelled.
    return files.selectedFiles().value(0);
}

std::optional<qint32> QtPrompts::ShowColor(qint32 initial, const QString &title)
{
    // The BGR long is split byte by byte: 0x0000FF is pure red.
    Centred<QColorDialog> dialog(QColor(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF), owner());
    dialog.setWindowTitle(titleOr(title));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QColor color = dialog.selectedColor();
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QString QtPrompts::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    const auto spaced = [](QString patterns) { return patterns.replace(QLatin1Char(';'), QLatin1Char(' ')).simplified(); };
    // Parts go in name and pattern pairs; a trailing name without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = spaced(parts.at(i + 1));
        QString name = parts.at(i).trimmed();
        // A name that shows its patterns already ("Job Files (*.mjf)") does not get them twice.
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        // "Job Files (*.mjf)|*.mjf" compares "*.mjf" inside the parentheses with the patterns and
        // keeps "Job Files", so the result is "Job Files (*.mjf)".
        if (open >= 0 && name.endsWith(QLatin1Char(')')) && spaced(name.mid(open + 1, name.size() - open - 2)) == patterns)
            name = name.left(open).trimmed();
        // A name that is its patterns ("*.xml") is shown once.
        filters.append(spaced(name) == patterns ? patterns : QStringLiteral("%1 (%2)").arg(name, patterns));
    }
    // Qt separates filters with ";;", as in "Text files (*.txt *.log);;All (*.*)".
    return filters.join(QStringLiteral(";;"));
}

} // namespace Outside
