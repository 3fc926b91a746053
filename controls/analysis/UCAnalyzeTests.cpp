// The analysis control's connection-string editor and its connection and query tests.
#include "controls/analysis/PindrelModule.h"
#include "controls/analysis/UCAnalyze.h"
#include "controls/analysis/frmConnections.h"
#include "controls/analysis/frmQueryResult.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/dialog/DataLinks.h"
#include "platform/com/SlotGuard.h"
#include "platform/com/Convert.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/LongTextBox.h"

#include <QCheckBox>
#include <QPlainTextEdit>

namespace Pindrel {

namespace {

// Each line in the message boxes below is separated from the next by a carriage return.
const QString cr = QStringLiteral("\r");

} // namespace

void UCAnalyze::LoadCnnString()
{
    // The picker gets the skin, language and data path before it opens, so it shows with this
    // control's look and texts.
    frmConnections picker(this);
    picker.setGSkin(contract().oSkin());
    picker.setLanguageId(sLanguageId);
    picker.setGPathData(contract().sPathData());
    picker.exec();
    // On cancel, the text and the check box are left unchanged.
    if (picker.Cancelled())
        return;
    rtfCnnString->setPlainText(picker.CnnStringSelected());
    // The box is ticked only when the chosen string is not empty.
    CheckCnnString->setChecked(!rtfCnnString->toPlainText().isEmpty());
}

void UCAnalyze::EditCnnString()
{
    // The text box holds the string enciphered. It is deciphered before editing and enciphered
    // again on the way back.
    guard(QStringLiteral(" frmJob.EditCnnString() "))([&] {
        QString text = Com::vbTrim(rtfCnnString->toPlainText());
        ADODB::DataLinks links;
        links.setHWnd(this);
        // When a string is present, the data-links editor edits it. If the edit is refused, the
        // deciphered original is kept and stored again.
        if (!text.isEmpty()) {
            text = DecipherText(text);
            auto connection = std::make_shared<ADODB::Connection>();
            connection->setConnectionString(text);
            if (links.PromptEdit(connection))
                text = connection->ConnectionString();
        } else if (const std::shared_ptr<ADODB::Connection> connection = links.PromptNew()) {
            text = connection->ConnectionString();
        }
        rtfCnnString->setPlainText(EncipherText(text));
    });
}

void UCAnalyze::TestCnnString()
{
    const QString text = DecipherText(Com::vbTrim(rtfCnnString->toPlainText()));
    const QString title = QString::fromUtf16(LibraryTitle);
    // A connection that does not open is the test's answer, without the connection string.
    const Com::SlotGuard test(QStringLiteral(" frmJob.TestCnnString() "), [&](const Com::ComError &caught, const QString &) {
        const Com::ComError error = withoutConnectionString(caught);
        Outside::Prompts::current().MsgBox(m_texts.MsgTestFailed + cr + QStringLiteral("Error: ")
                                               + QString::number(error.number()) + cr + QStringLiteral("Description: ")
                                               + error.description() + cr + QStringLiteral("Source: ") + error.source(),
                                           Outside::vbInformation, title);
    });
    // test returns true only when the lambda finishes without an error. The connection is opened
    // and then closed at once.
    const bool opened = test([&] {
        auto connection = std::make_shared<ADODB::Connection>();
        connection->setCursorLocation(2);
        connection->setConnectionString(text);
        connection->Open(QString(), QString(), QString(), -1);
        connection->Close();
    });
    // The success box appears only when the open succeeded; a failure was already reported by the
    // guard.
    if (opened)
        Outside::Prompts::current().MsgBox(m_texts.MsgTestOk, Outside::vbInformation, title);
}

void UCAnalyze::TestQuery()
{
    // Two guards are used. open reports only failures to connect, and the outer guard covers
    // everything else, including the query itself.
    const QString label = QStringLiteral(" frmJob.TestQuery() ");
    // A connection that does not open is shown in a box of its own, without the connection string.
    const Com::SlotGuard open(label, [this](const Com::ComError &caught, const QString &) {
        const Com::ComError error = withoutConnectionString(caught);
        Outside::Prompts::current().MsgBox(QStringLiteral("Error.") + cr + QStringLiteral("Number: ")
                                               + QString::number(error.number()) + cr + QStringLiteral("Description: ")
                                               + error.description() + cr + QStringLiteral("Source: ") + error.source(),
                                           Outside::vbInformation, QString::fromUtf16(LibraryTitle));
    });
    guard(label)([&] {
        const QString text = DecipherText(Com::vbTrim(rtfCnnString->toPlainText()));
        const QString query = Com::vbTrim(rtfQuery->text());
        auto connection = std::make_shared<ADODB::Connection>();
        const bool opened = open([&] {
            connection->setConnectionString(text);
            connection->setCursorLocation(3);
            connection->Open(QString(), QString(), QString(), -1);
        });
        // The failure has already been shown, so the query is not run.
        if (!opened)
            return;
        auto recordset = std::make_shared<ADODB::Recordset>();
        recordset->setCursorLocation(3);
        recordset->setActiveConnection(connection);
        // The recordset fetches its first 25 rows up front.
        recordset->setProperty(QStringLiteral("Initial Fetch Size"), 25);
        recordset->Open(query, nullptr, -1, -1, 32);
        // The recordset is detached and the connection released before the dialog opens. The
        // result window then holds only the recordset.
        recordset->setActiveConnection(nullptr);
        connection.reset();
        frmQueryResult result(this);
        result.setRsResult(recordset);
        result.setGSkin(contract().oSkin());
        result.exec();
    });
}

} // namespace Pindrel
