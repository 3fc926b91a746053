#include "platform/xml/Dom.h"

#include "platform/xml/NodeRef.h"
#include "platform/xml/Parser.h"
#include "platform/xml/Support.h"
#include "platform/xml/Tree.h"
#include "platform/xml/XsltLibrary.h"

#include <QStringDecoder>

namespace Xml {

namespace {

// A private copy of the stylesheet: libxslt takes the document over and changes it.
xmlDocPtr stylesheetCopy(xmlNodePtr sheet)
{
    if (sheet->type == XML_DOCUMENT_NODE)
        return xmlCopyDoc(reinterpret_cast<xmlDocPtr>(sheet), 1);
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlDocSetRootElement(doc, xmlDocCopyNode(sheet, doc, 1));
    return doc;
}

[[noreturn]] void raiseFailure(const detail::ErrorCapture &capture)
{
    const QString why = capture.log().trimmed();
    detail::raiseInvalid(QStringLiteral("The transformation failed: %1")
                             .arg(why.isEmpty() ? QStringLiteral("unknown error.") : why));
}

struct Transform {
    const detail::XsltLibrary &xslt;
    xsltStylesheetPtr style = nullptr;
    xmlDocPtr source = nullptr;
    xsltTransformContextPtr context = nullptr;
    xsltSecurityPrefsPtr prefs = nullptr;
    xmlDocPtr result = nullptr;
    xmlChar *output = nullptr;
    ~Transform()
    {
        xmlFree(output);
        xmlFreeDoc(result);
        xslt.freeTransformContext(context);
        xslt.freeSecurityPrefs(prefs);
        xmlFreeDoc(source);
        xslt.freeStylesheet(style);
    }
};

} // namespace

QString Node::transformNode(const Node &stylesheet) const
{
    const detail::NodeRef &self = detail::NodeRef::of(*this);
    const detail::NodeRef &sheet = detail::NodeRef::of(stylesheet);
    detail::ensureInitialised();
    detail::ErrorCapture capture;
    Transform run{detail::xslt()};
    xmlNodePtr sheetNode = sheet.node->type == XML_DOCUMENT_NODE
        ? sheet.node
        : sheet.node->type == XML_ELEMENT_NODE ? sheet.node : nullptr;
    if (!sheetNode)
        detail::raiseInvalid(QStringLiteral("The stylesheet must be a document or an element."));
    xmlDocPtr styleDoc = stylesheetCopy(sheetNode);
    run.style = run.xslt.parseStylesheetDoc(styleDoc);
    if (!run.style) {
        xmlFreeDoc(styleDoc);
        raiseFailure(capture);
    }
    // A copy of the source too: stripping whitespace would change the caller's tree.
    run.source = xmlCopyDoc(self.owner->doc, 1);
    run.context = run.xslt.newTransformContext(run.style, run.source);
    run.prefs = run.xslt.newSecurityPrefs();
    for (xsltSecurityOption option :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        run.xslt.setSecurityPrefs(run.prefs, option, run.xslt.securityForbid);
    run.xslt.setCtxtSecurityPrefs(run.prefs, run.context);
    run.result = run.xslt.applyStylesheetUser(run.style, run.source, nullptr, nullptr, nullptr, run.context);
    if (!run.result || run.context->state != XSLT_STATE_OK)
        raiseFailure(capture);
    int length = 0;
    if (run.xslt.saveResultToString(&run.output, &length, run.result, run.style) != 0)
        raiseFailure(capture);
    const QByteArray bytes(reinterpret_cast<const char *>(run.output), length);
    const char *encoding = reinterpret_cast<const char *>(run.style->encoding);
    if (encoding) {
        QStringDecoder decoder(encoding);
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

} // namespace Xml
