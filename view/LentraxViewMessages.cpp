// The view's side of entity changes: commands, dialogs and the document add,
// remove and redraw the page's entities only through these messages, and the
// view hands each one to the document for its page. Pointers in wParam and
// lParam stay the sender's until the document takes the entity.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/EntityListFunctions.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewServiceMessages.h"

#include <vector>

namespace {

// The lock table is eight words of 32 bits, one bit per layer. Layer 70 is word 2 (70 / 32), bit 6
// (70 % 32). The % 8 keeps the index inside the table, so layer 300 wraps to word 1, bit 12, the
// same bit as layer 44. With no page nothing counts as locked.
bool IsOnLockedLayer(const CDataContainer* page, const CEntity* e)
{
    if (page == nullptr)
        return false;
    const WORD layer = e->m_nLayer;
    return ((page->m_PageInfo.m_dwLayerLock[(layer / 32) % 8] >> (layer % 32)) & 1u) != 0;
}

// Zero stands for "no colour given" and becomes -1, so black, whose RGB value is 0, cannot be
// asked for through these messages.
int ColourCode(LPARAM lParam)
{
    return lParam == 0 ? -1 : static_cast<int>(lParam);
}

} // namespace

// ---- comment texts ----

LRESULT CLentraxView::OnChangeCommentText(WPARAM wParam, LPARAM lParam)
{
    CLentraxDoc* doc = GetDocument();
    auto* entity = reinterpret_cast<CEntity*>(wParam);
    const auto* text = reinterpret_cast<const wchar_t*>(lParam);
    if (doc == nullptr || entity == nullptr)
        return 0;
    // A null text is handed on as an empty string, so the service gets a string either way.
    return reinterpret_cast<LRESULT>(
        TheViewServiceHost().ChangeCommentText(*doc, m_nPage, entity, text != nullptr ? CString(text) : CString()));
}

// ---- adding ----

LRESULT CLentraxView::OnAddEntities(WPARAM wParam, LPARAM lParam)
{
    auto* first = reinterpret_cast<CEntity*>(wParam);
    auto* second = reinterpret_cast<CEntity*>(lParam);
    CLentraxDoc* doc = GetDocument();
    if (first == nullptr || doc == nullptr)
        return 0;
    POSITION from = nullptr;
    POSITION to = nullptr;
    CEntity* apart = nullptr;
    if (second != nullptr) {
        // In a pair the first call passes FALSE and the second TRUE; a single entity passes TRUE.
        // So only the last addition of a request carries TRUE.
        from = doc->AddEntity(m_nPage, first, FALSE, TRUE);
        if (from == nullptr)
            return 0;  // not taken: both stay the sender's
        to = doc->AddEntity(m_nPage, second, TRUE, TRUE);
        apart = second->IsImaginary() ? second : nullptr;
    } else {
        from = to = doc->AddEntity(m_nPage, first, TRUE, TRUE);
        if (from == nullptr)
            return 0;
        apart = first->IsImaginary() ? first : nullptr;
    }
    // Drawn once after the adding is done, so one range covers both entities of a pair.
    doc->DrawPageViewsFrom(m_nPage, from, to);
    // An imaginary entity is also sent to the views by itself, but only when the setting is on. In
    // a pair only the second entity is considered for this.
    if (TheProgramSettings().imaginary.invalidateArea != 0 && apart != nullptr)
        doc->SendEntityDrawToViews(m_nPage, apart);
    return 1;
}

LRESULT CLentraxView::OnAddEntity(WPARAM wParam, LPARAM lParam)
{
    auto* e = reinterpret_cast<CEntity*>(wParam);
    CLentraxDoc* doc = GetDocument();
    if (e == nullptr || doc == nullptr)
        return 0;
    // The low word becomes the flag for AddEntity and a nonzero high word suppresses drawing: 1
    // adds with TRUE and draws, 0x10001 adds with TRUE and returns the position undrawn.
    const DWORD flags = static_cast<DWORD>(lParam);
    POSITION pos = doc->AddEntity(m_nPage, e, LOWORD(flags) != 0 ? TRUE : FALSE, TRUE);
    if (pos == nullptr || flags >= 0x10000)
        return reinterpret_cast<LRESULT>(pos);
    if (e->m_nType == ENTITY_MOVEPEN)
        return reinterpret_cast<LRESULT>(pos);
    // The range is normally the new entity alone; for a line it is widened back to the line's
    // start position when that is known.
    POSITION from = pos;
    if (e->m_nType == ENTITY_LINE) {
        // The renderer takes a line's start from the entity before it.
        auto* line = static_cast<CLine*>(e);
        if (line->m_posStart != nullptr)
            from = line->m_posStart;
    }
    doc->DrawPageViewsFrom(m_nPage, from, pos);
    return reinterpret_cast<LRESULT>(pos);
}

