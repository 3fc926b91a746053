#pragma once

#include "platform/xml/Dom.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace Toolbar {
class ToolBar;
}

namespace Ilbrand {

class cSkin;

// Access to the suite's settings file "Ilbrand.xml" in the user's system folder (ProgID
// "Ilbrand.cSettings"). The object holds no state: every read loads the file anew and every
// change rewrites the whole file before it returns. Failures are raised as Com::ComError,
// each member's label appended to the source.
class cSettings {
public:
    Xml::Node GetConnection() const;
    void SetConnection(const Xml::Node &pConnection) const;
    void AddRecentUsedFile(const QString &pFile) const;
    void DeleteAllRecentUsed() const;
    // The recent files replaced by `files` in one write, as DeleteAllRecentUsed and an
    // AddRecentUsedFile for each would leave them.
    void SetRecentUsed(const QStringList &files) const;
    QStringList GetRecentUsed() const;
    QString GetPathDataExchange() const;
    qint32 GetFunctionsAppId() const;
    QString GetFunctionsExeName() const;
    QString GetPathFunctions() const;
    QString GetValidPath(const QString &pPath) const;
    Xml::Node GetPattern(const QString &pPatternName, const QString &pPatternPath = {}) const;
    QString GetPatternXML(const QString &pPatternName, const QString &pPatternPath = {},
                          bool pRoot = false) const;
    bool ExistLanguageInDisk(const QString &pLang, const QString &pPath) const;
    QString GetCurrentLanguage() const;
    QString GetJobDefinitionTemplateName() const;
    QString GetDocumentationDefaultLanguage() const;
    QString GetPathTemplates() const;
    QString GetPathLanguages() const;
    QString GetPathSkins() const;
    QString GetPathApplication() const;
    Xml::Node GetDispatchers() const;
    Xml::Node GetJobs() const;
    Xml::Node GetCatalogs() const;
    Xml::Node GetServers() const;
    Xml::Node GetLanguages() const;
    void SetServers(const Xml::Node &pServers) const;
    void SetLanguages(const Xml::Node &pLanguages) const;
    void SetPathSkins(const QString &pPath) const;
    void SetPathLanguages(const QString &pPath) const;
    void SetPathTemplates(const QString &pPath) const;
    // Sets pCurrent to the stored skin name (untrimmed) once the folder and name are read.
    QString GetSkinsAvailables(QString &pCurrent, const QString &Separator = QStringLiteral("|")) const;
    std::shared_ptr<cSkin> GetSkin() const;
    void SetCurrentSkin(const QString &pSkin) const;
    void SetCurrentLanguage(const QString &pLanguage) const;
    void ToolbarInit(const std::shared_ptr<Toolbar::ToolBar> &pToolbar) const;
    void ToolBarSaveSettings(const std::shared_ptr<Toolbar::ToolBar> &pToolbar) const;
    QString GetPathLastOpened() const;
    QString GetPathLastSaved() const;
    void SetLastOpened(const QString &pLastOpened) const;
    void SetLastSaved(const QString &pLastSaved) const;
    QString GetLanguagesInstalled(const QString &pSeparator = QStringLiteral("|")) const;
    // Writes the trimmed name back into pNodeName.
    Xml::Node GetNewNode(qint32 pTypeNode, QString &pNodeName) const;
    Xml::Node GetNewNode(qint32 pTypeNode, const QString &pNodeName = {}) const;

private:
    bool CheckLangInDisk(const QString &language, const QString &folder) const;
    QString GetCurrentSkin() const;
    QString GetCurrentSkinName() const;

    QString readValue(const QString &path) const;
    void writeValue(const QString &path, const QString &value) const;
    void replaceElement(const QString &path, const Xml::Node &element) const;
    Xml::Node loadListFile(const QString &pathElement) const;
};

} // namespace Ilbrand
