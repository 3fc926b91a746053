// The catalog window's jobs pane: the grid of the catalog's job references and its commands.
#include "designer/catalog/CatalogKeys.h"
#include "designer/catalog/CatalogToolbar.h"
#include "designer/catalog/JobPathDelegate.h"
#include "designer/catalog/frmCatalog.h"
#include "designer/shell/AppTitle.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/Pictures.h"
#include "model/cJobCatalog.h"
#include "model/cJobsCatalog.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileProbe.h"
#include "platform/outside/Prompts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

namespace Halvane {

using namespace CatalogKeys;

namespace {

const QString JobFilter = QStringLiteral("MORVEX Job Files (*.mjf)|*.mjf");
// The grid's columns are 0 for the status icon, 1 for the listed description, IdColumn for the
// reference's id as text and PathColumn for its path. selectedJobIds, RemoveJobs, UpdateJobPath
// and dtJobs_LfDblClick read these cells back by these numbers.
constexpr int IdColumn = 2;
constexpr int PathColumn = 3;
// What a drag of job rows carries: the name of the grid it comes from.
const QString JobsMimeType = QStringLiteral("application/x-halvane-catalog-jobs");

} // namespace

// The delegate serves the path column, and its ClickCellButton runs UpdateJobPath for that row
// under the guard. The filter goes on both the grid, which receives keys and context-menu events,
// and its viewport, which receives the mouse events that jobsEvent reads.
void frmCatalog::connectJobs()
{
    auto *paths = new JobPathDelegate(dtJobs);
    dtJobs->setItemDelegateForColumn(PathColumn, paths);
    connect(paths, &JobPathDelegate::ClickCellButton, this, [this](int row) {
        General::guard(QStringLiteral(" frmCatalog.dtJobs_ClickCellButton() "), true)([&] { UpdateJobPath(row); });
    });
    connect(dtJobs, &QTableWidget::itemSelectionChanged, this, [this] { dtJobs_RowSel(); });
    connect(dtJobs, &QTableWidget::cellDoubleClicked, this, [this](int row) { dtJobs_LfDblClick(row); });
    dtJobs->installEventFilter(this);
    dtJobs->viewport()->installEventFilter(this);
}

// Only Delete and the keyboard's context-menu request are consumed. Mouse events are watched and
// passed on (false), so the grid still selects rows and handles clicks itself.
bool frmCatalog::jobsEvent(QObject *watched, QEvent *event)
{
    if (watched == dtJobs && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (keyCode(*key) == KeyDelete) {
            dtJobs_KeyDown(KeyDelete, shiftState(key->modifiers()));
            return true;
        }
    } else if (watched == dtJobs->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The press point is kept so that a move can tell a drag from a click: with the left
        // button held, a move of at least the platform's start-drag distance from it starts
        // dtJobs_MouseMove.
        m_dragStart = static_cast<QMouseEvent *>(event)->position().toPoint();
    } else if (watched == dtJobs->viewport() && event->type() == QEvent::MouseMove) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if ((mouse->buttons() & Qt::LeftButton)
            && (mouse->position().toPoint() - m_dragStart).manhattanLength() >= QApplication::startDragDistance())
            dtJobs_MouseMove();
    } else if (watched == dtJobs->viewport() && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            dtJobs_MouseUp(RightButton);
    } else if (watched == dtJobs && event->type() == QEvent::ContextMenu
               && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        // The context-menu key shows the same pop-up as a right click, and it is consumed so that
        // the grid shows no menu of its own.
        showPopUp(CatalogToolbar::JobsMenu);
        return true;
    }
    return false;
}

bool frmCatalog::carriesJobs(const QMimeData *data)
{
    // A null payload, or any other bytes under the type, is refused; only the exact bytes written
    // by dtJobs_MouseMove count.
    return data && data->data(JobsMimeType) == QByteArrayLiteral("dtJobs");
}

void frmCatalog::dtJobs_MouseMove()
{
    General::guard(QStringLiteral(" frmCatalog.dtJobs_MouseMove() "), true)([&] {
        // No drag starts without a selection, or while the current cell is in the path column or
        // beyond it.
        if (dtJobs->selectedItems().isEmpty() || dtJobs->currentColumn() >= PathColumn)
            return;
        auto *drag = new QDrag(dtJobs);
        auto *data = new QMimeData;
        // The drag names its source only; the drop reads the grid's selection itself.
        data->setData(JobsMimeType, QByteArrayLiteral("dtJobs"));
        drag->setMimeData(data);
        drag->setPixmap(Pictures::picture(QStringLiteral("DRAG")).pixmap(24, 24));
        drag->setDragCursor(Pictures::picture(QStringLiteral("DROP")).pixmap(24, 24), Qt::CopyAction);
        // exec runs the drag to its end before returning; a drop on the menu tree reads the grid's
        // selection during it, through selectedJobIds.
        drag->exec(Qt::CopyAction);
    });
}