// ---- removing ----

LRESULT CLentraxView::OnRemoveEntity(WPARAM wParam, LPARAM lParam)
{
    auto* e = reinterpret_cast<CEntity*>(wParam);
    // The reply is 1 even when there was no document or entity, so it does not tell the sender
    // whether anything was removed.
    if (CLentraxDoc* doc = GetDocument(); doc != nullptr && e != nullptr)
        doc->RemoveEntity(m_nPage, e, lParam != 0 ? TRUE : FALSE);
    return 1;
}

LRESULT CLentraxView::OnDeleteSelection(WPARAM wParam, LPARAM lParam)
{
    // The low word of wParam holds back the commit, and its high word limits the deletion to
    // auxiliary points and lines. lParam asks for warnings when it is nonzero at all, and its high
    // word also admits grouped entities on locked layers. So lParam 0x10000 switches on both,
    // while 1 asks for warnings only.
    const BOOL keepOpen = LOWORD(static_cast<DWORD>(wParam)) != 0;
    const BOOL auxOnly = HIWORD(static_cast<DWORD>(wParam)) != 0;
    const BOOL report = lParam != 0;
    const BOOL groupedOnLocked = HIWORD(static_cast<DWORD>(lParam)) != 0;
    CObList* selection = CPDFuncManager::GetSelectionList();
    CLentraxDoc* doc = GetDocument();
    if (selection == nullptr || doc == nullptr)
        return 0;

    // With one view on the page the document does the whole removal in a single call and this
    // branch returns its count; the commit, repaint and warning messages further down belong to
    // the other branch.
    if (doc->CountPageViews(m_nPage) == 1) {
        // The document removes the lot itself; its list is typed, the
        // selection is not, so the removed ones are taken out afterwards.
        CEntityList work(10);
        for (POSITION pos = selection->GetHeadPosition(); pos;)
            work.AddTail(static_cast<CEntity*>(selection->GetNext(pos)));
        // The document must leave in the work list just the entities it did not remove, because
        // the loop below drops from the selection whatever is no longer found there.
        const int removed = doc->RemoveEntities(m_nPage, &work, keepOpen ? FALSE : TRUE, groupedOnLocked,
                                                auxOnly ? 1 : 0);
        for (POSITION pos = selection->GetHeadPosition(); pos;) {
            // GetNext moves pos on before anything is removed, so taking out the saved position
            // does not disturb the walk.
            POSITION here = pos;
            CObject* e = selection->GetNext(pos);
            // The pointer is only compared, not followed, so this holds even if the removed entity
            // no longer exists.
            if (work.Find(static_cast<CEntity*>(e)) == nullptr)
                selection->RemoveAt(here);
        }
        return static_cast<WORD>(removed);
    }

    if (selection->IsEmpty())
        return 0;
    // Counted before the loop shrinks the list, because the warning at the end compares against
    // the original number.
    const int total = static_cast<int>(selection->GetCount());
    int deleted = 0;
    for (POSITION pos = selection->GetHeadPosition(); pos;) {
        POSITION here = pos;
        auto* e = static_cast<CEntity*>(selection->GetNext(pos));
        if (e == nullptr)
            continue;
        // Cleared for entities that stay as well, since it happens before the lock test.
        e->m_nSelect2 = 0;
        const bool locked = IsOnLockedLayer(m_pPage, e);
        // In the auxiliary mode an entity must be an auxiliary point or line, ungrouped and on an
        // unlocked layer. Otherwise an unlocked layer is enough, and a locked one is overruled
        // only for grouped entities when the sender allowed it: an entity of group 7 on a locked
        // layer goes with the flag and stays without it.
        bool take = false;
        if (auxOnly)
            take = IsAuxiliaryPointOrLine(e) && e->m_nGroup == 0 && !locked;
        else
            take = !locked || (groupedOnLocked && e->m_nGroup != 0);
        if (!take)
            continue;
        // Marked for the removal so that its selection marks go with it.
        e->m_nSelect = 0;
        e->m_bMark = 1;
        // Sent, not posted, so the removal has finished before the mark is taken off. The entity
        // is written to afterwards, so whoever handles the message must not free it.
        SendMessage(VM_REMOVE_ENTITY, reinterpret_cast<WPARAM>(e), 0);
        e->m_bMark = 0;
        selection->RemoveAt(here);
        ++deleted;
    }
    // One commit is requested after the loop, not one per entity, and none when nothing went or
    // the sender asked to keep it open.
    if (deleted > 0 && !keepOpen)
        SendMessage(WM_COMMAND, ID_VIEW_COMMIT_UNDO, 0);
    SendMessage(WM_COMMAND, ID_VIEW_CTRL_RELEASED, 0);
    SendMessage(WM_PAINT, 0, 0);
    if (report) {
        // Of 5 selected entities, none deleted gives the "all locked" text and 3 deleted the "some
        // locked" text. The auxiliary mode leaves out the second, since there entities also stay
        // for other reasons than a lock.
        if (deleted == 0)
            SendMessage(VM_WARNING_TEXT, IDS_VIEW_ALL_LOCKED, 0);
        else if (deleted < total && !auxOnly)
            SendMessage(VM_WARNING_TEXT, IDS_VIEW_SOME_LOCKED, 0);
    }
    return static_cast<WORD>(deleted);
}

