#pragma once

#include <QObject>
#include <QString>

namespace Outside {

// The application's event relay: the documents, the options dialog and the publishing dialog
// report to the application object by calling these operations, and the application object
// receives them as signals of the same names. Each operation is the signal itself, so a call
// has run every receiver before it returns (receivers connect directly, on the one user-interface
// thread). Without a receiver a call does nothing. Receivers catch their own errors: nothing
// may be thrown back through a signal.
class ApplicationNotifier : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void ChangeLanguage(bool changed);
    void ChangeLanguageNow();
    void ChangeSkin(bool changed);
    void ChangeSkinNow();
    void ChangeStatusProfileWindow(bool pVisible);
    void DisconnectByError();
    void DocActivate(const QString &pDocKey);
    void DocChangeCaption(const QString &pOldCaption, const QString &pNewCaption);
    void DocDestroy(const QString &pDocKey);
    void OpenJob(const QString &pPathJob);
    void SyncJob();
};

} // namespace Outside
