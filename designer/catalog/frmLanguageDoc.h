#pragma once

#include "platform/widgets/BorderlessDialog.h"
#include "platform/xml/Dom.h"

#include <QString>

class QFrame;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Halvane {

// The editor of the description languages: adds and deletes languages and marks the default one,
// all on `Languages`, a detached copy that the opener sets before showing the dialog and keeps
// afterwards unless the dialog was cancelled (Cancelado). The dialog itself writes no settings.
class frmLanguageDoc : public Widgets::BorderlessDialog {
    Q_OBJECT
public:
    explicit frmLanguageDoc(QWidget *parent = nullptr);

    const Xml::Node &Languages() const { return m_languages; }
    void setLanguages(const Xml::Node &languages) { m_languages = languages; }
    // Cancelado: see BorderlessDialog.

    void ChangeSettings();
    void ChangeLanguage();
    // True when a language of the tree has this identifier, letter case aside.
    bool ExistLanguage(const QString &id) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void FillTree();
    void AddLanguage();
    void DeleteLanguage();
    void SetAsDefault();
    void cmdOk_Click();
    QTreeWidgetItem *addNode(const QString &id);
    QTreeWidgetItem *nodeOf(const QString &key) const;
    void markDefault(QTreeWidgetItem *node, bool isDefault);
    // Runs a user action, reporting its error in a box titled with the application title.
    void act(const char *label, void (frmLanguageDoc::*action)());

    Xml::Node m_languages;
    QString mDefaultLanguage;
    QString msgDeleteLanguage;
    QString msgMustExistOneLanguage;
    QString msgNoDefaultLanguageSelected;
    QString msgPromptNewLanguage;
    bool m_loaded = false;

    QFrame *panelToolbar;
    QPushButton *cmdNew;
    QPushButton *cmdDelete;
    QPushButton *cmdSetAsDefault;
    QFrame *panelLanguage;
    QTreeWidget *TreeLanguages;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
};

} // namespace Halvane