QList<qint32> frmCatalog::selectedJobIds() const
{
    // The rows of every selected range are gathered and sorted, so ranges picked in any order give
    // ids top to bottom: a range of rows 4 to 5 picked before row 1 gives rows 1, 4 and 5.
    QList<int> rows;
    for (const QTableWidgetSelectionRange &range : dtJobs->selectedRanges()) {
        for (int row = range.topRow(); row <= range.bottomRow(); ++row)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    QList<qint32> ids;
    for (int row : rows)
        ids.append(dtJobs->item(row, IdColumn)->text().toInt());
    return ids;
}

void frmCatalog::showJobRow(int row, bool exists, const QString &description, qint32 id, const QString &path)
{
    // setItem replaces whatever cell stood at a place, so this both fills a new row and redraws an
    // existing one, as UpdateJobPath does.
    auto *status = new QTableWidgetItem;
    status->setIcon(Pictures::picture(exists ? QStringLiteral("OK") : QStringLiteral("NOOK")));
    dtJobs->setItem(row, 0, status);
    auto *descriptionCell = new QTableWidgetItem(listed(description));
    auto *pathCell = new QTableWidgetItem(path);
    if (!exists) {
        // One brush shared by every missing job's cells.
        static const QBrush missing(QColor(255, 0, 0));
        descriptionCell->setForeground(missing);
        pathCell->setForeground(missing);
    }
    dtJobs->setItem(row, 1, descriptionCell);
    dtJobs->setItem(row, IdColumn, new QTableWidgetItem(QString::number(id)));
    dtJobs->setItem(row, PathColumn, pathCell);
}

// Rebuilds the grid from the catalog's references, checking each reference's file again through
// refreshJob, whose result picks the OK or NOOK icon and the red text.
void frmCatalog::FillJobs()
{
    Com::trail(u" frmCatalog.FillJobs() ", [&] {
        const QList<std::shared_ptr<Castowe::cJobCatalog>> references = m_edits.jobs()->GetJobsAsCollection();
        dtJobs->setRowCount(0);
        dtJobs->setUpdatesEnabled(false);
        // The guard turns painting back on however the fill ends, also when a reference throws.
        const auto updates = qScopeGuard([this] { dtJobs->setUpdatesEnabled(true); });
        {
            // Every row is read before it is made, so that a job file or a reference that fails
            // leaves no half row behind; the rows read until then are shown, all at once.
            struct Row {
                bool exists;
                QString description;
                qint32 id;
                QString path;
            };
            QList<Row> rows;
            rows.reserve(references.size());
            // This runs when the inner block ends, normally or by an exception, and sets the row
            // count once before any cell is made.
            const auto show = qScopeGuard([&] {
                dtJobs->setRowCount(static_cast<int>(rows.size()));
                // The grid's view is told of its new cells once, by the repaint that ends the fill,
                // not cell by cell.
                const QSignalBlocker quiet(dtJobs->model());
                for (int row = 0; row < rows.size(); ++row)
                    showJobRow(row, rows[row].exists, rows[row].description, rows[row].id, rows[row].path);
            });
            Fs::FileProbe probe;
            for (const std::shared_ptr<Castowe::cJobCatalog> &reference : references) {
                const bool exists = CatalogEdits::refreshJob(*reference, probe);
                rows.append({exists, reference->GetDefaultDescription(), reference->GetJobCatalogId(),
                             reference->GetPath()});
                // The catalog's reference of an id is the first whose id reads exactly so.
                const Row &read = rows.last();
                // A reference whose id node text differs from QString::number of its id is not
                // recorded, so its menu-tree nodes take their text from m_edits.job instead of
                // from this table.
                if (m_filling && !m_filledJobTexts.contains(read.id)
                    && reference->GetXMLNode().selectSingleNode(QStringLiteral("JobCatalogId")).text()
                           == QString::number(read.id))
                    m_filledJobTexts.insert(read.id, read.description);
            }
        }
        // A whole-window fill fills the menu tree itself at its end; any other fill refills it
        // here, so that its job nodes follow the refreshed references.
        if (!m_filling)
            FillMenuFromProfile();
        ToolbarChangeStatus(2);
    });
}

void frmCatalog::RefreshJobs()
{
    FillJobs();
    RaiseModified();
}

void frmCatalog::AddJobs()
{
    Com::trail(u" frmCatalog.AddJobs() ", [&] {
        QStringList listed;
        // The paths already in the grid go with each chosen file to addJobFile; a file it declines
        // (nullopt) gets no row.
        for (int row = 0; row < dtJobs->rowCount(); ++row)
            listed.append(dtJobs->item(row, PathColumn)->text());
        Outside::FileDialog dialog;
        dialog.title = General::AppTitle();
        dialog.filter = JobFilter;
        dialog.multiSelect = true;
        for (const QString &chosen : Outside::Prompts::current().ShowOpen(dialog)) {
            const std::optional<CatalogEdits::AddedJob> added = m_edits.addJobFile(chosen, listed);
            if (!added)
                continue;
            const int row = dtJobs->rowCount();
            dtJobs->insertRow(row);
            // A new row is shown as existing, without a probe of its file.
            showJobRow(row, true, added->file.defaultDescription(), added->id, added->file.path());
        }
        // The tool states and Modified are raised also when the dialog is cancelled or every file
        // is declined.
        ToolbarChangeStatus(2);
        RaiseModified();
    });
}

void frmCatalog::RemoveJobs()
{
    Com::trail(u" frmCatalog.RemoveJobs() ", [&] {
        if (!dtJobs->selectedItems().isEmpty()
            && Outside::Prompts::current().MsgBox(MsgRemoveJobs,
                                                  Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2,
                                                  General::AppTitle())
                == Outside::vbYes) {
            // Each pass takes the top row of the first selected range out of the edits by its id,
            // then out of the grid. Removing a row drops it from the selection, so the loop ends
            // once nothing is selected.
            while (!dtJobs->selectedItems().isEmpty()) {
                const int row = dtJobs->selectedRanges().first().topRow();
                m_edits.removeJob(dtJobs->item(row, IdColumn)->text().toInt());
                dtJobs->removeRow(row);
            }
        }
        // The selected profile's row is selected again and reported as a user's selection would
        // be, so what follows that selection runs again after the removal.
        const int profileRow = selectedProfileRow();
        if (profileRow >= 0)
            selectProfileRow(profileRow);
        ToolbarChangeStatus(2);
        RaiseModified();
    });
}

void frmCatalog::UpdateJobPath(int row)
{
    Com::trail(u" frmCatalog.UpdateJobPath() ", [&] {
        Outside::FileDialog dialog;
        dialog.title = General::AppTitle();
        dialog.filter = JobFilter;
        const QStringList chosen = Outside::Prompts::current().ShowOpen(dialog);
        // The file is asked for first; a cancelled dialog or a negative row changes nothing.
        if (chosen.isEmpty() || row < 0)
            return;
        const JobFile file(CatalogEdits::jobFilePath(chosen.first()));
        // A file whose type does not fit the catalog's type is refused with a message that names
        // the catalog's type in quotes.
        if (!m_edits.fits(file.type())) {
            Outside::Prompts::current().MsgBox(MsgNoUpdatePathJobsForType + QStringLiteral(" '") + CatalogType()
                                                   + QStringLiteral("'"),
                                               Outside::vbInformation, General::AppTitle());
            return;
        }
        if (Outside::Prompts::current().MsgBox(MsgUpdatePathJobs,
                                               Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2,
                                               General::AppTitle())
            != Outside::vbYes)
            return;
        // The reference keeps its id and only its file changes. The row is then redrawn and the
        // whole grid refilled, which, outside a whole-window fill, also refills the menu tree.
        const qint32 id = dtJobs->item(row, IdColumn)->text().toInt();
        m_edits.repointJob(id, file);
        showJobRow(row, true, file.defaultDescription(), id, file.path());
        FillJobs();
        ToolbarChangeStatus(2);
        RaiseModified();
    });
}

void frmCatalog::dtJobs_KeyDown(int keyCode, int)
{
    General::guard(QStringLiteral(" frmCatalog.dtJobs_KeyDown() "), true)([&] {
        // Other keys do nothing here; jobsEvent passes only Delete.
        if (keyCode == KeyDelete)
            RemoveJobs();
    });
}

void frmCatalog::dtJobs_LfDblClick(int row)
{
    General::guard(QStringLiteral(" frmCatalog.dtJobs_LfDblClick() "), true)([&] {
        // A negative row is ignored; otherwise the document is given the row's path to open.
        if (row > -1)
            Q_EMIT OpenJob(dtJobs->item(row, PathColumn)->text());
    });
}

void frmCatalog::dtJobs_MouseUp(int button)
{
    General::guard(QStringLiteral(" frmCatalog.dtJobs_MouseUp() "), true)([&] {
        if (button == RightButton)
            showPopUp(CatalogToolbar::JobsMenu);
    });
}

void frmCatalog::dtJobs_RowSel()
{
    // Every change of the selection works out the jobs tools' states again.
    General::guard(QStringLiteral(" frmCatalog.dtJobs_RowSel() "), true)([&] { ToolbarChangeStatus(2); });
}

} // namespace Halvane
