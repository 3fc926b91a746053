/*
 * Holds the data-exchange XML passed between the designer and a job control in one Xml::Document.
 * Its DataExchange root has child elements for plain values: the job-from-file flag, the language,
 * paths, an executable name and an application id. A FreeDefinition element wraps the job itself.
 * Create builds the full skeleton, while the SetDataExchangeXML overloads replace the whole
 * document once its root and FreeDefinition pass checkExchange. The named setters and getters go
 * through setValue, value and number, which find elements by name with child. Most operations run
 * inside Com::trail with a label naming them, and failures are thrown as Com errors.
 */
#include "platform/jobcontrol/JobDataExchange.h"

#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"

#include <QStringList>

namespace JobControl {

namespace {

// The element names. Create lays them out in its own order, with FreeDefinition last.
const QString rootName = QStringLiteral("DataExchange");
const QString freeDefinitionName = QStringLiteral("FreeDefinition");
const QString jobFromFileName = QStringLiteral("JobFromFile");
const QString languageName = QStringLiteral("Language");
const QString pathDataName = QStringLiteral("PathData");
const QString pathApplicationName = QStringLiteral("PathApplication");
const QString pathFunctionsName = QStringLiteral("PathFunctions");
const QString functionsExeName = QStringLiteral("FunctionsExeName");
const QString functionsAppIdName = QStringLiteral("FunctionsAppId");

// The child element of that name, found by comparing names (never through a path built from data).
Xml::Node child(const Xml::Node &parent, const QString &name)
{
    // Only direct children are searched, and the first match wins. Text, CDATA and comment nodes
    // are skipped, and a null node comes back when no element matches.
    for (Xml::Node node = parent.firstChild(); node; node = node.nextSibling()) {
        if (node.nodeType() == Xml::NodeType::Element && node.nodeName() == name)
            return node;
    }
    return {};
}

// Empty text counts as blank, because the loop never runs.
bool isBlank(const QString &text)
{
    for (QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// An empty value is an empty element, as it reads back. Loading drops text that is only
// blanks, so such a value travels as a CDATA section.
void writeText(Xml::Node element, const QString &text)
{
    // Taking "x" gives plain text, "" leaves an empty element, and "  " goes on to the CDATA
    // branch.
    if (!text.isEmpty() && !isBlank(text)) {
        element.setText(text);
        return;
    }
    // Every earlier child is removed, including a CDATA section from an earlier write, so only the
    // new value remains.
    while (Xml::Node first = element.firstChild())
        element.removeChild(first);
    if (!text.isEmpty())
        element.appendChild(element.ownerDocument().createCDATASection(text));
}

// Only the root's name and the presence of FreeDefinition are required. A missing value element is
// added later by setValue.
void checkExchange(const Xml::Node &exchange)
{
    if (exchange.nodeName() != rootName) {
        throw Com::ComError(Com::ErrInvalidCall,
                            QStringLiteral("The data-exchange text has the root element \"%1\", not DataExchange.")
                                .arg(exchange.nodeName()));
    }
    if (child(exchange, freeDefinitionName).isNull()) {
        throw Com::ComError(Com::ErrInvalidCall,
                            QStringLiteral("The data-exchange text has no FreeDefinition element."));
    }
}

} // namespace

JobDataExchange::JobDataExchange()
{
    Create(QString());
}

// The document is put in place before the values are written, because setValue finds its elements
// through root(). JobFromFile and FunctionsAppId start at "0", and PathData takes the argument; an
// empty argument leaves it empty.
void JobDataExchange::Create(const QString &pPathDataExchange)
{
    Com::trail(u" JobDataExchange.Create() ", [&] {
        Xml::Document document;
        Xml::Node exchange = document.createElement(rootName);
        document.setDocumentElement(exchange);
        // This order is the order of the elements in the text, which puts FreeDefinition after
        // every value.
        for (const QString &name : {jobFromFileName, languageName, pathDataName, pathApplicationName,
                                    pathFunctionsName, functionsExeName, functionsAppIdName, freeDefinitionName})
            exchange.appendChild(document.createElement(name));
        m_document = document;
        setValue(jobFromFileName, QStringLiteral("0"));
        setValue(functionsAppIdName, QStringLiteral("0"));
        setValue(pathDataName, pPathDataExchange);
    });
}

void JobDataExchange::SetJobFromFile(qint32 pJobFromFile)
{
    Com::trail(u" JobDataExchange.SetJobFromFile() ",
               [&] { setValue(jobFromFileName, QString::number(pJobFromFile)); });
}

void JobDataExchange::SetLanguage(const QString &pLanguage)
{
    Com::trail(u" JobDataExchange.SetLanguage() ", [&] { setValue(languageName, pLanguage); });
}

void JobDataExchange::SetPathData(const QString &pPathData)
{
    Com::trail(u" JobDataExchange.SetPathData() ", [&] { setValue(pathDataName, pPathData); });
}

void JobDataExchange::SetPathApplication(const QString &pPathApplication)
{
    Com::trail(u" JobDataExchange.SetPathApplication() ",
               [&] { setValue(pathApplicationName, pPathApplication); });
}

void JobDataExchange::SetPathFunctions(const QString &pPathFunctions)
{
    Com::trail(u" JobDataExchange.SetPathFunctions() ", [&] { setValue(pathFunctionsName, pPathFunctions); });
}

void JobDataExchange::SetFunctionsExeName(const QString &pFunctionsExeName)
{
    Com::trail(u" JobDataExchange.SetFunctionsExeName() ",
               [&] { setValue(functionsExeName, pFunctionsExeName); });
}

void JobDataExchange::SetFunctionsAppId(qint32 pFunctionsAppId)
{
    Com::trail(u" JobDataExchange.SetFunctionsAppId() ",
               [&] { setValue(functionsAppIdName, QString::number(pFunctionsAppId)); });
}

void JobDataExchange::SetDataExchangeXML(const QString &pDataExchangeXML)
{
    Com::trail(u" JobDataExchange.SetDataExchangeXML() ", [&] {
        Xml::Document document;
        // On a parse failure the parser's code and its reason, prefixed with "DOM : ", are thrown.
        // The current document is kept, because m_document changes only after the checks pass.
        if (!document.loadXML(pDataExchangeXML)) {
            const Xml::ParseError &error = document.parseError();
            throw Com::ComError(error.errorCode, QStringLiteral("DOM : ") + error.reason);
        }
        checkExchange(document.documentElement());
        m_document = document;
    });
}

void JobDataExchange::SetDataExchangeXML(const Xml::Node &pDataExchange)
{
    Com::trail(u" JobDataExchange.SetDataExchangeXML() ", [&] {
        if (pDataExchange.isNull())
            throw Com::runtimeError(Com::ErrObjectNotSet, QString());
        checkExchange(pDataExchange);
        Xml::Document document = pDataExchange.ownerDocument();
        // A node that is already its document's root keeps that document. Any other node becomes
        // the root of a new document.
        if (document.documentElement() != pDataExchange) {
            document = Xml::Document();
            document.setDocumentElement(pDataExchange);
        }
        m_document = document;
    });
}

Xml::Node JobDataExchange::GetFreeDefinition() const
{
    return child(root(), freeDefinitionName);
}

QString JobDataExchange::GetPathData() const
{
    return value(pathDataName);
}

QString JobDataExchange::GetLanguage() const
{
    return value(languageName);
}

// Empty text reads as 0, and any other text goes through Com::cvLong inside the trail.
qint32 JobDataExchange::GetJobFromFile() const
{
    return Com::trail(u" JobDataExchange.GetJobFromFile() ", [&] { return number(jobFromFileName); });
}

void JobDataExchange::SetFreeDefinition(const Xml::Node &pFreeDefinition)
{
    // The new wrapper is appended first. Then the first FreeDefinition found is removed again and
    // again until the new one comes first. For example, [..., old, new] loses old, and new is left
    // as the only FreeDefinition, after the values.
    Com::trail(u" JobDataExchange.SetFreeDefinition() ", [&] {
        if (pFreeDefinition.isNull())
            throw Com::runtimeError(Com::ErrObjectNotSet, QString());
        // A null node, a non-element and a wrongly named element are all refused before the
        // document is touched.
        if (pFreeDefinition.nodeType() != Xml::NodeType::Element || pFreeDefinition.nodeName() != freeDefinitionName) {
            throw Com::ComError(Com::ErrInvalidCall,
                                QStringLiteral("The job must come wrapped in a FreeDefinition element, not in \"%1\".")
                                    .arg(pFreeDefinition.nodeName()));
        }
        Xml::Node exchange = root();
        exchange.appendChild(pFreeDefinition);
        for (Xml::Node old = child(exchange, freeDefinitionName); old != pFreeDefinition;
             old = child(exchange, freeDefinitionName))
            exchange.removeChild(old);
    });
}

Xml::Node JobDataExchange::GetDataExchangeXML() const
{
    return root();
}

QString JobDataExchange::TextWithJob(const Xml::Node &pJobDefinition) const
{
    // Builds the text with the job inside FreeDefinition without changing the held document. For
    // example, "...<FreeDefinition/></DataExchange>" becomes "...<FreeDefinition>" + job +
    // "</FreeDefinition></DataExchange>". A wrapper that already holds a job does not serialize as
    // the empty tag, so it is refused.
    return Com::trail(u" JobDataExchange.TextWithJob() ", [&] {
        if (pJobDefinition.isNull())
            throw Com::runtimeError(Com::ErrObjectNotSet, QString());
        // Values are escaped, so the empty wrapper's tag can only be the element itself.
        const QString empty = QStringLiteral("<FreeDefinition/>");
        const QString text = root().xml();
        // The last occurrence is taken.
        const qsizetype at = text.lastIndexOf(empty);
        if (at < 0)
            throw Com::ComError(Com::ErrInvalidCall, QStringLiteral("The data-exchange text has no empty FreeDefinition element."));
        // Put together once: the job's text may run to megabytes.
        const QString job = pJobDefinition.xml();
        const QString open = QStringLiteral("<FreeDefinition>");
        const QString close = QStringLiteral("</FreeDefinition>");
        const QStringView tail = QStringView(text).mid(at + empty.size());
        QString whole;
        // The reserved size is exactly the length of the finished text, so the appends never
        // reallocate.
        whole.reserve(at + open.size() + job.size() + close.size() + tail.size());
        whole.append(QStringView(text).left(at)).append(open).append(job).append(close).append(tail);
        return whole;
    });
}

void JobDataExchange::SetJobCopy(const Xml::Node &pJobDefinition)
{
    // Puts a deep copy of the job into the empty wrapper. importNode gives a copy owned by this
    // document, so the caller's node stays where it is.
    Com::trail(u" JobDataExchange.SetJobCopy() ", [&] {
        if (pJobDefinition.isNull())
            throw Com::runtimeError(Com::ErrObjectNotSet, QString());
        Xml::Node wrapper = GetFreeDefinition();
        // A wrapper that already has children is refused, so two jobs never share one wrapper.
        if (wrapper.hasChildNodes())
            throw Com::ComError(Com::ErrInvalidCall, QStringLiteral("The data-exchange's FreeDefinition is not empty."));
        wrapper.appendChild(wrapper.ownerDocument().importNode(pJobDefinition, true));
    });
}

QString JobDataExchange::GetPathApplication() const
{
    return value(pathApplicationName);
}

QString JobDataExchange::GetPathFunctions() const
{
    return value(pathFunctionsName);
}

QString JobDataExchange::GetFunctionsExeName() const
{
    return value(functionsExeName);
}

qint32 JobDataExchange::GetFunctionsAppId() const
{
    return Com::trail(u" JobDataExchange.GetFunctionsAppId() ", [&] { return number(functionsAppIdName); });
}

Xml::Node JobDataExchange::root() const
{
    return m_document.documentElement();
}

// A missing element reads as an empty string, the same as an empty one.
QString JobDataExchange::value(const QString &name) const
{
    const Xml::Node element = child(root(), name);
    return element.isNull() ? QString() : element.text();
}

// For example, "" gives 0 and "7" gives 7.
qint32 JobDataExchange::number(const QString &name) const
{
    const QString text = value(name);
    return text.isEmpty() ? 0 : Com::cvLong(text);
}

void JobDataExchange::setValue(const QString &name, const QString &value)
{
    Xml::Node exchange = root();
    // A loaded text may lack the element. It is then inserted just before FreeDefinition, or
    // appended when there is none.
    Xml::Node element = child(exchange, name);
    if (element.isNull()) {
        // A loaded text without it: the value joins the others, ahead of the job.
        element = m_document.createElement(name);
        const Xml::Node job = child(exchange, freeDefinitionName);
        if (job.isNull())
            exchange.appendChild(element);
        else
            exchange.insertBefore(element, job);
    }
    writeText(element, value);
}

} // namespace JobControl