LRESULT CLentraxView::OnDeleteSelectedSymbols(WPARAM wParam, LPARAM lParam)
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    if (selection == nullptr || selection->IsEmpty())
        return 0;
    const BOOL groupedOnLocked = HIWORD(static_cast<DWORD>(lParam)) != 0;
    int symbols = 0;
    int deleted = 0;
    for (POSITION pos = selection->GetHeadPosition(); pos;) {
        POSITION here = pos;
        auto* e = static_cast<CEntity*>(selection->GetNext(pos));
        // Other kinds of entity stay selected and are not counted, so the warnings below concern
        // symbols only.
        if (e == nullptr || e->m_nType != ENTITY_SYMBOL)
            continue;
        ++symbols;
        // The same rule as in OnDeleteSelection without the auxiliary mode: an unlocked layer is
        // enough, a locked one needs both a group and the sender's permission.
        if (!((groupedOnLocked && e->m_nGroup != 0) || !IsOnLockedLayer(m_pPage, e)))
            continue;
        e->m_nSelect = 0;
        e->m_bMark = 1;
        SendMessage(VM_REMOVE_ENTITY, reinterpret_cast<WPARAM>(e), 0);
        e->m_bMark = 0;
        selection->RemoveAt(here);
        ++deleted;
    }
    // Here the whole of wParam holds back the commit, not just its low word as in
    // OnDeleteSelection.
    if (deleted > 0 && wParam == 0)
        SendMessage(WM_COMMAND, ID_VIEW_COMMIT_UNDO, 0);
    SendMessage(WM_COMMAND, ID_VIEW_CTRL_RELEASED, 0);
    SendMessage(WM_PAINT, 0, 0);
    if (lParam != 0) {
        // Compared with the symbols met, not with the selection's size: 2 symbols among 6
        // entities, both deleted, give no warning.
        if (deleted == 0)
            SendMessage(VM_WARNING_TEXT, IDS_VIEW_ALL_LOCKED, 0);
        else if (deleted < symbols)
            SendMessage(VM_WARNING_TEXT, IDS_VIEW_SOME_LOCKED, 0);
    }
    return deleted;
}

void CLentraxView::OnCommitUndo()
{
    if (CLentraxDoc* doc = GetDocument())
        doc->CommitUndo(m_nPage);
}

// ---- drawing ----

