#pragma once

#include "controls/common/ControlContract.h"
#include "platform/jobcontrol/Engine.h"
#include "platform/jobcontrol/NodeExchange.h"

#include <QStringList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
QT_END_NAMESPACE

namespace Tests {

// A job control for tests of hosts, served as "Tests.RecordingControl" by a real plug-in. It
// does what a job control does through the common contract (identity "TEST", "RECORDING",
// "TEST"; a free definition <Recording><Text>…</Text></Recording>; texts of section "frmJob"
// from its folder; FormModified when the user edits txtText) and records every contract call in
// its property "calls" ("SetPathData(/jobs/test)", "InitControl", "SetData", "ShowData", …); it
// takes and gives the exchange as a DOM too (NodeExchange), recorded as SetData and GetData;
// its property "busyCalls" holds the calls made while the application showed an override cursor.
// Its property "validateResult" (true at first) is what Validate answers; a member named by its
// property "failOn" raises error 5 instead of running.
class RecordingControl : public QWidget, public JobControl::Engine, public JobControl::NodeExchange {
    Q_OBJECT
    Q_INTERFACES(JobControl::Engine JobControl::NodeExchange)
    Q_PROPERTY(QStringList calls READ calls)
    Q_PROPERTY(QStringList busyCalls MEMBER m_busyCalls)
    Q_PROPERTY(bool validateResult MEMBER m_validateResult)
    Q_PROPERTY(QString failOn MEMBER m_failOn)

public:
    explicit RecordingControl(QWidget *parent = nullptr);

    QStringList calls() const { return m_calls; }
    // Wider than a job window's first size, as a control with a long tool bar is, so that the
    // host's opening size shows.
    QSize sizeHint() const override { return {820, 420}; }

    void SetData(const QString &pData) override;
    QString GetData() override;
    void SetDataNode(const Xml::Node &pData) override;
    Xml::Node GetDataNode() override;
    bool Validate() override;
    QString Caption() override;
    void SetPathData(const QString &pData) override;
    void ShowData() override;
    void UpdateLanguages(const Xml::Node &pLanguages) override;
    void ChangeInterfaceLanguage(const QString &pLanguageId) override;
    void ChangeSettings(const std::shared_ptr<Ilbrand::cSkin> &pSkin) override;
    void InitControl(JobControl::FormEventNotifier *pNotifier, const Xml::Node &pLanguages,
                     const std::shared_ptr<Ilbrand::cSkin> &pSkin) override;

private:
    void record(const QString &member, const QString &argument = {});
    void ChangeLanguage(const QString &languageId);
    void ApplySkin();
    void FillDataToProcess();
    void TextEdited(const QString &text);

    Controls::ControlContract m_contract;
    Xml::Node m_model;
    QStringList m_calls;
    QStringList m_busyCalls;
    bool m_validateResult = true;
    QString m_failOn;
    QLabel *m_lblText;
    QLineEdit *m_txtText;
};

} // namespace Tests
