/*
 * Reads the service's FncReturn reply envelope. Text is first parsed into a document. Any error
 * recorded in the envelope is raised as a COM error built from its fields. Otherwise the
 * ReturnValue element is handed back, either as text or, when it wraps markup, as that markup's
 * XML. The two value readers run inside a trail that labels where a failure arose.
 */
#include "sync/proxy/xmlFncReturn.h"

#include "platform/com/Convert.h"
#include "platform/com/Trail.h"
#include "platform/xml/Dom.h"

namespace Dulverin::xmlFncReturn {

namespace {
const QString Library = QStringLiteral("Dulverin");
}

QString fncReturnGetReturnValueFromString(const QString &pText)
{
    return Com::trail(u" xmlFncReturn.fncReturnGetReturnValueFromString() ", [&] {
        Xml::Document doc;
        // Text that does not parse gives "" rather than an error.
        if (!doc.loadXML(pText))
            return QString();
        return fncReturnGetReturnValue(doc);
    });
}

QString fncReturnGetReturnValue(const Xml::Node &pDoc)
{
    return Com::trail(u" xmlFncReturn.fncReturnGetReturnValue() ", [&] {
        if (pDoc.isNull())
            return QString();
        // Errors are checked before the value is read, so an envelope carrying both raises and
        // returns nothing.
        fncReturnRaiseErrors(pDoc);
        const Xml::Node value = pDoc.selectSingleNode(QStringLiteral("/FncReturn/ReturnValue"));
        if (value.isNull())
            return QString();
        // The ReturnValue node is reparsed on its own so that its first child can be inspected as
        // a standalone document.
        Xml::Document reparsed;
        if (!reparsed.loadXML(value.xml()))
            return QString();
        const Xml::Node element = reparsed.documentElement();
        // With no children, or with a CDATA first child, the text content is returned. Otherwise
        // only the first child's XML comes back, so "<ReturnValue><Job/><Job/></ReturnValue>"
        // gives "<Job/>".
        if (!element.hasChildNodes())
            return value.text();
        const Xml::Node first = element.firstChild();
        if (first.nodeType() == Xml::NodeType::CData)
            return value.text();
        return first.xml();
    });
}

void fncReturnRaiseErrors(const Xml::Node &pDoc)
{
    if (pDoc.isNull())
        return;
    const Xml::Node errors = pDoc.selectSingleNode(QStringLiteral("/FncReturn/Errors"));
    if (errors.isNull())
        return;
    const Xml::NodeList children = errors.childNodes();
    // An Errors element without children counts as no error.
    if (children.length() == 0)
        return;
    // Only the first child is raised, and any later children are ignored.
    const Xml::Node error = children.item(0);
    // Every field must be present. A missing field, or a first child that is not an element,
    // raises object-not-set in place of the service's error.
    auto textOf = [&](const char *name) {
        const Xml::Node child = error.nodeType() == Xml::NodeType::Element
                                    ? error.selectSingleNode(QString::fromLatin1(name))
                                    : Xml::Node();
        if (child.isNull())
            throw Com::runtimeError(Com::ErrObjectNotSet, Library);
        return child.text();
    };
    // The description gets a second line carrying the last DLL error, and the source gets " --- "
    // appended.
    const QString description = textOf("Description") + QStringLiteral("\r\n")
                                + QStringLiteral(" Last Dll Error : ") + textOf("LastDllError");
    const QString helpContext = textOf("HelpContext");
    const QString helpFile = textOf("HelpFile");
    const QString number = textOf("Number");
    const QString source = textOf("Source") + QStringLiteral(" --- ");
    // Number and HelpContext are read with the COM long converter, so non-numeric text raises that
    // converter's error instead.
    throw Com::ComError(Com::cvLong(number, Library), description, source, helpFile,
                        Com::cvLong(helpContext, Library));
}

} // namespace Dulverin::xmlFncReturn
