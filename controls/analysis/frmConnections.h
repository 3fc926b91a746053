#pragma once

#include "platform/com/SlotGuard.h"

#include <QDialog>
#include <memory>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
class QTreeWidget;
QT_END_NAMESPACE

namespace Ilbrand {
class cSkin;
}

namespace Pindrel {

// The connection picker: the connections of a list file (by default "ConnectionsList.xml" of the
// job type's folder), from which the user takes one. It answers the connection string as the
// list stores it (enciphered) and never writes a list.
class frmConnections : public QDialog {
    Q_OBJECT

public:
    explicit frmConnections(QWidget *parent = nullptr);

    void setGSkin(const std::shared_ptr<Ilbrand::cSkin> &gSkin) { m_gSkin = gSkin; }
    void setLanguageId(const QString &languageId) { m_languageId = languageId; }
    void setGPathData(const QString &gPathData) { m_gPathData = gPathData; }

    // True until Ok is pressed.
    bool Cancelled() const { return m_cancelled; }
    // The chosen connection's stored string; "" until Ok is pressed.
    const QString &CnnStringSelected() const { return m_cnnStringSelected; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ChangeLanguage();
    void LoadList(const QString &path);
    void cmdOpenFile_Click();
    void cmdSelect_Click();
    void cmdCancelar_Click();
    // The trap of the window's handlers, reporting through reportError.
    Com::SlotGuard guard(const QString &label);
    // The box and the log entry of an error that the window reports itself.
    void reportError(Com::ComError error, const QString &label);

    std::shared_ptr<Ilbrand::cSkin> m_gSkin;
    QString m_languageId;
    QString m_gPathData;
    QString m_msgFileInvalid;
    bool m_cancelled = true;
    QString m_cnnStringSelected;
    bool m_firstActivation = true;
    QLabel *lblConnections;
    QTreeWidget *lstvConnections;
    QPushButton *cmdOpenFile;
    QPushButton *cmdSelect;
    QPushButton *cmdCancelar;
};

} // namespace Pindrel
