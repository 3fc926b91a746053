// The catalog window's profiles pane: the grid of the catalog's profiles and its commands.
#include "designer/catalog/CatalogKeys.h"
#include "designer/catalog/CatalogToolbar.h"
#include "designer/catalog/ProfileRules.h"
#include "designer/catalog/ProfileService.h"
#include "designer/catalog/frmCatalog.h"
#include "designer/catalog/frmCrearPerfiles.h"
#include "designer/shell/AppTitle.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/Main.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/frmInputDialog.h"
#include "model/cProfile.h"
#include "model/cProfiles.h"
#include "platform/com/Trail.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/ToolBarView.h"
#include "sync/client/cSynchronize.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTableWidget>

namespace Halvane {

using namespace CatalogKeys;

void frmCatalog::connectProfiles()
{
    connect(dtProfiles, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_selectingRow)
            dtProfiles_RowSel(selectedProfileRow());
    });
    connect(dtProfiles, &QTableWidget::cellDoubleClicked, this, [this] { dtProfiles_LfDblClick(); });
    dtProfiles->installEventFilter(this);
    dtProfiles->viewport()->installEventFilter(this);
}

// Handles events on the grid and its viewport. Returning true stops the table from also acting on
// the event. Enter, Insert, Delete and Ctrl+C are consumed, and other keys fall through to the
// table. A right-button release opens the popup but is not consumed. A keyboard context-menu
// request is consumed even when the toolbar has no profiles menu. A mouse-driven context-menu
// event falls through.
bool frmCatalog::profilesEvent(QObject *watched, QEvent *event)
{
    if (watched == dtProfiles && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int code = keyCode(*key);
        // Ctrl+C counts only when shiftState equals ShiftCtrl. Any other modifier state leaves C
        // to the table.
        if (code == KeyEnter || code == KeyInsert || code == KeyDelete
            || (code == KeyC && shiftState(key->modifiers()) == ShiftCtrl)) {
            dtProfiles_KeyDown(code, shiftState(key->modifiers()));
            return true;
        }
    } else if (watched == dtProfiles->viewport() && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            dtProfiles_MouseUp(RightButton);
    } else if (watched == dtProfiles && event->type() == QEvent::ContextMenu
               && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        // The menu opens at the centre of the current cell, because a keyboard request has no
        // pointer position to use.
        if (QMenu *menu = m_view->menu(CatalogToolbar::ProfilesMenu))
            menu->popup(dtProfiles->mapToGlobal(dtProfiles->visualRect(dtProfiles->currentIndex()).center()));
        return true;
    }
    return false;
}

// Only the top row of the first selected range is used, so a selection of rows 3 to 5 gives 3. An
// empty selection gives -1, which every caller treats as "no profile".
int frmCatalog::selectedProfileRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = dtProfiles->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

// The flag keeps the itemSelectionChanged handler silent, and dtProfiles_RowSel is then called
// exactly once by hand. The direct call also matters when the row was already selected:
// setCurrentCell emits no selection change then, so the current id and toolbar would otherwise not
// refresh.
void frmCatalog::selectProfileRow(int row)
{
    m_selectingRow = true;
    dtProfiles->clearSelection();
    dtProfiles->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_selectingRow = false;
    dtProfiles_RowSel(row);
}

// A missing item, for example an out-of-range row, gives an empty string rather than a crash.
QString frmCatalog::profileCell(int row) const
{
    const QTableWidgetItem *cell = dtProfiles->item(row, 0);
    return cell ? cell->text() : QString();
}

// setItem gives the table ownership of the new item and deletes any item already in that cell.
void frmCatalog::setProfileCell(int row, const QString &id)
{
    dtProfiles->setItem(row, 0, new QTableWidgetItem(id));
}

// Appends at the bottom without selecting the new row. The flag stops the insertion from changing
// m_currentProfileId through the selection handler.
void frmCatalog::addProfileRow(const QString &id)
{
    const int row = dtProfiles->rowCount();
    m_selectingRow = true;
    dtProfiles->insertRow(row);
    setProfileCell(row, id);
    m_selectingRow = false;
}

