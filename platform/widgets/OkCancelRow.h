#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace Widgets {

// A dialog's OK and Cancel buttons ("cmdOk", "cmdCancel") at the right end of a row. OK is the
// default button: Enter presses it, unless a button has the focus, which Enter then presses.
// Cancel rejects the dialog, as Escape does; the dialog connects OK to its own handler and puts
// the row into its layout.
struct OkCancelRow {
    QPushButton *ok;
    QPushButton *cancel;
    QHBoxLayout *row;
};

// The buttons are made in `parent` (the dialog or the area below its caption bar), with the
// built-in captions the dialog gives.
OkCancelRow okCancelRow(QDialog *dialog, QWidget *parent, const QString &okCaption, const QString &cancelCaption);

} // namespace Widgets
