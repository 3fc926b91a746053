#pragma once

#include <QString>
#include <QVariant>

namespace Dulverin {

// The synchronization service's COM server ("Nemmerlin.Engine") as the COM transport calls it:
// each member by the operation's name, arguments by reference to the transport's own copies
// (the list and fetch operations' last argument by value), the result a reply envelope.
// No such server ships with the suite; a caller registers one in the ProgID registry.
class SyncComServer {
public:
    virtual ~SyncComServer() = default;

    virtual QVariant JobAdd(QString &pUsrId, QString &pUsrPwd, qint32 &pJobId, QString &pJobType,
                            QString &pJobDescription, QVariant &pJobDefinition,
                            QString &pServerId) = 0;
    virtual QVariant JobDel(QString &pUsrId, QString &pUsrPwd, qint32 &pJobId) = 0;
    virtual QVariant CatalogDel(QString &pUsrId, QString &pUsrPwd, qint32 &pCatId) = 0;
    virtual QVariant JobGetAll(QString &pUsrId, QString &pUsrPwd, QVariant last) = 0;
    virtual QVariant CatalogGetAll(QString &pUsrId, QString &pUsrPwd, QVariant last) = 0;
    virtual QVariant JobGetOne(QString &pUsrId, QString &pUsrPwd, qint32 &pJobId, QVariant last) = 0;
    virtual QVariant CatalogGetOne(QString &pUsrId, QString &pUsrPwd, qint32 &pCatId,
                                   QVariant last) = 0;
    virtual QVariant JobUpdate(QString &pUsrId, QString &pUsrPwd, qint32 &pJobId, QString &pJobType,
                               QString &pJobDescription, QString &pJobDefinition,
                               QString &pServerId) = 0;
    virtual QVariant CatalogUpdate(QString &pUsrId, QString &pUsrPwd, qint32 &pCatId,
                                   QString &pCatType, QString &pCatDescription,
                                   QString &pCatDefinition, QString &pServerId) = 0;
    virtual QVariant CatalogGetNewCatId(QString &pUsrId, QString &pUsrPwd) = 0;
    virtual QVariant JobGetNewJobId(QString &pUsrId, QString &pUsrPwd) = 0;
    virtual QVariant Connect(QString &pUsrId, QString &pUsrPwd) = 0;
    virtual QVariant DisConnect(QString &pUsrId, QString &pUsrPwd) = 0;
    virtual QVariant OrganizationsGetAll(QString &pUsrId, QString &pUsrPwd) = 0;
    virtual QVariant CatalogAdd(QString &pUsrId, QString &pUsrPwd, qint32 &pCatId, QString &pCatType,
                                QString &pCatDescription, QVariant &pCatDefinition,
                                QString &pServerId) = 0;
};

} // namespace Dulverin