// The grid is rebuilt from m_edits.profiles() after handing pProfiles to it, so the rows match
// what the edits object holds. The rollback restores m_filling's previous value, not false. If a
// caller already holds m_filling true, selecting row 0 below still skips FillMenuFromProfile.
void frmCatalog::FillProfiles(const std::shared_ptr<Castowe::cProfiles> &pProfiles)
{
    Com::trail(u" frmCatalog.FillProfiles() ", [&] {
        m_edits.setProfiles(pProfiles);
        {
            const QScopedValueRollback filling(m_filling, true);
            m_selectingRow = true;
            // Clearing the rows drops the selection. The flag keeps that from reaching
            // dtProfiles_RowSel with a row that no longer exists.
            dtProfiles->setRowCount(0);
            m_selectingRow = false;
            for (const std::shared_ptr<Castowe::cProfile> &profile : m_edits.profiles()->GetProfilesAsCollection())
                addProfileRow(profile->GetProfileId());
        }
        if (dtProfiles->rowCount() > 0)
            selectProfileRow(0);
        ToolbarChangeStatus(1);
    });
}

// A negative row comes from an empty selection and leaves m_currentProfileId as it was.
void frmCatalog::dtProfiles_RowSel(int row)
{
    General::guard(QStringLiteral(" frmCatalog.dtProfiles_RowSel() "), true)([&] {
        if (row < 0)
            return;
        m_currentProfileId = profileCell(row);
        // A fill of the whole window fills the menu tree once, at its end.
        if (!m_filling)
            FillMenuFromProfile();
        ToolbarChangeStatus(0);
    });
}

// addProfile returning false is reported as an existing id. On success the row is appended
// unselected, so the current profile and menu tree stay on the previous selection.
void frmCatalog::NewProfile()
{
    Com::trail(u" frmCatalog.NewProfile() ", [&] {
        QString id;
        QString title = MsgNewProfileCaption;
        if (!General::InputDialog(MsgNewProfile, id, title, ProfileIdCharacters))
            return;
        id = id.trimmed();
        if (!m_edits.addProfile(id)) {
            Outside::Prompts::current().MsgBox(MsgProfileExist, Outside::vbInformation, General::AppTitle());
            return;
        }
        addProfileRow(id);
        RaiseModified();
        ToolbarChangeStatus(0);
    });
}

// The proposed id is the old one with "2" appended, so "Sales" offers "Sales2". The copy is added
// as a new unselected row.
void frmCatalog::DuplicateProfile()
{
    Com::trail(u" frmCatalog.DuplicateProfile() ", [&] {
        const int row = selectedProfileRow();
        if (row < 0)
            return;
        const QString oldId = profileCell(row);
        QString newId = oldId + QStringLiteral("2");
        QString title = MsgDuplicateProfileCaption;
        if (!General::InputDialog(MsgDuplicateProfile, newId, title, ProfileIdCharacters))
            return;
        if (!m_edits.duplicateProfile(oldId, newId)) {
            Outside::Prompts::current().MsgBox(MsgProfileExist, Outside::vbInformation, General::AppTitle());
            return;
        }
        addProfileRow(newId);
        RaiseModified();
    });
}

// renameProfile's result decides the outcome. Refused shows the existing-id message and changes
// nothing. Any other result rewrites the cell, but only Changed marks the catalog modified.
void frmCatalog::EditProfile()
{
    Com::trail(u" frmCatalog.EditProfile() ", [&] {
        const int row = selectedProfileRow();
        if (row < 0)
            return;
        const QString oldId = profileCell(row).trimmed();
        QString newId = oldId;
        QString title = MsgEditProfileCaption;
        if (!General::InputDialog(MsgEditProfile, newId, title, ProfileIdCharacters))
            return;
        newId = newId.trimmed();
        const CatalogEdits::Rename renamed = m_edits.renameProfile(oldId, newId);
        if (renamed == CatalogEdits::Rename::Refused) {
            Outside::Prompts::current().MsgBox(MsgProfileExist, Outside::vbInformation, General::AppTitle());
            return;
        }
        setProfileCell(row, newId);
        if (renamed == CatalogEdits::Rename::Changed)
            RaiseModified();
        // Rewriting the cell emits no selection change, so the stored id is updated here to keep
        // it matching the row.
        m_currentProfileId = newId;
    });
}

