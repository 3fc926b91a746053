#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Halvane {

// One known server of the settings file (a "Server" element holding "Url" and "FunctionFile").
// It holds no data of its own: every read and change goes to the wrapped element.
class cSettingsServer {
public:
    // A new entry: a private "Server" element with empty "Url" and "FunctionFile" children.
    void Create();
    QString GetFunctionFileName() const;
    // The URL, which is the identity of an entry.
    QString GetServerId() const;
    Xml::Node GetServerXML() const { return m_server; }
    // Sets the URL as given and the function-file name derived from it.
    void SetServerId(const QString &url);
    void SetServerXML(const Xml::Node &element) { m_server = element; }

private:
    static QString MakeFunctionFileName(const QString &url);

    Xml::Node m_server;
};

} // namespace Halvane
