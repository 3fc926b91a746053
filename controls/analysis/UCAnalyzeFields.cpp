// The analysis control's fields: fetching them from the query, placing them in the areas (drag
// and drop, keys), the field tree and the field detail.
#include "controls/analysis/PindrelModule.h"
#include "controls/analysis/UCAnalyze.h"
#include "platform/ado/Command.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Fields.h"
#include "platform/ado/Recordset.h"
#include "platform/com/SlotGuard.h"
#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/outside/Prompts.h"

#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace Pindrel {

namespace {

// The drag payload: the name of the grid the field comes from, nothing else.
const QString dragFormat = QStringLiteral("application/x-pindrel-field-grid");

// Root keys of the field tree, in order, with their areas and pictures.
struct TreeRoot {
    // Root key stored in the root node's UserRole data, so a root can be told from a field node by
    // its data as well as by its lack of a parent.
    const char16_t *key;
    // The area number that fields of this root carry as their type, the same numbers areaOf gives:
    // 4 page, 1 column, 2 row, 3 data.
    qint32 area;
    const char16_t *picture;
};
// The order here is the order of the tree's top-level items, and nameTreeAreas relies on it to
// give the page, column, row and data texts to items 0 to 3.
constexpr TreeRoot treeRoots[] = {
    {u"PAGINA", 4, u"PFIELDS"}, {u"COLUMNA", 1, u"CFIELDS"}, {u"FILA", 2, u"RFIELDS"}, {u"DATO", 3, u"DFIELDS"}};

// Builds the icon path from the key, e.g. u"PFIELDS" gives ":/pindrel/PFIELDS.svg".
QIcon picture(const char16_t *key)
{
    return QIcon(QStringLiteral(":/pindrel/") + QString::fromUtf16(key) + QStringLiteral(".svg"));
}

// Returns the lowest selected row, or -1 when nothing is selected; the grids allow single
// selection only, so in practice this is the one selected row.
int firstSelectedRow(const QTableWidget *grid)
{
    int first = -1;
    for (const QModelIndex &index : grid->selectionModel()->selectedRows())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

// An empty cell gives an empty string rather than a null item dereference.
QString cellText(const QTableWidget *grid, int row)
{
    const QTableWidgetItem *item = grid->item(row, 0);
    return item ? item->text() : QString();
}

// Always adds at the end of the grid, so a dropped field lands below the ones already in the
// target area.
void appendRow(QTableWidget *grid, const QString &text)
{
    const int row = grid->rowCount();
    grid->insertRow(row);
    grid->setItem(row, 0, new QTableWidgetItem(text));
}

} // namespace

// Maps a grid to the area number stored as a field's type; dtFields, or any other widget, gives 0,
// so dropping a field back on dtFields marks it unassigned.
qint32 UCAnalyze::areaOf(const QTableWidget *grid) const
{
    if (grid == dtFieldsPage)
        return 4;
    if (grid == dtFieldsColumns)
        return 1;
    if (grid == dtFieldsRows)
        return 2;
    if (grid == dtFieldsData)
        return 3;
    return 0;
}

// Resolves the grid name carried by a drag payload; a name that matches no field grid gives null,
// which DropField treats as "no source".
QTableWidget *UCAnalyze::gridNamed(const QString &name) const
{
    for (QTableWidget *grid : fieldGrids())
        if (grid->objectName() == name)
            return grid;
    return nullptr;
}

// Runs in two guarded steps: first the user's confirmation and the clearing of every field, then
// the query; the second runs only when the first finished with the user's "Yes".
void UCAnalyze::GetFields()
{
    const QString label = QStringLiteral(" frmJob.GetFields() ");
    bool cleared = false;
    guard(label)([&] {
        if (Outside::Prompts::current().MsgBox(m_texts.MsgGetFields, Outside::vbYesNo | Outside::vbQuestion,
                                               QString::fromUtf16(CaptionText))
            != Outside::vbYes)
            return;
        // Both tabs are hidden while the field list is empty; Distribution comes back at the end,
        // while Operations waits for UpdateOperationsTab to see rows, columns and data assigned.
        setTabShown(QStringLiteral("Distribution"), false);
        setTabShown(QStringLiteral("Operations"), false);
        m_oCube.oFields()->RemoveAllFields();
        for (QTableWidget *grid : fieldGrids())
            grid->setRowCount(0);
        cleared = true;
    });
    if (!cleared)
        return;

    // A query that does not run ends the operation in a box of its own, without the connection
    // string.
    const Com::SlotGuard fetch(label, [this](const Com::ComError &caught, const QString &) {
        // The error is stripped of the connection string before any of its parts reach the box.
        const Com::ComError error = withoutConnectionString(caught);
        const QString cr = QStringLiteral("\r");
        Outside::Prompts::current().MsgBox(QStringLiteral("Error: ") + QString::number(error.number()) + cr
                                               + QStringLiteral("Description: ") + error.description() + cr
                                               + QStringLiteral("Source: ") + error.source() + cr
                                               + m_texts.MsgOperationIsCancelled,
                                           Outside::vbCritical, QString::fromUtf16(LibraryTitle));
    });
    std::shared_ptr<ADODB::Recordset> recordset;
    const bool fetched = fetch([&] {
        auto connection = std::make_shared<ADODB::Connection>();
        // Set before Open, because the recordset is detached from its connection further down.
        connection->setCursorLocation(3);
        // The edit box may hold an enciphered string; it is trimmed and deciphered before Open.
        connection->Open(DecipherText(Com::vbTrim(rtfCnnString->toPlainText())), QString(), QString(), -1);
        ADODB::Command command;
        command.setActiveConnection(connection);
        command.setCommandText(m_oCube.GetQuery());
        recordset = command.Execute(-1);
        // Detaching leaves the recordset usable for reading its field list after the connection
        // object goes out of scope at the end of the lambda.
        recordset->setActiveConnection(nullptr);
    });
    if (!fetched)
        return;

    const ADODB::Fields &columns = recordset->Fields();
    // Every column of the result becomes a row in dtFields and an unassigned field of the cube
    // (type 0), with caption and footer caption both set to the column name and aggregation type
    // 1.
    for (qint32 index = 0; index < columns.Count(); ++index) {
        const QString name = columns.Item(index).Name();
        appendRow(dtFields, name);
        try {
            cField field;
            // Create is called before any setter, with the data path of the job's contract.
            field.Create(contract().sPathData());
            field.SetAgregationType(1);
            field.SetName(name);
            field.SetCaption(name);
            field.SetFooterCaption(name);
            field.SetFooterType(0);
            field.SetOrder(0);
            field.SetType(0);
            m_oCube.oFields()->AddField(field);
        } catch (const std::exception &) {
            // The row stays; a field that cannot be made is skipped.
        }
    }
    setTabShown(QStringLiteral("Distribution"), true);
}

// Moves the selected row of `source` to the end of `target` and sets the cube field's type to the
// target's area. A null source, or a drop on the grid the field came from, changes nothing, but
// the Operations tab is still re-checked.
void UCAnalyze::DropField(QTableWidget *target, QTableWidget *source)
{
    if (source && source != target) {
        const int row = firstSelectedRow(source);
        if (row >= 0) {
            const QString name = cellText(source, row);
            appendRow(target, name);
            source->removeRow(row);
            const std::shared_ptr<cField> field = m_oCube.oFields()->GetField(name);
            // The grid rows have already moved when this throws; the error reaches whatever guard
            // wraps the caller, such as the one in eventFilter.
            if (!field)
                throw Com::runtimeError(Com::ErrObjectNotSet, QString());
            field->SetType(areaOf(target));
            contract().FormModified();
        }
    }
    UpdateOperationsTab();
}

// The page area is optional: Operations is shown only when the rows, columns and data grids each
// hold at least one field.
void UCAnalyze::UpdateOperationsTab()
{
    setTabShown(QStringLiteral("Operations"),
                dtFieldsRows->rowCount() > 0 && dtFieldsColumns->rowCount() > 0 && dtFieldsData->rowCount() > 0);
}

// The Delete key's action: the field goes back to dtFields, so its type becomes 0.
void UCAnalyze::UnassignField(QTableWidget *grid)
{
    if (firstSelectedRow(grid) >= 0)
        DropField(dtFields, grid);
}

// The payload names only the source grid; the drop side finds the selected row there again.
// QDrag::exec blocks until the drop ends, so DropField has run when this returns.
void UCAnalyze::DragField(QTableWidget *grid)
{
    if (firstSelectedRow(grid) < 0)
        return;
    auto *payload = new QMimeData;
    payload->setData(dragFormat, grid->objectName().toUtf8());
    auto *drag = new QDrag(grid);
    drag->setMimeData(payload);
    drag->setPixmap(picture(u"FIELDS").pixmap(24, 24));
    drag->exec(Qt::MoveAction);
}

// Moves the selected row one place up or down. Example: with 3 rows and row 1 selected, moving
// down gives to = 2; removing row 1 and inserting at 2 puts the name last, and the selection
// follows it. At the top or bottom edge, `to` stays -1 and no row moves, yet the form is still
// marked modified.
void UCAnalyze::MoveFieldRow(QTableWidget *grid, bool pUp)
{
    const int row = firstSelectedRow(grid);
    if (row >= 0) {
        const QString text = cellText(grid, row);
        int to = -1;
        if (pUp && row > 0)
            to = row - 1;
        else if (!pUp && row < grid->rowCount() - 1)
            to = row + 1;
        if (to >= 0) {
            grid->removeRow(row);
            grid->insertRow(to);
            grid->setItem(to, 0, new QTableWidgetItem(text));
            grid->selectRow(to);
        }
        contract().FormModified();
    }
    grid->viewport()->update();
}

// Rebuilds the tree from scratch from the cube, which is why it runs on each visit to the
// Operations tab.
void UCAnalyze::FillTree()
{
    guard(QStringLiteral(" frmJob.FillTree() "))([&] {
        treeFields->clear();
        QHash<qint32, QTreeWidgetItem *> roots;
        for (const TreeRoot &root : treeRoots) {
            auto *node = new QTreeWidgetItem(treeFields);
            node->setData(0, Qt::UserRole, QString::fromUtf16(root.key));
            node->setIcon(0, picture(root.picture));
            QFont bold = node->font(0);
            bold.setBold(true);
            node->setFont(0, bold);
            node->setExpanded(true);
            roots.insert(root.area, node);
        }
        nameTreeAreas();
        // Fields of type 0, the unassigned ones in dtFields, find no root and are left out of the
        // tree.
        for (const std::shared_ptr<cField> &field : m_oCube.oFields()->GetFieldsAsCollection(true)) {
            QTreeWidgetItem *root = roots.value(field->GetType());
            if (!root)
                continue;
            auto *node = new QTreeWidgetItem(root, {field->GetName()});
            // Field nodes keep the field name in UserRole; treeFields_NodeClick and
            // cmdAssing_Click look the field up by it.
            node->setData(0, Qt::UserRole, field->GetName());
            node->setIcon(0, picture(u"FIELDS"));
        }
        // The first root is passed straight to the click handler, which hides the field detail;
        // the tree's current item is not changed.
        treeFields_NodeClick(treeFields->topLevelItem(0));
    });
}

void UCAnalyze::nameTreeAreas()
{
    const QString *texts[] = {&m_texts.ItemsPage, &m_texts.ItemsColumn, &m_texts.ItemsRow, &m_texts.ItemsData};
    // The `index < 4` bound keeps the lookup inside the four texts if the tree ever has more
    // top-level items.
    for (int index = 0; index < treeFields->topLevelItemCount() && index < 4; ++index)
        treeFields->topLevelItem(index)->setText(0, *texts[index]);
}

// A root node hides the detail frame. A field node shows it, filled from the cube field: non-data
// fields get the General sub-tab with the footer values, while data fields (type 3) get the Data
// sub-tab with the aggregation and blanked footer boxes.
void UCAnalyze::treeFields_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    if (!node->parent()) {
        fraFieldDetail->hide();
        return;
    }
    fraFieldDetail->show();
    // Clearing first means nothing from the previously shown field stays in a box the new field
    // does not fill.
    txtFieldCaption->clear();
    txtFooterCaption->clear();
    cmbFooterType->setCurrentIndex(-1);
    cmbAgregationType->setCurrentIndex(-1);
    const std::shared_ptr<cField> field = m_oCube.oFields()->GetField(node->data(0, Qt::UserRole).toString());
    if (!field)
        throw Com::runtimeError(Com::ErrObjectNotSet, QString());
    txtFieldCaption->setText(field->GetCaption());
    txtFooterCaption->setText(field->GetFooterCaption());
    // Combo indexes are the stored numbers, so the order of the items in cmbFooterType and
    // cmbAgregationType must match the codes the cube uses.
    cmbFooterType->setCurrentIndex(field->GetFooterType());
    if (field->GetType() != 3) {
        ssTabFieldDetail->setCurrentIndex(0);
        cmbAgregationType->setCurrentIndex(-1);
        return;
    }
    ssTabFieldDetail->setCurrentIndex(1);
    cmbAgregationType->setCurrentIndex(field->GetAgregationType());
    txtFooterCaption->clear();
    cmbFooterType->setCurrentIndex(-1);
}