// The question defaults to No. Whatever the answer, focus returns to the grid and row 0 is
// reselected, so deleting the fourth of five rows moves the selection to the first. When no rows
// remain, the current id is cleared and the menu tree is refilled for no profile.
void frmCatalog::DeleteProfile()
{
    Com::trail(u" frmCatalog.DeleteProfile() ", [&] {
        const int row = selectedProfileRow();
        if (row >= 0) {
            const QString id = profileCell(row);
            const qint32 answer = Outside::Prompts::current().MsgBox(
                MsgRemoveProfile + QStringLiteral("'") + id + QStringLiteral("'?"),
                Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2, General::AppTitle());
            if (answer == Outside::vbYes) {
                m_edits.deleteProfile(id);
                // Removing the selected row changes the selection. The flag stops that from
                // running dtProfiles_RowSel on a shifted row before the reselection below.
                m_selectingRow = true;
                dtProfiles->removeRow(row);
                m_selectingRow = false;
                RaiseModified();
            }
        }
        dtProfiles->setFocus();
        if (dtProfiles->rowCount() > 0) {
            selectProfileRow(0);
        } else {
            m_currentProfileId.clear();
            FillMenuFromProfile();
        }
        ToolbarChangeStatus(0);
    });
}

// The window's own synchronizer is preferred, then the application's. A missing or disconnected
// one ends the import with a message. The wait cursor is set only after the dialog closes, so it
// covers the adding loop alone. The scope guard restores the cursor even if adding a profile
// throws.
void frmCatalog::ImportProfiles()
{
    Com::trail(u" frmCatalog.ImportProfiles() ", [&] {
        std::shared_ptr<Gorstel::cSynchronize> sync = m_synchronize;
        if (!sync && General::App())
            sync = General::App()->GetSynchronize();
        if (!sync || !sync->IsConnected()) {
            Outside::Prompts::current().MsgBox(MsgNotConnected, Outside::vbInformation, windowTitle());
            return;
        }
        frmCrearPerfiles dialog;
        dialog.setConnection(ProfileService::Connection::of(*sync));
        const QString ids = dialog.Abrir(sync->Url(), sync->UsrId(), sync->Password());
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        for (const QString &id : ProfileService::splitIds(ids))
            NewProfileServer(id);
    });
}

// An id that catalogId reduces to empty, or that already exists, is skipped without a message.
// Importing a profile that is already in the catalog is therefore not an error.
void frmCatalog::NewProfileServer(const QString &serverId)
{
    Com::trail(u" frmCatalog.NewProfileServer() ", [&] {
        const QString id = ProfileService::catalogId(serverId);
        // An id with no letter or digit names no profile a user could tell apart.
        if (id.isEmpty() || !m_edits.addProfile(id))
            return;
        addProfileRow(id);
        RaiseModified();
        ToolbarChangeStatus(0);
    });
}

// These are the same keys profilesEvent consumes, so the table never sees them.
void frmCatalog::dtProfiles_KeyDown(int keyCode, int shift)
{
    General::guard(QStringLiteral(" frmCatalog.dtProfiles_KeyDown() "), true)([&] {
        if (keyCode == KeyEnter)
            EditProfile();
        else if (keyCode == KeyInsert)
            NewProfile();
        else if (keyCode == KeyDelete)
            DeleteProfile();
        else if (keyCode == KeyC && shift == ShiftCtrl)
            DuplicateProfile();
    });
}

void frmCatalog::dtProfiles_LfDblClick()
{
    General::guard(QStringLiteral(" frmCatalog.dtProfiles_LfDblClick() "), true)([&] { EditProfile(); });
}

void frmCatalog::dtProfiles_MouseUp(int button)
{
    General::guard(QStringLiteral(" frmCatalog.dtProfiles_MouseUp() "), true)([&] {
        if (button == RightButton)
            showPopUp(CatalogToolbar::ProfilesMenu);
    });
}

} // namespace Halvane
