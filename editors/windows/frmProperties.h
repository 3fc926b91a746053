#pragma once

#include "platform/widgets/BorderlessDialog.h"
#include "platform/xml/Dom.h"

#include <QString>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace Widgets {
class LongTextBox;
class LongTextLine;
}

namespace Olmeret {

class cProperties;

// The properties editor: author, category, comments, process server and one description per
// configured description language, one of them the default. It edits the model in place: the
// description at every change, the language merge when it is filled, the other boxes on OK.
// In catalog mode the process-server row is hidden. Escape and closing are Cancel.
class frmProperties : public Widgets::BorderlessDialog {
    Q_OBJECT
public:
    explicit frmProperties(QWidget *parent = nullptr);
    ~frmProperties() override;

    const std::shared_ptr<cProperties> &oProperties() const { return m_oProperties; }
    void setOProperties(std::shared_ptr<cProperties> properties) { m_oProperties = std::move(properties); }
    const Xml::Node &oLanguages() const { return m_oLanguages; }
    void setOLanguages(const Xml::Node &languages) { m_oLanguages = languages; }
    const QString &sPathPatterns() const { return m_sPathPatterns; }
    void setSPathPatterns(const QString &path) { m_sPathPatterns = path; }
    bool pCatalog() const { return m_pCatalog; }
    void setPCatalog(bool catalog) { m_pCatalog = catalog; }

    // Takes a copy of the configured languages and fills the dialog again.
    void UpdateDescriptionLanguages(const Xml::Node &languages);
    // Writes the boxes into the model: the description untrimmed, the rest trimmed.
    bool Validate();

    // Skin colours and the texts of the current language.
    void Form_Load();
    // The first fill from the model; later calls do nothing.
    void Form_Activate();

private:
    void ChangeSettings();
    void ChangeLanguage();
    void InitProperties();
    void FillLanguages();
    void MergeLanguages();
    void cmbDescriptionLanguages_Click();
    void rtfDescription_Change();
    void cmdSetAsDefault_Click();
    void cmdOk_Click();
    void SaveDescriptionData();
    // Puts the flag on the item of `id` alone.
    void markItem(const QString &id);

    std::shared_ptr<cProperties> m_oProperties;
    Xml::Node m_oLanguages;
    QString m_sPathPatterns;
    bool m_pCatalog = false;

    bool m_busy = true;
    bool m_activated = false;
    QString m_currentLanguage;

    QFrame *PanelProperties;
    QLabel *lblLanguage;
    QComboBox *cmbDescriptionLanguages;
    QToolButton *cmdSetAsDefault;
    QLabel *lblDescription;
    Widgets::LongTextBox *rtfDescription;
    QLabel *lblComments;
    Widgets::LongTextBox *rtfComments;
    QLabel *lblCategory;
    Widgets::LongTextLine *txtCategory;
    QLabel *lblAuthor;
    Widgets::LongTextLine *txtAuthor;
    QLabel *lblProcessServer;
    Widgets::LongTextLine *txtProcessServer;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
};

} // namespace Olmeret
