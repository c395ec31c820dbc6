// The select command's edit modes, the line joins and division points, and
// the internal commands other parts of the program send the view.

#include "view/LentraxView.h"

#include "commands/CornerJoin.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "commands/PDSelect.h"
#include "commands/SelectEditModes.h"
#include "document/LentraxDoc.h"
#include "files/SymbolConnections.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/IPoint.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Symbol.h"
#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "platform/win/CmdUI.h"
#include "platform/win/WinApi.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewClipboard.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewInputMessages.h"
#include "view/ViewMessages.h"
#include "view/ViewScreenCommands.h"
#include "view/ViewState.h"

#include <vector>

namespace {

KvDivisionDialogRunner& DivisionRunner()
{
    static KvDivisionDialogRunner runner;
    return runner;
}

KvDivisionSettings& DivisionSettings()
{
    static KvDivisionSettings settings;
    return settings;
}

}  // namespace

void KvSetDivisionDialogRunner(KvDivisionDialogRunner runner)
{
    DivisionRunner() = std::move(runner);
}

const KvDivisionDialogRunner& KvGetDivisionDialogRunner()
{
    return DivisionRunner();
}

KvDivisionSettings& TheDivisionSettings()
{
    return DivisionSettings();
}

int KvEditModeOfViewCommand(UINT command)
{
    return EditModeOfCommand(command);
}

// ---- edit modes ----

BOOL CLentraxView::OnSelectEditMode(UINT id)
{
    const int mode = KvEditModeOfViewCommand(id);
    if (mode < 0)
        return TRUE;
    ShowCrosshair(FALSE);
    CPDFuncManager::SetEditMode(mode);
    return TRUE;
}

void CLentraxView::OnUpdateSlideMode(CCmdUI*) {}

// ---- page stepping and scrolling ----

void CLentraxView::OnNextPageKey()
{
    if (m_nPage == GetMaxPageCount())
        KvViewBeep(0);
    else
        GoToPage(m_nPage + 1);
}

void CLentraxView::OnPreviousPageKey()
{
    if (m_nPage <= 1)
        KvViewBeep(0);
    else
        GoToPage(m_nPage - 1);
}

void CLentraxView::OnPageDownKey()
{
    ScrollDownBy(10);
}

void CLentraxView::OnPageUpKey()
{
    ScrollUpBy(10);
}

// ---- held point ----

void CLentraxView::OnEnterHeldPoint()
{
    if (m_bOnLineNumber) {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        CDoublePoint held = m_lineNumberPoint;
        CPDFuncManager::OnPoint(&held, &dc, 0);
    }
    StartSymbolNumberInput();
}

void CLentraxView::OnEndSelectInterrupt()
{
    // Only the select interrupt without input in progress ends here.
    if (!CPDFuncManager::IsInterruptActive() || CPDFuncManager::GetInterruptType() != 1 ||
        CPDFuncManager::HasInput() != 0)
        return;
    ShowCrosshair(FALSE);
    CPDFuncManager::EndInterruptTool();
    SendMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
}

int CLentraxView::DeleteAtHeldPoint()
{
    CLentraxDoc* doc = GetDocument();
    if (!m_bOnLineNumber || doc == nullptr || m_pPage == nullptr || m_pPage->m_pList == nullptr ||
        m_pPage->m_pList->IsEmpty())
        return 0;
    const CDoublePoint p = m_lineNumberPoint;
    auto same = [&p](const CDoublePoint& q) { return q.x == p.x && q.y == p.y; };
    // Collected first: each removal changes the list being walked.
    std::vector<CEntity*> symbols, lines;
    for (POSITION pos = m_pPage->m_pList->GetHeadPosition(); pos;) {
        CEntity* e = m_pPage->m_pList->GetNext(pos);
        if (e == nullptr)
            continue;
        if (e->m_nType == ENTITY_SYMBOL && same(static_cast<CSymbol*>(e)->m_ptOrigin)) {
            symbols.push_back(e);
        } else if (e->m_nType == ENTITY_ELECLINE) {
            auto* line = static_cast<CElecLine*>(e);
            if (same(line->m_ptStart) || same(line->m_ptEnd))
                lines.push_back(e);
        } else if (e->m_nType == ENTITY_OR) {
            auto* branch = static_cast<COR*>(e);
            const int points = branch->m_nCount >= 4 ? 4 : 3;
            for (int i = 0; i < points; ++i)
                if (same(branch->m_Points[i])) {
                    lines.push_back(e);
                    break;
                }
        }
    }
    // A symbol there takes precedence: the line ends under it stay.
    const std::vector<CEntity*>& doomed = symbols.empty() ? lines : symbols;
    if (doomed.empty())
        return 0;
    for (CEntity* e : doomed)
        doc->RemoveEntity(m_nPage, e, FALSE);
    doc->CommitUndo(m_nPage);
    return static_cast<int>(doomed.size());
}

void CLentraxView::OnDeleteAtHeldPoint()
{
    DeleteAtHeldPoint();
}

// ---- page services ----

// The whole client is repainted, not only the boxes of the circuit-address
// labels: the coil tables send this command when a page's coil contact lists
// changed, and those lists stand beside their coils anywhere on the page, so
// repainting the label boxes alone would leave the old lists on screen.
void CLentraxView::OnRefreshFormatLabels()
{
    if (m_pFormat == nullptr || GetDocKind() != 1 || m_pPage == nullptr || m_pPage->m_PageInfo.pageKind >= 7)
        return;
    EraseCursorTip(nullptr);
    Invalidate(FALSE);
}