LRESULT CLentraxView::OnDrawEntityRange(WPARAM wParam, LPARAM lParam)
{
    if (GetSafeHwnd() == nullptr || m_pPage == nullptr || m_pPage->m_pList == nullptr ||
        m_pPage->m_pList->IsEmpty())
        return 1;
    // The document names list positions; the select command names the
    // first entity it added. Either is looked up, never trusted blindly.
    POSITION from = nullptr;
    // Stops at the first node whose position or entity address equals wParam. wParam is only
    // compared, so a stale value simply matches nothing.
    for (POSITION pos = m_pPage->m_pList->GetHeadPosition(); pos != nullptr && from == nullptr;) {
        POSITION here = pos;
        CEntity* e = m_pPage->m_pList->GetNext(pos);
        if (reinterpret_cast<WPARAM>(here) == wParam || reinterpret_cast<WPARAM>(e) == wParam)
            from = here;
    }
    // A start that is no longer on the page draws nothing, and the reply is still 1.
    if (from == nullptr)
        return 1;
    DrawOnWindowNow([&](CDC* dc, CEntityRenderer& renderer) {
        renderer.DrawEntityRange(dc, m_pPage->m_pList, from, reinterpret_cast<POSITION>(lParam));
    });
    return 1;
}

LRESULT CLentraxView::OnDrawRangeInViews(WPARAM wParam, LPARAM lParam)
{
    if (CLentraxDoc* doc = GetDocument())
        doc->DrawPageViewsFrom(m_nPage, reinterpret_cast<POSITION>(wParam), reinterpret_cast<POSITION>(lParam));
    return 0;
}

LRESULT CLentraxView::OnInvalidateAssistLine(WPARAM wParam, LPARAM)
{
    auto* e = reinterpret_cast<CEntity*>(wParam);
    // Handled by this view alone, without the document; entities of another kind are ignored.
    if (e != nullptr && e->m_nType == ENTITY_ASSISTLINE && GetSafeHwnd() != nullptr) {
        CEntityRenderer renderer(this);
        renderer.InvalidateAssistLine(e);
    }
    return 1;
}

LRESULT CLentraxView::OnPaintEntityInViews(WPARAM wParam, LPARAM lParam)
{
    if (CLentraxDoc* doc = GetDocument())
        doc->PaintEntityInViews(m_nPage, reinterpret_cast<CEntity*>(wParam), ColourCode(lParam));
    return 1;
}

LRESULT CLentraxView::OnPaintListInViews(WPARAM wParam, LPARAM lParam)
{
    auto* list = reinterpret_cast<CObList*>(wParam);
    CLentraxDoc* doc = GetDocument();
    if (list == nullptr || doc == nullptr)
        return 1;
    // The list may be long and each entity goes to the page's views separately, so the wait cursor
    // stays up until the function returns.
    CWaitCursor wait;
    const int colour = ColourCode(lParam);
    for (POSITION pos = list->GetHeadPosition(); pos;)
        doc->PaintEntityInViews(m_nPage, static_cast<CEntity*>(list->GetNext(pos)), colour);
    return 1;
}

// ---- symbols and queries ----

LRESULT CLentraxView::OnExplodeSymbol(WPARAM wParam, LPARAM lParam)
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr)
        return 0;
    return doc->PlaceSymbolEntities(m_nPage, reinterpret_cast<CEntity*>(wParam), lParam != 0 ? TRUE : FALSE) ? 1
                                                                                                              : 0;
}

LRESULT CLentraxView::OnReconnectSymbols(WPARAM wParam, LPARAM)
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr)
        return 1;
    // A null wParam is a request of its own: it reconnects all symbols of the page instead of one.
    if (auto* symbol = reinterpret_cast<CEntity*>(wParam))
        doc->ReconnectSymbol(m_pPage, symbol);
    else
        doc->ReconnectSymbols(m_pPage);
    return 1;
}

LRESULT CLentraxView::OnForgetPendingAddition(WPARAM wParam, LPARAM)
{
    CLentraxDoc* doc = GetDocument();
    auto* e = reinterpret_cast<CEntity*>(wParam);
    // The && terms bind before the ?:, so the reply is 1 only when document and entity exist and
    // the document reports that it forgot the addition.
    return doc != nullptr && e != nullptr && doc->ForgetAddedEntity(e) ? 1 : 0;
}

LRESULT CLentraxView::OnPrevEntity(WPARAM wParam, LPARAM)
{
    auto* e = reinterpret_cast<CEntity*>(wParam);
    if (m_pPage == nullptr || e == nullptr)
        return 0;
    // The reply is the entity's address, and 0 when page or entity is missing.
    return reinterpret_cast<LRESULT>(m_pPage->GetPrevEntity(e));
}
