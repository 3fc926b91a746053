/*
 * Implements the properties model over one wrapped element, m_Node. The text accessors delegate to
 * ElementValues on fixed paths below it. The language members work on the Description/Languages
 * list through LanguageEntries. Create builds a new element from templates and only then replaces
 * m_Node, while SetPropertiesXML adopts the caller's node as it stands, so later setters change
 * that node. Each public member runs inside Com::trail with its own label.
 */
#include "editors/cProperties.h"

#include "editors/ElementValues.h"
#include "editors/Errors.h"
#include "editors/General.h"
#include "editors/LanguageEntries.h"
#include "platform/com/Trail.h"

namespace Olmeret {

namespace {

const QString authorPath = QStringLiteral("Author");
const QString categoryPath = QStringLiteral("Category");
const QString commentsPath = QStringLiteral("Comments");
const QString processServerPath = QStringLiteral("ProcessServer");
// The language list sits under Description, so replacing Description also replaces the list that
// languages() reads.
const QString languagesPath = QStringLiteral("Description/Languages");

constexpr qint32 elementNode = static_cast<qint32>(Xml::NodeType::Element);
constexpr qint32 cdataNode = static_cast<qint32>(Xml::NodeType::CData);

Xml::Node cdataSection(const QString &text)
{
    Xml::Node section = General::GetNewNode(cdataNode, QString());
    section.setText(text);
    return section;
}

} // namespace

// The definition's language list; nothing when it has none.
Xml::Node cProperties::languages() const
{
    // Because of required, every language member fails with 91 while no element is wrapped, even
    // where a missing list would otherwise give nothing.
    return required(m_Node).selectSingleNode(languagesPath);
}

void cProperties::ClearDefaultLanguage()
{
    // A definition without a language list clears nothing and does not fail.
    Com::trail(u" cProperties.ClearDefaultLanguage() ", [&] { LanguageEntries::clearDefaults(languages()); });
}

void cProperties::Create(const QString &pPathPatterns, const Xml::Node &pLanguages)
{
    Com::trail(u" cProperties.Create() ", [&] {
        // The template root is deep-copied and built up apart from m_Node, so a failure part way
        // through leaves the wrapped element unchanged.
        const Xml::Node definition =
            General::GetPattern(QStringLiteral("Properties"), pPathPatterns).cloneNode(true);
        Xml::Node list = ElementValues::need(definition, languagesPath);
        // Children that are not elements, such as whitespace text or comments, are skipped.
        for (const Xml::Node &language : required(pLanguages).childNodes()) {
            if (language.nodeType() != Xml::NodeType::Element)
                continue;
            const QString id = ElementValues::text(language, QStringLiteral("LanguageId"));
            // A Default that is no number fails with 13 here, before m_Node changes.
            const bool isDefault = ElementValues::number(language, QStringLiteral("Default")) == 1;
            // Each language loads its own template document, so every appended entry is a separate
            // node.
            const Xml::Node entry = General::GetPattern(QStringLiteral("Language"), pPathPatterns);
            ElementValues::need(entry, QStringLiteral("LanguageId")).appendChild(cdataSection(id));
            // Default is written as the element's own text, while the id and the description go
            // into new CDATA children.
            ElementValues::need(entry, QStringLiteral("Default"))
                .setText(isDefault ? QStringLiteral("1") : QStringLiteral("0"));
            ElementValues::need(entry, QStringLiteral("Description")).appendChild(cdataSection(QString()));
            list.appendChild(entry);
        }
        m_Node = definition.cloneNode(true);
    });
}

QString cProperties::GetAuthor() const
{
    return Com::trail(u" cProperties.GetAuthor() ", [&] { return ElementValues::text(m_Node, authorPath); });
}

QString cProperties::GetCategory() const
{
    return Com::trail(u" cProperties.GetCategory() ",
                      [&] { return ElementValues::text(m_Node, categoryPath); });
}

QString cProperties::GetComments() const
{
    return Com::trail(u" cProperties.GetComments() ",
                      [&] { return ElementValues::text(m_Node, commentsPath); });
}

QString cProperties::GetProcessServer() const
{
    return Com::trail(u" cProperties.GetProcessServer() ",
                      [&] { return ElementValues::text(m_Node, processServerPath); });
}

Xml::Node cProperties::GetDescription() const
{
    return Com::trail(u" cProperties.GetDescription() ",
                      [&] { return required(m_Node).selectSingleNode(QStringLiteral("Description")); });
}

QString cProperties::GetDescriptionInLanguage(const QString &pLanguage) const
{
    return Com::trail(u" cProperties.GetDescriptionInLanguage() ", [&] {
        const Xml::Node description =
            LanguageEntries::childOf(languages(), pLanguage, QStringLiteral("Description"));
        // A missing entry, or an entry without Description, gives an empty string instead of 91.
        return description.isNull() ? QString() : description.text();
    });
}

Xml::Node cProperties::GetPropertiesXML() const
{
    // The live element is returned, not a copy, so changes made through it change the model.
    return m_Node;
}

void cProperties::SetAuthor(const QString &pData)
{
    Com::trail(u" cProperties.SetAuthor() ", [&] { ElementValues::setText(m_Node, authorPath, pData); });
}

void cProperties::SetCategory(const QString &pData)
{
    Com::trail(u" cProperties.SetCategory() ", [&] { ElementValues::setText(m_Node, categoryPath, pData); });
}

void cProperties::SetComments(const QString &pData)
{
    Com::trail(u" cProperties.SetComments() ", [&] { ElementValues::setText(m_Node, commentsPath, pData); });
}

void cProperties::SetProcessServer(const QString &pData)
{
    Com::trail(u" cProperties.SetProcessServer() ",
               [&] { ElementValues::setText(m_Node, processServerPath, pData); });
}

void cProperties::SetDescription(const Xml::Node &pNode)
{
    Com::trail(u" cProperties.SetDescription() ", [&] {
        // Checked before the old one goes, so that a missing node loses nothing.
        const Xml::Node copy = required(pNode).cloneNode(true);
        Xml::Node definition = required(m_Node);
        // Only the first Description is removed, and the copy is appended after all the other
        // children.
        if (const Xml::Node old = definition.selectSingleNode(QStringLiteral("Description")))
            definition.removeChild(old);
        definition.appendChild(copy);
    });
}

void cProperties::SetDescriptionInLanguage(const QString &pLanguage, const QString &pDescription)
{
    Com::trail(u" cProperties.SetDescriptionInLanguage() ", [&] {
        const Xml::Node description =
            required(LanguageEntries::childOf(languages(), pLanguage, QStringLiteral("Description")));
        // The path "." selects the Description element itself, so its first child takes the text,
        // or a new CDATA section is added when it has none.
        ElementValues::setText(description, QStringLiteral("."), pDescription);
    });
}

void cProperties::SetLanguageAsDefault(const QString &pLanguage)
{
    Com::trail(u" cProperties.SetLanguageAsDefault() ",
               [&] { LanguageEntries::markDefault(languages(), pLanguage); });
}

void cProperties::SetPropertiesXML(const Xml::Node &pNode)
{
    Com::trail(u" cProperties.SetPropertiesXML() ", [&] {
        // m_Node is assigned before the check, so a null node is kept and the call then fails with
        // 91.
        m_Node = pNode;
        if (required(m_Node).selectSingleNode(processServerPath))
            return;
        Xml::Node processServer = General::GetNewNode(elementNode, processServerPath);
        processServer.appendChild(cdataSection(QString()));
        // A deep copy of the new element is appended, after any existing children.
        m_Node.appendChild(processServer.cloneNode(true));
    });
}

} // namespace Olmeret
