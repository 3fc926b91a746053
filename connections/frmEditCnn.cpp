/*
 * Edits one connection's name, description and connection string in a dialog. On its first show it
 * fills the boxes from the public values and Mode. On Ok it validates the boxes, copies them back
 * into those values and sets Cancelled to false. Every cancel goes through reject, which leaves
 * Cancelled true. The connection string can be built or edited in the Data Link dialog, and errors
 * there or during validation are reported by two slot guards instead of leaving the Qt slots.
 */
#include "connections/frmEditCnn.h"

#include "connections/cConnections.h"
#include "platform/ado/dialog/DataLinks.h"
#include "platform/com/ComError.h"
#include "platform/com/Convert.h"
#include "platform/outside/ErrorReports.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/Placement.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Fenmirk {

using namespace Outside;

// The Ok guard reports in a box titled Connection; the builder's guard shows the error number,
// description and source on three lines, titled with the application name.
frmEditCnn::frmEditCnn(QWidget *parent)
    : QDialog(parent)
    , m_okGuard(QStringLiteral(" frmEditCnn.btnOk_Click() "), reportInBox(QStringLiteral("Connection")))
    , m_cnnGuard(QStringLiteral(" frmEditCnn.BuildCnnString() "),
                 [](const Com::ComError &error, const QString &) {
                     Prompts::current().MsgBox(QStringLiteral("%1\r\n%2\r\n%3")
                                                   .arg(QString::number(error.number()), error.description(), error.source()),
                                               vbOKOnly, QCoreApplication::applicationName());
                 })
    , txtName(new QLineEdit)
    , txtDescription(new QLineEdit)
    , txtCnnString(new QPlainTextEdit)
    , btnCnn(new QPushButton(QStringLiteral("&Edit Cnn...")))
    , btnOk(new QPushButton(QStringLiteral("&Ok")))
    , btnCancel(new QPushButton(QStringLiteral("&Cancel")))
{
    setObjectName(QStringLiteral("frmEditCnn"));
    Widgets::CentreWhenShown(this);
    setWindowTitle(QStringLiteral("Connection"));
    txtName->setObjectName(QStringLiteral("txtName"));
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtCnnString->setObjectName(QStringLiteral("txtCnnString"));
    txtCnnString->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus on instead of inserting a tab character.
    txtCnnString->setTabChangesFocus(true);
    btnCnn->setObjectName(QStringLiteral("btnCnn"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With no button taking the default role when it is focused, Enter clicks Ok even while Cancel
    // or Edit Cnn has the focus.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    btnCnn->setAutoDefault(false);
    btnOk->setDefault(true);
    // The filter below turns a plain Enter in the multi-line box into Ok.
    txtCnnString->installEventFilter(this);

    auto *frame = new QGroupBox;
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Name")), 0, 0);
    grid->addWidget(txtName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Description")), 1, 0);
    grid->addWidget(txtDescription, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Connection String")), 2, 0, Qt::AlignTop);
    grid->addWidget(txtCnnString, 2, 1);
    grid->addWidget(btnCnn, 3, 1, Qt::AlignLeft);

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(btnOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);
    resize(480, 300);

    connect(btnCnn, &QPushButton::clicked, this, &frmEditCnn::BuildCnnString);
    connect(btnOk, &QPushButton::clicked, this, &frmEditCnn::btnOk_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmEditCnn::reject);
}

void frmEditCnn::showEvent(QShowEvent *event)
{
    // m_loaded stops a later show from overwriting what the user has typed.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

bool frmEditCnn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtCnnString && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a bare Enter counts (a keypad Enter too); with Shift or Ctrl held, the key passes
        // on to the box.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            btnOk->click();
            // Returning true keeps the key from the box, so no line break is inserted.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmEditCnn::Form_Load()
{
    if (Mode == 1) {
        // In edit mode the name identifies the connection being replaced, so it is locked.
        txtName->setEnabled(false);
        txtName->setText(DatoName);
        txtDescription->setText(DatoDescription);
        txtCnnString->setPlainText(DatoCnnString);
    } else {
        txtName->clear();
        txtDescription->clear();
        txtCnnString->clear();
    }
}

bool frmEditCnn::ValidateData()
{
    const QString title = windowTitle();
    if (Com::vbTrim(txtName->text()).isEmpty()) {
        Prompts::current().MsgBox(QStringLiteral("Name cannot be empty"), vbInformation, title);
        return false;
    }
    // The check uses the trimmed, upper-cased form that btnOk_Click stores, because ExistName
    // compares case-sensitively; for example, " abc " is checked as "ABC". The check is skipped
    // when there is no list, and an error from ExistName is reported by the Ok guard.
    if (Mode == 0 && m_connections && m_connections->ExistName(Com::vbUCase(Com::vbTrim(txtName->text())))) {
        Prompts::current().MsgBox(QStringLiteral("Name is already exist"), vbInformation, title);
        return false;
    }
    if (Com::vbTrim(txtCnnString->toPlainText()).isEmpty()) {
        Prompts::current().MsgBox(QStringLiteral("Connection String cannot be empty"), vbInformation, title);
        return false;
    }
    return true;
}

void frmEditCnn::btnOk_Click()
{
    bool valid = false;
    // A raised error or a failed check leaves the dialog open with Cancelled unchanged.
    if (!m_okGuard([&] { valid = ValidateData(); }) || !valid)
        return;
    // The connection string and description are kept as typed; only the name is trimmed and
    // upper-cased.
    DatoCnnString = txtCnnString->toPlainText();
    DatoName = Com::vbUCase(Com::vbTrim(txtName->text()));
    DatoDescription = txtDescription->text();
    Cancelled = false;
    accept();
}

void frmEditCnn::reject()
{
    Cancelled = true;
    QDialog::reject();
}

void frmEditCnn::BuildCnnString()
{
    // A string that the Data Link dialog cannot take apart stays in the box as typed, to be
    // mended there.
    m_cnnGuard([&] {
        // The trimmed text decides the path: empty opens the prompt for a new connection, and
        // anything else is handed to the prompt for editing.
        QString text = Com::vbTrim(txtCnnString->toPlainText());
        ADODB::DataLinks links;
        links.setHWnd(this);
        if (!text.isEmpty()) {
            auto connection = std::make_shared<ADODB::Connection>();
            connection->setConnectionString(text);
            if (links.PromptEdit(connection))
                text = connection->ConnectionString();
        } else if (auto connection = links.PromptNew()) {
            text = connection->ConnectionString();
        }
        // The box is written back even when either prompt is cancelled, so surrounding blanks are
        // dropped in every case.
        txtCnnString->setPlainText(text);
    });
}

} // namespace Fenmirk
