#pragma once

#include "controls/analysis/cCube.h"
#include "controls/common/NodeExchangeControlBase.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
QT_END_NAMESPACE

namespace Toolbar {
class ToolBar;
}
namespace Widgets {
class LongTextBox;
class ToolBarView;
}

namespace Pindrel {

class ColorCombo;

// The analysis-cube job control ("Pindrel.UCAnalyze"): the designer's job window hosts it for
// jobs of type "ANALYZE", sub-type "BASIC", and drives it through the Engine contract. It edits
// the job's cube definition (cCube over FreeDefinition/Analyze): the connection string and query
// (tab "General"), the fields' areas (tab "Distribution"), their captions, footers and
// aggregations (tab "Operations"), and the cube's styles and colours (tab "ColorStyles").
class UCAnalyze : public Controls::NodeExchangeControlBase {
    Q_OBJECT

public:
    explicit UCAnalyze(QWidget *parent = nullptr);
    ~UCAnalyze() override;

    // The preview's skin colours: the skin's member of that name; a skin without it raises.
    qint32 GetSplitterBackColor(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const;
    qint32 GetTitleNetColorFont(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const;

    // The cube being edited (for the preview and for tests).
    const cCube &oCube() const { return m_oCube; }

private:
    // The language texts, empty until a language file gives them.
    struct Texts {
        QString ItemsPage, ItemsColumn, ItemsRow, ItemsData;
        QString MsgGetFields, MsgOperationIsCancelled, MsgTestFailed, MsgTestOk;
        QString MsgCnnString, MsgQuery, MsgMustSelectFields, MsgMustSelectRow, MsgMustSelectColumn,
            MsgMustSelectData;
    };

    // Building the form.
    void buildForm();
    QWidget *buildGeneralTab();
    QWidget *buildDistributionTab();
    QWidget *buildOperationsTab();
    QWidget *buildColorStylesTab();
    void buildToolBar();
    void connectHandlers();
    QList<QTableWidget *> fieldGrids() const;
    QList<ColorCombo *> colorCombos() const;
    QList<QComboBox *> styleCombos() const;
    int tabIndex(const QString &key) const;
    void setTabShown(const QString &key, bool shown);

    // The cube and the window's filling.
    Xml::Node modelXml() const override;
    void openModel(const Xml::Node &element) override;
    void createModel(const QString &pathData) override;
    void setModelProperties(const Xml::Node &properties) override;
    void fillWindow(qint32 jobFromFile) override;
    void propertiesChanged() override;
    void FillFromCube();
    // The private Validate (" frmJob.Validate() "): the form's checks, then orders, colours and
    // styles into the cube.
    bool ValidateOwn() override;
    void refuse(const QString &message, const QString &tabKey, QWidget *focus);
    // The private ChangeInterfaceLanguage (" frmJob.ChangeInterfaceLanguage() ").
    void ChangeLanguageNow(const QString &pLanguageId) override;
    void UpdateTestButtons();
    void RefreshTabs();
    // SetLanguagesList: the copy becomes the control's languages.
    void UpdateLanguagesOwn(const Xml::Node &pLanguages) override;

    void ChangeLanguage(const QString &pLanguageId) override;
    void ApplySkin() override;
    void FillStyleCombos();
    void setToolPictures() override;

    QString DecipherText(const QString &text) const;
    QString EncipherText(const QString &text) const;

    // Fields and areas.
    void GetFields();
    void FillTree();
    // The tree's four areas get the texts of the current language.
    void nameTreeAreas();
    void DropField(QTableWidget *target, QTableWidget *source);
    void UnassignField(QTableWidget *grid);
    void DragField(QTableWidget *grid);
    void MoveFieldRow(QTableWidget *grid, bool pUp);
    void UpdateOperationsTab();
    void treeFields_NodeClick(QTreeWidgetItem *node);
    void cmdAssing_Click();
    qint32 areaOf(const QTableWidget *grid) const;
    QTableWidget *gridNamed(const QString &name) const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The keys, drags and drops of a field grid; true for an event it took.
    bool gridEvent(QTableWidget *grid, QEvent *event);

    // The cube preview.
    void Preview();

    // Connection string and query tests.
    void LoadCnnString();
    void EditCnnString();
    void TestCnnString();
    void TestQuery();

    // Handlers.
    void rtfCnnString_Change();
    void rtfQuery_Change();
    void chkActive_Click();
    void ssTabDatos_Click(int index);
    // Reports an error that a handler caught: the log and, when `show`, a box; the connection
    // string never reaches either.
    void ShowError(const Com::ComError &error, const QString &label, const QString &title, bool show) const override;
    // The error with the connection string (plain or as the box shows it) blanked out.
    Com::ComError withoutConnectionString(Com::ComError error) const;

    Texts m_texts;
    cCube m_oCube;
    QString sLanguageId;

    std::shared_ptr<Toolbar::ToolBar> m_toolModel;
    Widgets::ToolBarView *m_toolView = nullptr;
    QToolBar *ssToolBarJob = nullptr;
    QTabWidget *ssTabDatos = nullptr;

    QGroupBox *fraDescription = nullptr;
    Widgets::LongTextBox *rtfDescription = nullptr;
    QGroupBox *fraQuery = nullptr;
    QLabel *lblCnnString = nullptr;
    QPlainTextEdit *rtfCnnString = nullptr;
    QCheckBox *CheckCnnString = nullptr;
    QPushButton *cmdLoadCnnString = nullptr;
    QPushButton *cmdEditCnnString = nullptr;
    QPushButton *cmdTestCnnString = nullptr;
    QLabel *lblQuery = nullptr;
    Widgets::LongTextBox *rtfQuery = nullptr;
    QPushButton *cmdTestQuery = nullptr;
    QPushButton *cmdGetFields = nullptr;
    QGroupBox *fraStatus = nullptr;
    QCheckBox *chkActive = nullptr;

    QSplitter *splitterFields = nullptr;
    QTableWidget *dtFields = nullptr;
    QTableWidget *dtFieldsPage = nullptr;
    QTableWidget *dtFieldsColumns = nullptr;
    QTableWidget *dtFieldsRows = nullptr;
    QTableWidget *dtFieldsData = nullptr;

    QGroupBox *fraTree = nullptr;
    QTreeWidget *treeFields = nullptr;
    QGroupBox *fraFieldDetail = nullptr;
    QTabWidget *ssTabFieldDetail = nullptr;
    QLabel *lblFieldCaption = nullptr;
    QLineEdit *txtFieldCaption = nullptr;
    QPushButton *cmdAssing = nullptr;
    QLabel *lblAgregationType = nullptr;
    QComboBox *cmbAgregationType = nullptr;
    QLabel *lblFooterCaption = nullptr;
    QLineEdit *txtFooterCaption = nullptr;
    QLabel *lblFooterType = nullptr;
    QComboBox *cmbFooterType = nullptr;

    QGroupBox *fraStyles = nullptr;
    QLabel *lblColumnStyle = nullptr;
    QComboBox *cmbColumnStyle = nullptr;
    QLabel *lblLineStyle = nullptr;
    QComboBox *cmbLineStyle = nullptr;
    QLabel *lblGridStyle = nullptr;
    QComboBox *cmbGridStyle = nullptr;
    QLabel *lblCursorStyle = nullptr;
    QComboBox *cmbCursorStyle = nullptr;
    QGroupBox *fraColors = nullptr;
    QLabel *lblForeground = nullptr;
    ColorCombo *cmbColorText = nullptr;
    QLabel *lblBackground = nullptr;
    ColorCombo *cmbColorBackground = nullptr;
    QLabel *lblColorGrid = nullptr;
    ColorCombo *cmbColorGrid = nullptr;
    QLabel *lblColorFieldForeground = nullptr;
    ColorCombo *cmbColorFieldText = nullptr;
    QLabel *lblFieldBackground = nullptr;
    ColorCombo *cmbColorFieldBackground = nullptr;
    QLabel *lblColorHeaderText = nullptr;
    ColorCombo *cmbColorHeaderText = nullptr;
    QLabel *lblColorHeaderBackground = nullptr;
    ColorCombo *cmbColorHeaderBackground = nullptr;
    QLabel *lblColorTotalText = nullptr;
    ColorCombo *cmbColorTotalText = nullptr;
    QLabel *lblColorTotalBackground = nullptr;
    ColorCombo *cmbColorTotalBackground = nullptr;
};

} // namespace Pindrel