// Writes every detail box back to the current tree node's field. An empty caption or footer
// caption falls back to the field name. For a data field the footer boxes were cleared, so its
// footer type becomes -1; for other fields the aggregation type becomes -1.
void UCAnalyze::cmdAssing_Click()
{
    const QTreeWidgetItem *node = treeFields->currentItem();
    const std::shared_ptr<cField> field =
        node ? m_oCube.oFields()->GetField(node->data(0, Qt::UserRole).toString()) : nullptr;
    if (!field)
        throw Com::runtimeError(Com::ErrObjectNotSet, QString());
    field->SetAgregationType(cmbAgregationType->currentIndex());
    const QString caption = Com::vbTrim(txtFieldCaption->text());
    field->SetCaption(caption.isEmpty() ? field->GetName() : caption);
    const QString footer = Com::vbTrim(txtFooterCaption->text());
    field->SetFooterCaption(footer.isEmpty() ? field->GetName() : footer);
    field->SetFooterType(cmbFooterType->currentIndex());
    contract().FormModified();
}

void UCAnalyze::ssTabDatos_Click(int index)
{
    if (index == tabIndex(QStringLiteral("Operations")))
        FillTree();
}

// Handles events for the five field grids, and for their viewports, which receive the mouse and
// drag events; other objects go to the default filter.
bool UCAnalyze::eventFilter(QObject *watched, QEvent *event)
{
    QTableWidget *grid = nullptr;
    for (QTableWidget *each : fieldGrids())
        if (watched == each || watched == each->viewport())
            grid = each;
    if (!grid)
        return QWidget::eventFilter(watched, event);
    // An error of the grid's own keys, drags and drops is reported, and the event ends there.
    bool handled = false;
    const bool clean = guard(QStringLiteral(" frmJob.") + grid->objectName() + QStringLiteral("() "))(
        [&] { handled = gridEvent(grid, event); });
    // An event that raised an error inside gridEvent is reported by the guard and then treated as
    // handled, so the grid does not process it too.
    return !clean || handled || QWidget::eventFilter(watched, event);
}

bool UCAnalyze::gridEvent(QTableWidget *grid, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The source list has no keys of its own: Delete, Home and End act only in the four area
        // grids.
        if (grid == dtFields)
            break;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete)
            UnassignField(grid);
        else if (key == Qt::Key_Home)
            MoveFieldRow(grid, true);
        else if (key == Qt::Key_End)
            MoveFieldRow(grid, false);
        else
            break;
        // Taking the key stops the grid's own handling of Home and End, which would otherwise move
        // its current cell as well.
        return true;
    }
    case QEvent::MouseMove:
        // A drag starts on any move with the left button down; DragField returns at once when no
        // row is selected.
        if (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton) {
            DragField(grid);
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (!drag->mimeData()->hasFormat(dragFormat))
            break;
        // Only payloads of this control's format are accepted, so other drags are refused by the
        // grids.
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->mimeData()->hasFormat(dragFormat))
            break;
        drop->acceptProposedAction();
        // A drop from a grid name that gridNamed cannot find passes null, which DropField ignores
        // apart from re-checking the Operations tab.
        DropField(grid, gridNamed(QString::fromUtf8(drop->mimeData()->data(dragFormat))));
        return true;
    }
    default:
        break;
    }
    return false;
}

} // namespace Pindrel
