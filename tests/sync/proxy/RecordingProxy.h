/*
 * Gives the engine a fake Dulverin::Proxy, so tests can check which operation it chose and which
 * settings it pushed without any real transport. Every operation method overwrites operation and
 * arguments with its own name and parameters and returns reply, so only the latest call stays
 * visible. Each property setter stores the value in values, which the matching getter reads back,
 * and appends a "name=value" line to writes, so tests see the full order of writes, repeats
 * included. Nothing here checks or converts its input.
 */
#pragma once

#include "sync/proxy/Proxy.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

// A transport that records what the engine does with it: property writes in order ("name=value"),
// and each operation with its arguments. Reads give back what was written.
class RecordingProxy : public Dulverin::Proxy {
public:
    // Grows with every setter call and is never cleared here, so a test that wants to look at one
    // step alone must clear it first. Each line is the property name, "=", then QVariant::toString
    // of the value, so true is logged as name=true and 2.5 as name=2.5.
    QStringList writes;
    // Name of the most recent operation only; it stays empty until the first operation call.
    QString operation;
    // Parameters of the most recent operation in declaration order, each wrapped in a QVariant
    // that keeps its C++ type, so ids compare as int and the QVariant definitions of JobAdd and
    // CatalogAdd keep whatever type the caller passed.
    QVariantList arguments;
    // Every operation returns this unchanged; a test may assign another string before calling the
    // engine to script what the transport answers.
    QString reply = QStringLiteral("<FncReturn><ReturnValue>7</ReturnValue></FncReturn>");
    // Keyed by the getter's name; a property that was never set reads back as an invalid QVariant,
    // because QHash::value returns a default-constructed value.
    QHash<QString, QVariant> values;

