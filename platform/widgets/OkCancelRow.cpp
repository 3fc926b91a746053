/*
 * Builds a right-aligned OK and Cancel row for a dialog. Only Cancel is connected, to reject; OK
 * is left for the caller to connect.
 */
#include "platform/widgets/OkCancelRow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace Widgets {

OkCancelRow okCancelRow(QDialog *dialog, QWidget *parent, const QString &okCaption, const QString &cancelCaption)
{
    auto *ok = new QPushButton(okCaption, parent);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(cancelCaption, parent);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The layout is made without a parent, so it is owned by nobody until the caller adds it to a
    // layout.
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return {ok, cancel, row};
}

} // namespace Widgets
