/*
 * Mouse commands on the circuit grid of a page: insert or delete a row, edit the symbols in a
 * cell, and set capacities over a range of rows. The factory at the end makes the command for a
 * kind. The row commands ask the view which row lies at the pointer, while the other two turn the
 * clicked point into a cell and warn when it lies outside the grid. The work itself is sent as
 * messages to the view or frame. The capacity command needs two clicks and keeps its first row and
 * point count between them.
 */
#include "circuit/CircuitGridCommands.h"

#include "commands/CommandMessages.h"
#include "common/PageGrid.h"
#include "document/DataContainer.h"
#include "outside/entcore/Entity.h"
#include "outside/flatten/PageInfo.h"
#include "platform/afx/View.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/system/Process.h"
#include "platform/win/WinApi.h"
#include "render/EntitySearch.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewQueryMessages.h"
#include "view/ViewServiceMessages.h"
#include "view/ViewState.h"

#include <utility>

namespace {

constexpr UINT IDS_GRID_SPECIFY_POSITION = 24027;
constexpr UINT IDS_GRID_INSERT_ROW = 25655;
constexpr UINT IDS_GRID_DELETE_ROW = 25656;
constexpr UINT IDS_GRID_SYMBOL_INFO = 24907;
constexpr UINT IDS_GRID_SYMBOL_CELL = 24908;
constexpr UINT IDS_GRID_NO_SYMBOL = 24909;
constexpr UINT IDS_GRID_CAPACITY = 24901;
constexpr UINT IDS_GRID_CAPACITY_HEAD = 24902;
constexpr UINT IDS_GRID_CAPACITY_END = 24903;
constexpr UINT IDS_GRID_OUTSIDE = 24904;
constexpr UINT ID_GRID_SYMBOL_INFO_EDIT = 32998;

void OpenWithDesktop(const CString& path)
{
    ::ShellExecute(nullptr, L"open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

// Returns a reference to the one static opener, so the setter can assign through it and later
// capacity runs use the new value.
KvCapacityResultOpener& ResultOpener()
{
    static KvCapacityResultOpener opener = &OpenWithDesktop;
    return opener;
}

// The command's own page wins; the view is asked only when there is none and its window exists.
// The result can still be null, so callers must test it.
CDataContainer* CommandPage(const CPDFunc& f)
{
    CDataContainer* page = f.GetDataContainer();
    CView* view = f.GetView();
    if (page == nullptr && view != nullptr && view->GetSafeHwnd() != nullptr)
        page = reinterpret_cast<CDataContainer*>(view->SendMessage(VM_QUERY_PAGE, 0, 0));
    return page;
}

// The cell of the page's circuit grid that holds p; false outside it.
bool CellAt(const CPageInfo* info, const CDoublePoint& p, WORD& row, WORD& column)
{
    if (info == nullptr)
        return false;
    double x = p.x, y = p.y;
    return GetPageCellAtPoint(*info, x, y, row, column) == 0;
}

} // namespace

CString KvCapacityResultPath()
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPath(MAX_PATH, folder);
    CString dir(folder);
    // The temporary folder comes with its separator; the name is put after one.
    while (!dir.IsEmpty() && (dir.Right(1) == L"\\" || dir.Right(1) == L"/"))
        dir = dir.Left(dir.GetLength() - 1);
    CString path;
    path.Format(L"%s\\capset.txt", static_cast<LPCTSTR>(dir));
    return path;
}

void KvSetCapacityResultOpener(KvCapacityResultOpener opener)
{
    // Null restores the desktop opener, so the stored pointer is never null when it is called.
    ResultOpener() = opener != nullptr ? opener : &OpenWithDesktop;
}

// ---- Insert Row and Delete Row ----

int CPDCircuitInsertLine::CursorRow() const
{
    // A view of another class gives -1, which the callers treat as no row and ignore without a
    // warning.
    const auto* view = dynamic_cast<const CLentraxView*>(GetView());
    return view != nullptr ? view->GetLineIndexAtPointer() : -1;
}

void CPDCircuitInsertLine::Start()
{
    ShowPrompt(NameId(), IDS_GRID_SPECIFY_POSITION);
}

UINT CPDCircuitInsertLine::NameId() const
{
    return IDS_GRID_INSERT_ROW;
}

void CPDCircuitInsertLine::OnPoint(CDoublePoint*, CDC*, int)
{
    const int row = CursorRow();
    if (row >= 0)
        SendToView(VM_INSERT_ROWS, static_cast<WPARAM>(row), 1);
}

int CPDCircuitInsertLine::Cancel()
{
    // The body is empty because Back does the work; the loop ends when no points are left or Back
    // returns 0.
    while (m_nPoints != 0 && Back() != 0) {
    }
    return 1;
}

UINT CPDCircuitDeleteLine::NameId() const
{
    return IDS_GRID_DELETE_ROW;
}

void CPDCircuitDeleteLine::OnPoint(CDoublePoint*, CDC*, int)
{
    const int row = CursorRow();
    // The row goes out one higher than for insertion: with index 4 at the pointer, Insert Row
    // sends 4 and this sends 5.
    if (row >= 0)
        SendToView(VM_DELETE_ROWS, static_cast<WPARAM>(row + 1), 1);
}

// ---- Symbol Information Edit ----

void CPDCircuitChangeAtt::Start()
{
    ShowPrompt(IDS_GRID_SYMBOL_INFO, IDS_GRID_SYMBOL_CELL);
}

UINT CPDCircuitChangeAtt::NameId() const { return IDS_GRID_SYMBOL_INFO; }

void CPDCircuitChangeAtt::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr)
        return;
    CDataContainer* page = CommandPage(*this);
    WORD row = 0, column = 0;
    if (page == nullptr || !CellAt(&page->m_PageInfo, *point, row, column)) {
        Warn(IDS_GRID_OUTSIDE);
        return;
    }
    CDoublePoint at = *point;
    CEntityList* found = nullptr;
    {
        CEntitySearch search(page, GetSearchContext());
        // The list outlives the search object and belongs to this method, which deletes it on both
        // paths below.
        found = search.FindSymbolsAt(at);
    }
    if (found == nullptr || found->IsEmpty()) {
        delete found;
        Warn(IDS_GRID_NO_SYMBOL);
        return;
    }
    // Only the entity pointers are copied, so deleting the found list afterwards leaves the
    // selection usable.
    auto* selection = new CObList;
    for (POSITION pos = found->GetHeadPosition(); pos;)
        selection->AddTail(found->GetNext(pos));
    delete found;
    AddSelectionList(selection);
    m_nPoints = 1;
    CObList* chosen = GetSelectionList();
    for (POSITION pos = chosen->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(chosen->GetNext(pos));
        e->m_nSelect = 1;
        SendToView(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
    }
    SendToFrame(WM_COMMAND, ID_GRID_SYMBOL_INFO_EDIT, 0);
    // The edit may have replaced the symbols: only those still in the
    // selection are given back their look.
    if (CObList* after = GetSelectionList()) {
        for (POSITION pos = after->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(after->GetNext(pos));
            e->m_nSelect = 0;
            // Raised just for the repaint request and cleared right after it, so the flag does not
            // stay on the entity.
            e->m_nSelect2 = 1;
            SendToView(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
            e->m_nSelect2 = 0;
        }
    }
    m_nPoints = 0;
    ClearSelection();
    Finish();
}

int CPDCircuitChangeAtt::Back()
{
    return Cancel();
}

int CPDCircuitChangeAtt::Cancel()
{
    Start();
    return 1;
}

// ---- Automatic Capacity Set ----

void CPDCircuitCapacity::Start()
{
    // The prompt follows the point count, so Back and Cancel must reset the count before they call
    // Start.
    ShowPrompt(IDS_GRID_CAPACITY, m_nPoints == 0 ? IDS_GRID_CAPACITY_HEAD : IDS_GRID_CAPACITY_END);
}

UINT CPDCircuitCapacity::NameId() const { return IDS_GRID_CAPACITY; }

void CPDCircuitCapacity::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr)
        return;
    CPageInfo* info = PageRecord();
    WORD row = 0, column = 0;
    if (!CellAt(info, *point, row, column)) {
        Warn(IDS_GRID_OUTSIDE);
        return;
    }
    if (m_nPoints == 0) {
        m_nFirstRow = row;
        PushPoint(*point);
        CDoublePoint first = *point;
        SendToView(VM_CAPACITY_BAND, reinterpret_cast<WPARAM>(info), reinterpret_cast<LPARAM>(&first));
    } else {
        m_nSecondRow = row;
        // The rows may be clicked in either order: 9 then 4 becomes 4 and 9.
        if (m_nSecondRow < m_nFirstRow)
            std::swap(m_nFirstRow, m_nSecondRow);
        const CString path = KvCapacityResultPath();
        // An old report must not be taken for this run's.
        if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES)
            DeleteFile(path);
        EndPreview();
        // The first row is in the low word and the last in the high word, so rows 4 and 9 give
        // 0x00090004. The path is passed as a bare pointer into the local string, valid only until
        // this method returns.
        SendToView(VM_AUTO_CAPACITY, MAKELONG(m_nFirstRow, m_nSecondRow), reinterpret_cast<LPARAM>(path.GetString()));
        m_nPoints = 0;
        // Any earlier report was deleted above, so a file found here is taken as this run's
        // result.
        if (TheProgramSettings().capacity.resultDisp != 0 && GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES)
            ResultOpener()(path);
    }
    Finish();
}

int CPDCircuitCapacity::Back()
{
    // Without exactly one point there is nothing to undo, and 0 tells the caller so.
    if (m_nPoints != 1)
        return 0;
    m_nPoints = 0;
    EndPreview();
    Start();
    RedrawAtPointer();
    return 1;
}

int CPDCircuitCapacity::Cancel()
{
    if (m_nPoints != 0) {
        m_nPoints = 0;
        EndPreview();
    }
    Start();
    return 1;
}

// Returns a new command that the caller takes over, or null for a foreign type or a kind outside 4
// to 7.
CPDFunc* CreateCircuitGridTool(int type, int kind)
{
    if (type != kCircuitCommandType)
        return nullptr;
    switch (kind) {
    case 4:
        return new CPDCircuitInsertLine;
    case 5:
        return new CPDCircuitDeleteLine;
    case 6:
        return new CPDCircuitChangeAtt;
    case 7:
        return new CPDCircuitCapacity;
    default:
        return nullptr;
    }
}
