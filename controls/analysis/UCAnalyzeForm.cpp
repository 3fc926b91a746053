// The form of the analysis control: its widgets, their names, texts and tab order.
#include "controls/analysis/ColorCombo.h"
#include "controls/analysis/UCAnalyze.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/LongTextBox.h"
#include "platform/widgets/ToolBarView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Pindrel {

namespace {

// Every widget gets its object name this way; gridNamed resolves drag sources by it, and
// eventFilter builds its error label from a grid's name, so those names must stay unique.
template <class W>
W *named(W *widget, const char16_t *name)
{
    widget->setObjectName(QString::fromUtf16(name));
    return widget;
}

// Builds a named label with a UTF-8 default caption; the parent owns it, as Qt parents own their
// children.
QLabel *label(const char16_t *name, const char *caption, QWidget *parent)
{
    return named(new QLabel(QString::fromUtf8(caption), parent), name);
}

QPushButton *button(const char16_t *name, const char *caption, QWidget *parent)
{
    return named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

QGroupBox *frame(const char16_t *name, const char *caption, QWidget *parent)
{
    return named(new QGroupBox(QString::fromUtf8(caption), parent), name);
}

// Builds a field grid: one column, no rows, whole-row single selection and no editing. The cell
// text has to stay the field's name, since the cube is searched by it, and firstSelectedRow sees
// at most one row.
QTableWidget *grid(const char16_t *name, const char *heading, const QString &toolTip, QWidget *parent)
{
    auto *table = named(new QTableWidget(0, 1, parent), name);
    table->setHorizontalHeaderLabels({QString::fromUtf8(heading)});
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setToolTip(toolTip);
    return table;
}

} // namespace

// Builds the toolbar first, because ssToolBarJob must exist before it is added to the layout, and
// then the four pages in their fixed order.
void UCAnalyze::buildForm()
{
    setObjectName(QStringLiteral("UCAnalyze"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildToolBar();
    layout->addWidget(ssToolBarJob);

    ssTabDatos = named(new QTabWidget(this), u"ssTabDatos");
    // The initializers run in order, so the tabs are built and added as General, Distribution,
    // Operations, then colours and styles; each page's tabKey, not its caption, identifies it
    // later.
    const std::pair<QWidget *, const char *> tabs[] = {
        {buildGeneralTab(), "General"},
        {buildDistributionTab(), "Distribution"},
        {buildOperationsTab(), "Operations"},
        {buildColorStylesTab(), "Colors And Styles"},
    };
    for (const auto &[page, caption] : tabs)
        ssTabDatos->addTab(page, QString::fromUtf8(caption));
    // Stretch 1 gives the tab widget all spare height, while the toolbar keeps its own height.
    layout->addWidget(ssTabDatos, 1);
}

// Finds a page by the "tabKey" property its build method set, so captions can change freely; e.g.
// "ColorStyles" is found but the caption "Colors And Styles" gives -1, as does any key no page in
// the tab widget carries.
int UCAnalyze::tabIndex(const QString &key) const
{
    for (int index = 0; index < ssTabDatos->count(); ++index)
        if (ssTabDatos->widget(index)->property("tabKey").toString() == key)
            return index;
    return -1;
}

// Builds the tool model first and the view last, so the view sees every tool. The five listed
// tools are placed on the visible bar in order, and a null caption makes a separator.
void UCAnalyze::buildToolBar()
{
    m_toolModel = std::make_shared<Toolbar::ToolBar>();
    Toolbar::ToolCollection &tools = m_toolModel->Tools();
    const std::shared_ptr<Toolbar::Bar> bar = m_toolModel->AddBar(QStringLiteral("ssToolBarJob"));
    const std::pair<const char16_t *, const char *> shown[] = {
        {u"ID_GeneralProperties", "&General Properties"},
        {u"ID_ScheduleProperties", "&Schedule Properties"},
        {u"ID_Documentation", "&Documentation"},
        {u"ID_Separator", nullptr},
        {u"ID_Preview", "&Preview"},
    };
    for (const auto &[id, caption] : shown) {
        const Toolbar::ToolKind kind = caption ? Toolbar::ToolKind::Button : Toolbar::ToolKind::Separator;
        // tools.Add creates the tool in the model's collection and returns it, and the bar's own
        // list takes that same tool, so the bar shows tools the model owns.
        bar->Tools().Add(tools.Add(QString::fromUtf16(id), kind, caption ? QString::fromUtf8(caption) : QString()));
    }
    // Defined on no visible band.
    for (const char16_t *id : {u"ID_LabelDescription", u"ID_Description"})
        tools.Add(QString::fromUtf16(id), Toolbar::ToolKind::Button, QStringLiteral("Description"))->setVisible(false);
    m_toolView = new Widgets::ToolBarView(m_toolModel, this);
    // The name must match the one given to AddBar above, or the view has no bar to return.
    ssToolBarJob = m_toolView->bar(QStringLiteral("ssToolBarJob"));
    setToolBarLook(m_toolView, ssToolBarJob);
}

// Builds the General page: the read-only description, the connection string with its buttons and
// check mark, the query with its buttons, and the Active check.
QWidget *UCAnalyze::buildGeneralTab()
{
    auto *page = new QWidget;
    page->setProperty("tabKey", QStringLiteral("General"));
    page->setObjectName(QStringLiteral("tabGeneral"));
    auto *layout = new QVBoxLayout(page);

    fraDescription = frame(u"fraDescription", "Default Description", page);
    rtfDescription = named(new Widgets::LongTextBox(fraDescription), u"rtfDescription");
    rtfDescription->setReadOnly(true);
    rtfDescription->setMaximumHeight(60);
    (new QVBoxLayout(fraDescription))->addWidget(rtfDescription);

    fraQuery = frame(u"fraQuery", "Query Data", page);
    auto *query = new QGridLayout(fraQuery);
    lblCnnString = label(u"lblCnnString", "Connection String", fraQuery);
    rtfCnnString = named(new QPlainTextEdit(fraQuery), u"rtfCnnString");
    // With this set, Tab moves focus to the next widget instead of typing a tab character, which
    // keeps the tab order below usable.
    rtfCnnString->setTabChangesFocus(true);
    rtfCnnString->setMaximumHeight(60);
    CheckCnnString = named(new QCheckBox(fraQuery), u"CheckCnnString");
    // The user cannot toggle this box with mouse or keyboard; only code sets its state.
    CheckCnnString->setAttribute(Qt::WA_TransparentForMouseEvents);
    CheckCnnString->setFocusPolicy(Qt::NoFocus);
    cmdLoadCnnString = button(u"cmdLoadCnnString", "Load ...", fraQuery);
    cmdEditCnnString = button(u"cmdEditCnnString", "Edit ...", fraQuery);
    cmdTestCnnString = button(u"cmdTestCnnString", "Test", fraQuery);
    lblQuery = label(u"lblQuery", "Query", fraQuery);
    rtfQuery = named(new Widgets::LongTextBox(fraQuery), u"rtfQuery");
    rtfQuery->setTabChangesFocus(true);
    cmdTestQuery = button(u"cmdTestQuery", "Test", fraQuery);
    cmdGetFields = button(u"cmdGetFields", "Get Fields", fraQuery);
    lblCnnString->setBuddy(rtfCnnString);
    lblQuery->setBuddy(rtfQuery);

    auto *cnnButtons = new QVBoxLayout;
    cnnButtons->addWidget(cmdLoadCnnString);
    cnnButtons->addWidget(cmdEditCnnString);
    cnnButtons->addWidget(cmdTestCnnString);
    cnnButtons->addStretch();
    auto *queryButtons = new QVBoxLayout;
    queryButtons->addWidget(cmdTestQuery);
    queryButtons->addWidget(cmdGetFields);
    queryButtons->addStretch();
    auto *cnnCaption = new QHBoxLayout;
    cnnCaption->addWidget(lblCnnString);
    cnnCaption->addWidget(CheckCnnString);
    cnnCaption->addStretch();
    // Grid rows: 0 holds the caption and check, 1 the connection string and its buttons, 2 the
    // query label, 3 the query and its buttons; only row 3 stretches.
    query->addLayout(cnnCaption, 0, 0);
    query->addWidget(rtfCnnString, 1, 0);
    query->addLayout(cnnButtons, 1, 1);
    query->addWidget(lblQuery, 2, 0);
    query->addWidget(rtfQuery, 3, 0);
    query->addLayout(queryButtons, 3, 1);
    query->setRowStretch(3, 1);

    fraStatus = frame(u"fraStatus", "Cube Status", page);
    chkActive = named(new QCheckBox(QStringLiteral("Active"), fraStatus), u"chkActive");
    (new QVBoxLayout(fraStatus))->addWidget(chkActive);

    layout->addWidget(fraDescription);
    layout->addWidget(fraQuery, 1);
    layout->addWidget(fraStatus);

    // An explicit focus chain from the connection string through the buttons and query to
    // chkActive, independent of the order in which widgets were created.
    QWidget::setTabOrder(rtfCnnString, cmdLoadCnnString);
    QWidget::setTabOrder(cmdLoadCnnString, cmdEditCnnString);
    QWidget::setTabOrder(cmdEditCnnString, cmdTestCnnString);
    QWidget::setTabOrder(cmdTestCnnString, rtfQuery);
    QWidget::setTabOrder(rtfQuery, cmdTestQuery);
    QWidget::setTabOrder(cmdTestQuery, cmdGetFields);
    QWidget::setTabOrder(cmdGetFields, chkActive);
    return page;
}

// Builds the Distribution page: dtFields on the left of a horizontal splitter, and the four area
// grids stacked in a vertical splitter on the right.
QWidget *UCAnalyze::buildDistributionTab()
{
    auto *page = new QWidget;
    page->setProperty("tabKey", QStringLiteral("Distribution"));
    page->setObjectName(QStringLiteral("tabDistribution"));
    splitterFields = named(new QSplitter(Qt::Horizontal, page), u"splitterFields");
    // The move tip goes only on the area grids, because Home and End do nothing in dtFields.
    const QString moveTip = QStringLiteral("Move to up:  HOME Key - Move to down: END Key");
    dtFields = grid(u"dtFields", "Fields", QString(), splitterFields);
    auto *areas = new QSplitter(Qt::Vertical, splitterFields);
    // The inner splitter is not in fieldGrids, so the grid lookups and the event filter never see
    // it.
    areas->setObjectName(QStringLiteral("splitterAreas"));
    dtFieldsPage = grid(u"dtFieldsPage", "Page Fields", moveTip, areas);
    dtFieldsColumns = grid(u"dtFieldsColumns", "Columns Fields", moveTip, areas);
    dtFieldsRows = grid(u"dtFieldsRows", "Rows Fields", moveTip, areas);
    dtFieldsData = grid(u"dtFieldsData", "Data Fields", moveTip, areas);
    (new QVBoxLayout(page))->addWidget(splitterFields);
    QWidget *previous = dtFields;
    // The focus order runs from the source list through page, columns, rows and data.
    for (QTableWidget *next : {dtFieldsPage, dtFieldsColumns, dtFieldsRows, dtFieldsData}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    return page;
}

// Builds the Operations page: the field tree on the left, and the field detail on the right with
// twice the stretch.
QWidget *UCAnalyze::buildOperationsTab()
{
    auto *page = new QWidget;
    page->setProperty("tabKey", QStringLiteral("Operations"));
    page->setObjectName(QStringLiteral("tabOperations"));
    auto *layout = new QHBoxLayout(page);

    fraTree = frame(u"fraTree", "Fields Selected", page);
    treeFields = named(new QTreeWidget(fraTree), u"treeFields");
    treeFields->setHeaderHidden(true);
    (new QVBoxLayout(fraTree))->addWidget(treeFields);

    fraFieldDetail = frame(u"fraFieldDetail", "Field", page);
    auto *detail = new QGridLayout(fraFieldDetail);
    lblFieldCaption = label(u"lblFieldCaption", "Caption", fraFieldDetail);
    txtFieldCaption = named(new QLineEdit(fraFieldDetail), u"txtFieldCaption");
    cmdAssing = button(u"cmdAssing", "Assign", fraFieldDetail);
    lblFieldCaption->setBuddy(txtFieldCaption);
    ssTabFieldDetail = named(new QTabWidget(fraFieldDetail), u"ssTabFieldDetail");

    auto *general = new QWidget;
    auto *generalLayout = new QGridLayout(general);
    lblFooterCaption = label(u"lblFooterCaption", "Footer Caption", general);
    txtFooterCaption = named(new QLineEdit(general), u"txtFooterCaption");
    lblFooterType = label(u"lblFooterType", "Footer Type", general);
    cmbFooterType = named(new QComboBox(general), u"cmbFooterType");
    lblFooterCaption->setBuddy(txtFooterCaption);
    lblFooterType->setBuddy(cmbFooterType);
    generalLayout->addWidget(lblFooterCaption, 0, 0);
    generalLayout->addWidget(txtFooterCaption, 0, 1);
    generalLayout->addWidget(lblFooterType, 1, 0);
    generalLayout->addWidget(cmbFooterType, 1, 1);
    generalLayout->setRowStretch(2, 1);

    auto *data = new QWidget;
    auto *dataLayout = new QGridLayout(data);
    lblAgregationType = label(u"lblAgregationType", "Agregation Type", data);
    cmbAgregationType = named(new QComboBox(data), u"cmbAgregationType");
    lblAgregationType->setBuddy(cmbAgregationType);
    dataLayout->addWidget(lblAgregationType, 0, 0);
    dataLayout->addWidget(cmbAgregationType, 0, 1);
    dataLayout->setRowStretch(1, 1);

    // The order matters: treeFields_NodeClick picks index 0 for the footer page and index 1 for
    // the aggregation page.
    ssTabFieldDetail->addTab(general, QStringLiteral("General"));
    ssTabFieldDetail->addTab(data, QStringLiteral("Data"));
    detail->addWidget(lblFieldCaption, 0, 0);
    detail->addWidget(txtFieldCaption, 0, 1);
    detail->addWidget(cmdAssing, 0, 2);
    detail->addWidget(ssTabFieldDetail, 1, 0, 1, 3);
    // Hidden until a field node, rather than an area root, is clicked in the tree.
    fraFieldDetail->hide();

    layout->addWidget(fraTree, 1);
    layout->addWidget(fraFieldDetail, 2);
    QWidget::setTabOrder(treeFields, txtFieldCaption);
    QWidget::setTabOrder(txtFieldCaption, cmdAssing);
    QWidget::setTabOrder(cmdAssing, ssTabFieldDetail);
    QWidget::setTabOrder(ssTabFieldDetail, txtFooterCaption);
    QWidget::setTabOrder(txtFooterCaption, cmbFooterType);
    QWidget::setTabOrder(cmbFooterType, cmbAgregationType);
    return page;
}

// Builds the colours-and-styles page from two tables; each entry holds pointers to the member
// pointers, so the loops both create the widgets and store them in the members.
QWidget *UCAnalyze::buildColorStylesTab()
{
    auto *page = new QWidget;
    page->setProperty("tabKey", QStringLiteral("ColorStyles"));
    page->setObjectName(QStringLiteral("tabColorStyles"));
    auto *layout = new QHBoxLayout(page);

    fraStyles = frame(u"fraStyles", "Styles", page);
    auto *styles = new QGridLayout(fraStyles);
    const std::tuple<QLabel **, QComboBox **, const char16_t *, const char *, const char16_t *> styleRows[] = {
        {&lblColumnStyle, &cmbColumnStyle, u"lblColumnStyle", "Column", u"cmbColumnStyle"},
        {&lblLineStyle, &cmbLineStyle, u"lblLineStyle", "Line", u"cmbLineStyle"},
        {&lblGridStyle, &cmbGridStyle, u"lblGridStyle", "Grid", u"cmbGridStyle"},
        {&lblCursorStyle, &cmbCursorStyle, u"lblCursorStyle", "Cursor", u"cmbCursorStyle"},
    };
    int row = 0;
    QWidget *previous = nullptr;
    for (const auto &[lbl, cmb, lblName, caption, cmbName] : styleRows) {
        *lbl = label(lblName, caption, fraStyles);
        *cmb = named(new QComboBox(fraStyles), cmbName);
        (*lbl)->setBuddy(*cmb);
        styles->addWidget(*lbl, row, 0);
        styles->addWidget(*cmb, row, 1);
        // `previous` is null only for the first style combo, so the focus chain begins at
        // cmbColumnStyle.
        if (previous)
            QWidget::setTabOrder(previous, *cmb);
        previous = *cmb;
        ++row;
    }
    styles->setRowStretch(row, 1);

    fraColors = frame(u"fraColors", "Colors", page);
    auto *colors = new QGridLayout(fraColors);
    const std::tuple<QLabel **, ColorCombo **, const char16_t *, const char *, const char16_t *> colorRows[] = {
        {&lblForeground, &cmbColorText, u"lblForeground", "Text", u"cmbColorText"},
        {&lblBackground, &cmbColorBackground, u"lblBackground", "Background", u"cmbColorBackground"},
        {&lblColorGrid, &cmbColorGrid, u"lblColorGrid", "Grid", u"cmbColorGrid"},
        {&lblColorFieldForeground, &cmbColorFieldText, u"lblColorFieldForeground", "Field Text",
         u"cmbColorFieldText"},
        {&lblFieldBackground, &cmbColorFieldBackground, u"lblFieldBackground", "Field Background",
         u"cmbColorFieldBackground"},
        {&lblColorHeaderText, &cmbColorHeaderText, u"lblColorHeaderText", "Header Text", u"cmbColorHeaderText"},
        {&lblColorHeaderBackground, &cmbColorHeaderBackground, u"lblColorHeaderBackground", "Header Background",
         u"cmbColorHeaderBackground"},
        {&lblColorTotalText, &cmbColorTotalText, u"lblColorTotalText", "Total Text", u"cmbColorTotalText"},
        {&lblColorTotalBackground, &cmbColorTotalBackground, u"lblColorTotalBackground", "Total Background",
         u"cmbColorTotalBackground"},
    };
    // `previous` is not reset, so the colour combos carry on the focus chain from the last style
    // combo.
    row = 0;
    for (const auto &[lbl, cmb, lblName, caption, cmbName] : colorRows) {
        *lbl = label(lblName, caption, fraColors);
        *cmb = named(new ColorCombo(fraColors), cmbName);
        (*lbl)->setBuddy(*cmb);
        colors->addWidget(*lbl, row, 0);
        colors->addWidget(*cmb, row, 1);
        // `previous` is already set here because styleRows is not empty.
        QWidget::setTabOrder(previous, *cmb);
        previous = *cmb;
        ++row;
    }
    colors->setRowStretch(row, 1);

    layout->addWidget(fraStyles);
    layout->addWidget(fraColors);
    return page;
}

// The source list first, then the four areas; GetFields empties all of them, and the lookups by
// name or watched object search all of them. The list is valid only after buildForm has set the
// members.
QList<QTableWidget *> UCAnalyze::fieldGrids() const
{
    return {dtFields, dtFieldsPage, dtFieldsColumns, dtFieldsRows, dtFieldsData};
}

// The nine colour combos in the order of their rows on the page.
QList<ColorCombo *> UCAnalyze::colorCombos() const
{
    return {cmbColorText,       cmbColorBackground,       cmbColorGrid,
            cmbColorFieldText,  cmbColorFieldBackground,  cmbColorHeaderText,
            cmbColorHeaderBackground, cmbColorTotalText, cmbColorTotalBackground};
}

// The four style combos in the order of their rows on the page.
QList<QComboBox *> UCAnalyze::styleCombos() const
{
    return {cmbColumnStyle, cmbLineStyle, cmbGridStyle, cmbCursorStyle};
}

} // namespace Pindrel
