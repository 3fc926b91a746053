#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Gorstel {

// Reads and writes the connection settings held by a `Connection` element of the settings file:
// HTTP proxy server, port, user and password, the proxy and SSL switches and the time-out.
// Works on the very element it is given; a change reaches the file only when the caller hands
// the element to the settings' SetConnection. The proxy password is kept enciphered: this class
// stores and returns it unchanged. Every child must exist; none is ever created.
class cConnectionSettings {
public:
    Xml::Node GetConnectionXML() const;
    QString GetProxyServer() const;
    QString GetProxyPort() const;
    QString GetProxyUser() const;
    QString GetProxyPassword() const;
    // Number getters: a negative or non-numeric text reads as 0; a fraction is rounded half to even.
    qint32 GetProxyValue() const;
    qint32 GetSSLValue() const;
    qint32 GetTimeOut() const;
    void SetConnectionXML(const Xml::Node &pConnectionXML);
    void SetProxyValue(qint32 pValue);
    void SetProxyServer(const QString &pValue);
    void SetProxyUser(const QString &pValue);
    void SetProxyPort(const QString &pValue);
    void SetProxyPassword(const QString &pValue);
    void SetSSLValue(qint32 pValue);
    void SetTimeOut(qint32 pValue);

private:
    Xml::Node child(const QString &name) const;
    qint32 number(const QString &name) const;
    void setNumber(const QString &name, qint32 value);
    void setText(const QString &name, const QString &value);

    Xml::Node m_connection;
};

} // namespace Gorstel