void CLentraxView::OnRebuildCaption()
{
    // Save As posts this once the page has its new path: the record of the
    // page shown last follows it, so this view's next activation is still
    // the same page.
    KvViewState& state = TheViewState();
    if (state.activeView == this && m_pPage != nullptr && state.lastActivatedPage == m_nPage)
        state.lastActivatedPath = m_pPage->m_strPath;
    UpdateCaption();
}

void CLentraxView::OnDeleteConnectionPoints()
{
    if (CLentraxDoc* doc = GetDocument())
        doc->DeleteConnectionPoints();
}

int CLentraxView::ConnectClipboardSymbols()
{
    CLentraxDoc* doc = GetDocument();
    KvViewClipboard& clip = TheViewClipboard();
    if (doc == nullptr || GetDocKind() != 1 || m_pPage == nullptr || clip.list.IsEmpty())
        return 0;
    // Copies within one page already have their connections there; a cut
    // took its symbols off the page, so they are connected again.
    if (clip.cut == 0 && clip.sourcePath.CompareNoCase(doc->GetPathName()) == 0 && clip.sourcePage == m_nPage)
        return 0;
    CEntityList entities;  // not owned: the clipboard keeps them
    for (POSITION pos = clip.list.GetHeadPosition(); pos;)
        entities.AddTail(static_cast<CEntity*>(clip.list.GetNext(pos)));
    return ConnectSymbolsInList(*doc, m_pPage, &entities);
}

void CLentraxView::OnConnectClipboardSymbols()
{
    ConnectClipboardSymbols();
}

void CLentraxView::OnCopyFormatOleItems()
{
    if (CLentraxDoc* doc = GetDocument(); doc != nullptr && m_pPage != nullptr)
        doc->CopyOleItems(m_pPage, m_pFormat);
}

void CLentraxView::OnContextOrBack()
{
    if (CPDFuncManager::HasInput() == 0)
        return;
    CPoint cursor;
    if (!TheFeedbackSources().cursorPos(&cursor))
        return;
    ScreenToClient(&cursor);
    const CPoint scrolled = ClientToScrolled(cursor);
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CDoublePoint world = DeviceToWorld(scrolled);
    if (CPDFuncManager::OnContextMenu(0, scrolled.x, scrolled.y, &world) != 0 || CPDFuncManager::Back() == 0) {
        CPoint at = scrolled;
        CPDFuncManager::SetCursor(&at);
    } else {
        ShowCrosshair(TRUE);
    }
}

// ---- joins, division points, count-up ----

LRESULT CLentraxView::RunJoin(int mode)
{
    auto* select = dynamic_cast<CPDSelect*>(CPDFuncManager::GetActiveTool());
    if (select == nullptr)
        return 0;
    m_nJoinMode = mode;
    m_bReAdding = 1;
    const int result = mode == kJoinArc   ? select->JoinLinesWithArc()
                       : mode == kJoinCut ? select->JoinLinesWithCut()
                                          : select->JoinLines();
    m_bReAdding = 0;
    return result;
}

BOOL CLentraxView::OnJoinCommand(UINT id)
{
    RunJoin(id == ID_VIEW_JOIN_CORNER_ARC ? kJoinArc : id == ID_VIEW_JOIN_CORNER_CUT ? kJoinCut : kJoinConnect);
    return TRUE;
}

void CLentraxView::OnAutoCountup()
{
    if (auto* select = dynamic_cast<CPDSelect*>(CPDFuncManager::GetActiveTool()))
        select->AutoCountup();
}

int CLentraxView::InsertDivisionPoints()
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    if (selection == nullptr || selection->GetCount() != 1 || m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return 0;
    auto* entity = static_cast<CEntity*>(selection->GetHead());
    if (entity == nullptr)
        return 0;
    KvDivisionSettings& settings = TheDivisionSettings();
    KvDivisionSettings chosen = settings;
    if (!DivisionRunner() || DivisionRunner()(this, chosen, entity->m_nType == ENTITY_CIRCLE) != IDOK)
        return 0;
    if (chosen.count < 1)
        return 0;
    settings = chosen;
    if (entity->m_nType == ENTITY_LINE) {
        POSITION at = m_pPage->m_pList->Find(entity);
        if (at == nullptr)
            return 0;
        m_pPage->m_pList->GetPrev(at);
        if (at == nullptr)
            return 0;
        CEntity::SetMovePen(m_pPage->m_pList->GetAt(at));
    }
    std::vector<CDoublePoint> points(static_cast<size_t>(chosen.count) + 1);
    const int n = entity->GetDivisionPoints(chosen.count, points.data(), static_cast<double>(chosen.method));
    if (n <= 0)
        return 0;
    int added = 0;
    for (int i = 0; i < n && i < static_cast<int>(points.size()); ++i) {
        auto* point = new CIPoint(points[static_cast<size_t>(i)]);
        if (SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(point), 0) == 0) {
            delete point;
            continue;
        }
        ++added;
    }
    if (added != 0)
        SendMessage(WM_COMMAND, ID_VIEW_COMMIT_UNDO, 0);
    return added;
}

void CLentraxView::OnInsertDivisionPoints()
{
    InsertDivisionPoints();
}
