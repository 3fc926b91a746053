#pragma once

#include "platform/commands/CommandTable.h"
#include "platform/widgets/BorderlessDialog.h"
#include "platform/xml/Dom.h"

#include <QString>
#include <functional>
#include <memory>

class QFrame;
class QPushButton;
class QTextEdit;

namespace Toolbar {
class ToolBar;
}
namespace Widgets {
class ToolBarView;
}

namespace Olmeret {

// The documentation editor: the multilingual rich-text description of a job or catalog, one
// language at a time, under its formatting tool bar. It edits `oNodos` in place; every change
// of the text is written into the shown language's Description at once.
class frmDocumentation : public Widgets::BorderlessDialog {
    Q_OBJECT
public:
    explicit frmDocumentation(QWidget *parent = nullptr);
    ~frmDocumentation() override;

    const Xml::Node &oLanguages() const { return m_oLanguages; }
    void setOLanguages(const Xml::Node &languages) { m_oLanguages = languages; }
    const Xml::Node &oNodos() const { return m_oNodos; }
    void setONodos(const Xml::Node &documentation) { m_oNodos = documentation; }
    const QString &myCaption() const { return m_myCaption; }
    void setMyCaption(const QString &caption) { m_myCaption = caption; }
    // Cancelado: see BorderlessDialog.

    void ChangeLanguage();
    void ChangeSettings();
    void ClearDefaultLanguage();
    void SetDescriptionInLanguage(const QString &pLang, const QString &pDescription);
    void SetLanguageAsDefault(const QString &pLang);

    // Shows the dialog modally over the documentation and the settings' languages; returns
    // Cancelado.
    static bool Show(Xml::Node &oNodos, const Xml::Node &oLanguages);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString GetDescriptionInLanguage(const QString &pLang) const;
    void FillLanguages();
    void MergeLanguages();
    void LoadLanguages();
    void SaveDescriptionData();
    void SetDefaultForDisplay();
    void UpdateToolStates();
    void FindText(const QString &Textfind);
    qint32 ShowColorDialog();

    void ToolbarDocumentation_ToolClick(const QString &id);
    void ToolbarDocumentation_ComboCloseUp(const QString &id);
    void ToolbarDocumentation_CtlClick(const QString &id);
    void ToolbarDocumentation_ToolKeyPress(const QString &id, int &keyCode);
    void txtDocumentation_Change();
    void txtDocumentation_SelChange();
    void cmdOk_Click();

    // The commands of the tools and of the boxes' close-ups, each tool's followed by
    // UpdateToolStates; a tool with a rule runs, and is enabled, only while it holds.
    void addCommands();
    void addTool(const QString &id, const std::function<void()> &work, Commands::CommandTable::Rule rule = {});

    void cut();
    void copy();
    void paste();
    void setSelectionColour(qint32 colour);
    static void limitFontBox(QWidget *bar);
    QString toolText(const QString &id) const;
    void setToolText(const QString &id, const QString &text);
    // Writes the shown text into the box: RTF, or the plain text of a description that is none.
    // A text too long to lay out is shown cut, as plain text, read-only; the stored one stays.
    void showText(const QString &description);

    Xml::Node m_oLanguages;
    Xml::Node m_oNodos;
    QString m_myCaption;
    bool bUpdatingTools = false;
    bool bLoading = false;
    bool m_textCut = false;
    QString MsgTextCut;
    QString sCurrentLanguage;
    QString sDisplayLanguage;

    std::shared_ptr<Toolbar::ToolBar> m_tools;
    Commands::CommandTable *m_commands;
    Commands::CommandTable *m_boxes;
    Widgets::ToolBarView *ToolbarDocumentation;
    QFrame *panelDoc;
    QTextEdit *txtDocumentation;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
};

} // namespace Olmeret
