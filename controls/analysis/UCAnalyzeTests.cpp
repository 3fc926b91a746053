// The analysis control's connection-string editor and its connection and query tests.
#include "controls/analysis/PindrelModule.h"
#include "controls/analysis/UCAnalyze.h"
#include "controls/analysis/frmConnections.h"
#include "controls/analysis/frmQueryResult.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/dialog/DataLinks.h"
#include "platform/com/CaughtError.h"
#include "platform/com/Convert.h"
#include "platform/outside/Prompts.h"

#include <QCheckBox>
#include <QPlainTextEdit>

namespace Pindrel {

namespace {

const QString cr = QStringLiteral("\r");

} // namespace

void UCAnalyze::LoadCnnString()
{
    frmConnections picker(this);
    picker.setGSkin(m_contract.oSkin());
    picker.setLanguageId(sLanguageId);
    picker.setGPathData(m_contract.sPathData());
    picker.exec();
    if (picker.Cancelled())
        return;
    rtfCnnString->setPlainText(picker.CnnStringSelected());
    CheckCnnString->setChecked(!rtfCnnString->toPlainText().isEmpty());
}

void UCAnalyze::EditCnnString()
{
    try {
        QString text = Com::vbTrim(rtfCnnString->toPlainText());
        ADODB::DataLinks links;
        links.setHWnd(this);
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
    } catch (const std::exception &) {
        ShowError(Com::caughtError(), QStringLiteral(" frmJob.EditCnnString() "), QString(), true);
    }
}

void UCAnalyze::TestCnnString()
{
    const QString text = DecipherText(Com::vbTrim(rtfCnnString->toPlainText()));
    const QString title = QString::fromUtf16(LibraryTitle);
    try {
        auto connection = std::make_shared<ADODB::Connection>();
        connection->setCursorLocation(2);
        connection->setConnectionString(text);
        connection->Open(QString(), QString(), QString(), -1);
        connection->Close();
    } catch (const std::exception &) {
        const Com::ComError error = withoutConnectionString(Com::caughtError());
        Outside::Prompts::current().MsgBox(m_texts.MsgTestFailed + cr + QStringLiteral("Error: ")
                                               + QString::number(error.number()) + cr + QStringLiteral("Description: ")
                                               + error.description() + cr + QStringLiteral("Source: ") + error.source(),
                                           Outside::vbInformation, title);
        return;
    }
    Outside::Prompts::current().MsgBox(m_texts.MsgTestOk, Outside::vbInformation, title);
}

void UCAnalyze::TestQuery()
{
    try {
        const QString text = DecipherText(Com::vbTrim(rtfCnnString->toPlainText()));
        const QString query = Com::vbTrim(rtfQuery->toPlainText());
        auto connection = std::make_shared<ADODB::Connection>();
        try {
            connection->setConnectionString(text);
            connection->setCursorLocation(3);
            connection->Open(QString(), QString(), QString(), -1);
        } catch (const std::exception &) {
            const Com::ComError error = withoutConnectionString(Com::caughtError());
            Outside::Prompts::current().MsgBox(QStringLiteral("Error.") + cr + QStringLiteral("Number: ")
                                                   + QString::number(error.number()) + cr
                                                   + QStringLiteral("Description: ") + error.description() + cr
                                                   + QStringLiteral("Source: ") + error.source(),
                                               Outside::vbInformation, QString::fromUtf16(LibraryTitle));
            return;
        }
        auto recordset = std::make_shared<ADODB::Recordset>();
        recordset->setCursorLocation(3);
        recordset->setActiveConnection(connection);
        recordset->setProperty(QStringLiteral("Initial Fetch Size"), 25);
        recordset->Open(query, nullptr, -1, -1, 32);
        recordset->setActiveConnection(nullptr);
        connection.reset();
        frmQueryResult result(this);
        result.setRsResult(recordset);
        result.setGSkin(m_contract.oSkin());
        result.exec();
    } catch (const std::exception &) {
        ShowError(Com::caughtError(), QStringLiteral(" frmJob.TestQuery() "), QString(), true);
    }
}

} // namespace Pindrel