    // Unlike JobUpdate, the definition arrives as a QVariant and is stored as given, not turned
    // into text.
    QString JobAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId, const QString &pJobType, const QString &pJobDescription, const QVariant &pJobDefinition, const QString &pServerId) override
    {
        operation = QStringLiteral("JobAdd");
        arguments = {pUsrId, pUsrPwd, pJobId, pJobType, pJobDescription, pJobDefinition, pServerId};
        return reply;
    }
    QString JobDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId) override
    {
        operation = QStringLiteral("JobDel");
        arguments = {pUsrId, pUsrPwd, pJobId};
        return reply;
    }
    QString CatalogDel(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId) override
    {
        operation = QStringLiteral("CatalogDel");
        arguments = {pUsrId, pUsrPwd, pCatId};
        return reply;
    }
    QString JobGetAll(const QString &pUsrId, const QString &pUsrPwd) override
    {
        operation = QStringLiteral("JobGetAll");
        arguments = {pUsrId, pUsrPwd};
        return reply;
    }
    QString CatalogGetAll(const QString &pUsrId, const QString &pUsrPwd) override
    {
        operation = QStringLiteral("CatalogGetAll");
        arguments = {pUsrId, pUsrPwd};
        return reply;
    }
    QString JobGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId) override
    {
        operation = QStringLiteral("JobGetOne");
        arguments = {pUsrId, pUsrPwd, pJobId};
        return reply;
    }
    QString CatalogGetOne(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId) override
    {
        operation = QStringLiteral("CatalogGetOne");
        arguments = {pUsrId, pUsrPwd, pCatId};
        return reply;
    }
    // The definition parameter is a QString here, so it is always recorded as a string variant.
    QString JobUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pJobId, const QString &pJobType, const QString &pJobDescription, const QString &pJobDefinition, const QString &pServerId) override
    {
        operation = QStringLiteral("JobUpdate");
        arguments = {pUsrId, pUsrPwd, pJobId, pJobType, pJobDescription, pJobDefinition, pServerId};
        return reply;
    }
    QString CatalogUpdate(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId, const QString &pCatType, const QString &pCatDescription, const QString &pCatDefinition, const QString &pServerId) override
    {
        operation = QStringLiteral("CatalogUpdate");
        arguments = {pUsrId, pUsrPwd, pCatId, pCatType, pCatDescription, pCatDefinition, pServerId};
        return reply;
    }
    QString CatalogGetNewCatId(const QString &pUsrId, const QString &pUsrPwd) override
    {
        operation = QStringLiteral("CatalogGetNewCatId");
        arguments = {pUsrId, pUsrPwd};
        return reply;
    }
    QString JobGetNewJobId(const QString &pUsrId, const QString &pUsrPwd) override
    {
        operation = QStringLiteral("JobGetNewJobId");
        arguments = {pUsrId, pUsrPwd};
        return reply;
    }
    // Connect and DisConnect record only the two credentials, so a second connect leaves no trace
    // beyond its own call.
    QString Connect(const QString &pUsrId, const QString &pUsrPwd) override
    {
        operation = QStringLiteral("Connect");
        arguments = {pUsrId, pUsrPwd};
        return reply;
    }
    QString DisConnect(const QString &pUsrId, const QString &pUsrPwd) override
    {
        operation = QStringLiteral("DisConnect");
        arguments = {pUsrId, pUsrPwd};
        return reply;
    }
    QString OrganizationsGetAll(const QString &pUsrId, const QString &pUsrPwd) override
    {
        operation = QStringLiteral("OrganizationsGetAll");
        arguments = {pUsrId, pUsrPwd};
        return reply;
    }
    QString CatalogAdd(const QString &pUsrId, const QString &pUsrPwd, qint32 pCatId, const QString &pCatType, const QString &pCatDescription, const QVariant &pCatDefinition, const QString &pServerId) override
    {
        operation = QStringLiteral("CatalogAdd");
        arguments = {pUsrId, pUsrPwd, pCatId, pCatType, pCatDescription, pCatDefinition, pServerId};
        return reply;
    }
    // Reads never add to writes, so writes shows only what was set.
    QVariant pubPxySOAPWsdlUrl() const override { return values.value(QStringLiteral("pubPxySOAPWsdlUrl")); }
    // The value is stored and then logged on every call, also when the same value is written
    // again.
    void setPubPxySOAPWsdlUrl(const QVariant &v) override
    {
        values.insert(QStringLiteral("pubPxySOAPWsdlUrl"), v);
        writes.append(QStringLiteral("pubPxySOAPWsdlUrl=") + v.toString());
    }
    QVariant pubPxySOAPServiceName() const override { return values.value(QStringLiteral("pubPxySOAPServiceName")); }
    void setPubPxySOAPServiceName(const QVariant &v) override
    {
        values.insert(QStringLiteral("pubPxySOAPServiceName"), v);
        writes.append(QStringLiteral("pubPxySOAPServiceName=") + v.toString());
    }
    QVariant pubPxySOAPClass() const override { return values.value(QStringLiteral("pubPxySOAPClass")); }
    void setPubPxySOAPClass(const QVariant &v) override
    {
        values.insert(QStringLiteral("pubPxySOAPClass"), v);
        writes.append(QStringLiteral("pubPxySOAPClass=") + v.toString());
    }
    QVariant pubPxyCOMServerId() const override { return values.value(QStringLiteral("pubPxyCOMServerId")); }
    void setPubPxyCOMServerId(const QVariant &v) override
    {
        values.insert(QStringLiteral("pubPxyCOMServerId"), v);
        writes.append(QStringLiteral("pubPxyCOMServerId=") + v.toString());
    }
    QVariant pubPxySOAPUseProxy() const override { return values.value(QStringLiteral("pubPxySOAPUseProxy")); }
    void setPubPxySOAPUseProxy(const QVariant &v) override
    {
        values.insert(QStringLiteral("pubPxySOAPUseProxy"), v);
        writes.append(QStringLiteral("pubPxySOAPUseProxy=") + v.toString());
    }
    QVariant pubPxySOAPUseSSL() const override { return values.value(QStringLiteral("pubPxySOAPUseSSL")); }
    void setPubPxySOAPUseSSL(const QVariant &v) override
    {
        values.insert(QStringLiteral("pubPxySOAPUseSSL"), v);
        writes.append(QStringLiteral("pubPxySOAPUseSSL=") + v.toString());
    }
    QVariant pubPxySOAPProxyServer() const override { return values.value(QStringLiteral("pubPxySOAPProxyServer")); }
    void setPubPxySOAPProxyServer(const QVariant &v) override
    {
        values.insert(QStringLiteral("pubPxySOAPProxyServer"), v);
        writes.append(QStringLiteral("pubPxySOAPProxyServer=") + v.toString());
    }
    // The port keeps whatever type the caller gave: an int 3128 reads back as an int, while its
    // write line is pubPxySOAPProxyPort=3128.
    QVariant pubPxySOAPProxyPort() const override { return values.value(QStringLiteral("pubPxySOAPProxyPort")); }
    void setPubPxySOAPProxyPort(const QVariant &v) override
    {
        values.insert(QStringLiteral("pubPxySOAPProxyPort"), v);
        writes.append(QStringLiteral("pubPxySOAPProxyPort=") + v.toString());
    }
    QVariant pubPxySOAPProxyUser() const override { return values.value(QStringLiteral("pubPxySOAPProxyUser")); }
    void setPubPxySOAPProxyUser(const QVariant &v) override
    {
        values.insert(QStringLiteral("pubPxySOAPProxyUser"), v);
        writes.append(QStringLiteral("pubPxySOAPProxyUser=") + v.toString());
    }
    // The password lands in writes as plain text, like every other value.
    QVariant pubPxySOAPProxyPassword() const override { return values.value(QStringLiteral("pubPxySOAPProxyPassword")); }
    void setPubPxySOAPProxyPassword(const QVariant &v) override
    {
        values.insert(QStringLiteral("pubPxySOAPProxyPassword"), v);
        writes.append(QStringLiteral("pubPxySOAPProxyPassword=") + v.toString());
    }
    // A double timeout such as 2.5 is logged as pubPxySOAPTimeOut=2.5, and an int 0 as
    // pubPxySOAPTimeOut=0.
    QVariant pubPxySOAPTimeOut() const override { return values.value(QStringLiteral("pubPxySOAPTimeOut")); }
    void setPubPxySOAPTimeOut(const QVariant &v) override
    {
        values.insert(QStringLiteral("pubPxySOAPTimeOut"), v);
        writes.append(QStringLiteral("pubPxySOAPTimeOut=") + v.toString());
    }
};
