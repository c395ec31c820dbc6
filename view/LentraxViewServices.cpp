// What the view does on its page for its mouse handlers, menu commands and
// messages: the snap of a pointer position, the scroll layout of a zoom,
// the Alt-key circuit commands, decomposing and removing symbols, editing
// the selected symbols one by one, and the parts-list codes of texts.

#include "view/LentraxView.h"
#include "view/ViewEditSupport.h"

#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "common/AutoAttributes.h"
#include "common/EntityCopy.h"
#include "common/FrameTextLayout.h"
#include "common/NumberText.h"
#include "common/PageAccess.h"
#include "common/PageReadingOrder.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/SymbolDefinitions.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/win/WinApi.h"
#include "render/EntitySearch.h"
#include "settings/ProgramSettings.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewHost.h"
#include "view/ViewState.h"

#include <cmath>
#include <vector>

namespace {

// Every kind but the ones a snap never lands on.
constexpr unsigned kSnapKindFilter = 0x700F7FFFu;
// Compared with the x and y differences separately in RemoveSymbolsAt, so it describes a small
// square, not a circle.
constexpr double kSymbolPlaceTolerance = 0.001;
// The answer to the attribute editing message on which RenewSelectedSymbols puts the original
// symbol back and stops.
constexpr UINT kEditSymbolCancelled = 0;

using CViewPageAccess = CEditPageAccess;

// The page's list with the format's entities in front for a snap; the
// page's own list comes back when it goes. The entities are not copied.
class CFormatSnapList {
public:
    // Without a format or its list the constructor changes nothing and m_bActive stays false, so
    // the destructor leaves the page alone too.
    CFormatSnapList(CDataContainer* page, const CDataContainer* format) : m_pPage(page)
    {
        if (format == nullptr || format->m_pList == nullptr)
            return;
        m_pSaved = page->m_pList;
        m_merged.AddTail(format->m_pList);
        if (m_pSaved != nullptr)
            m_merged.AddTail(m_pSaved);
        // From here the page points at a member of this object. An entity added to the page's list
        // meanwhile would land in the merged list and be lost to the page when the object goes.
        page->m_pList = &m_merged;
        m_bActive = true;
    }
    ~CFormatSnapList()
    {
        // The flag decides, not m_pSaved, because a page may have had a null list and must then
        // get that null back.
        if (m_bActive)
            m_pPage->m_pList = m_pSaved;
        // The entities still belong to the page and the format, so the list is emptied without
        // deleting them.
        m_merged.RemoveAll();
    }
    // A copy would restore the page's list a second time, perhaps after the page has moved on to
    // another one.
    CFormatSnapList(const CFormatSnapList&) = delete;
    CFormatSnapList& operator=(const CFormatSnapList&) = delete;

private:
    CDataContainer* m_pPage;
    CEntityList* m_pSaved = nullptr;
    CEntityList m_merged{10};
    bool m_bActive = false;
};

} // namespace

// ---- snap ----

int CLentraxView::SnapAtPoint(CDC* dc, CPoint client, const CDoublePoint& world, CDoublePoint& snapped,
                              CObList* owners)
{
    // Returns 0 for no snap, 9 for a circuit grid node taken directly, or else the kind found by
    // the search. On 0 the caller's point is left unchanged.
    if (m_pPage == nullptr)
        return 0;
    const auto& detect = TheProgramSettings().detect;
    // With this setting a grid node wins before any entity is looked at; if no node is found, the
    // ordinary search below still runs.
    if (detect.cgridOnly != 0 && HasCircuitGrid() && CPDFuncManager::WantsSnap() != 0) {
        CDoublePoint node;
        if (FindCircuitGridPoint(client, node, nullptr)) {
            snapped = node;
            return 9;
        }
    }
    const bool withFormat = GetDocKind() == 1 && m_pPage->m_PageInfo.m_bFormatHidden == 0;
    // Must be declared before the search and live until the return: locals are destroyed in
    // reverse order, so the search is gone before the page gets its own list back.
    CFormatSnapList merged(m_pPage, withFormat ? m_pFormat.Get() : nullptr);

    CDoubleRect box = MakePickRect(world, CPDFuncManager::GetPickAperture());
    // Recorded before the test for a wanted snap, so the pick rectangle follows the pointer even
    // when the method then returns 0.
    CPDFuncManager::SetPickRect(box);
    if (CPDFuncManager::WantsSnap() == 0)
        return 0;

    CEntitySearch search(m_pPage, &m_wofp, dc);
    const KvViewState& state = TheViewState();
    int flags = 0;
    if (state.snapCentre)
        flags |= SNAP_CENTER;
    if (state.snapDivision)
        flags |= SNAP_MIDDLE;
    // Centre and division snaps exclude the rest: with either one on, the cross, edge, online and
    // grid settings are not consulted.
    if (flags == 0) {
        if (detect.cross != 0)
            flags |= SNAP_CROSS;
        if (detect.edge != 0)
            flags |= SNAP_EDGE;
        if (detect.online != 0)
            flags |= SNAP_ONLINE;
        if (detect.grid != 0) {
            // The grid takes part as work lines handed to the search, and a circuit grid node near
            // the pointer as its fixed point.
            search.m_nWorkLineCount = GetGridSnapLines(client, search.m_WorkLines);
            CDoublePoint node;
            if (FindCircuitGridPoint(client, node, nullptr)) {
                search.m_bFixedPoint = 1;
                search.m_ptFixed = node;
            }
        }
    }
    // The search works on a copy, so a failed snap cannot alter the caller's point.
    CDoublePoint point = snapped;
    if (!search.SnapPoint(box, point, flags, kSnapKindFilter))
        return 0;
    snapped = point;
    // The caller gets pointers to the entities that gave the snap, not ownership; null means it
    // does not want them.
    if (owners != nullptr)
        for (POSITION pos = search.m_ResultEntities.GetHeadPosition(); pos;)
            owners->AddTail(search.m_ResultEntities.GetNext(pos));
    return search.m_nSnapKind;
}

void CLentraxView::ComputeScrollLayout(CSize& total, double W, double H, double x, double y, double w, double h,
                                       CPoint& position, CPoint& offset) const
{
    KvComputeScrollLayout(total, W, H, x, y, w, h, ViewHost().GetWindowsVersionClass(), position, offset);
}

// ---- Alt keys on a circuit page ----

BOOL CLentraxView::HasCircuitGrid() const
{
    if (GetDocKind() != 1 || m_pPage == nullptr)
        return FALSE;
    const CPageInfo& info = m_pPage->m_PageInfo;
    // A page needs a kind below 7 and at least one row and one column; a zero in either count
    // means no circuit grid.
    return info.pageKind < 7 && info.rowCount != 0 && info.columnCount != 0 ? TRUE : FALSE;
}

void CLentraxView::OnAltKey(UINT key)
{
    // GetKeyState is negative while a key is held, so a value of 0 or more means Alt is up.
    if (GetKeyState(VK_MENU) >= 0 || !HasCircuitGrid() || !m_bOnLineNumber)
        return;
    const CPageInfo& info = m_pPage->m_PageInfo;
    int line = info.m_nDirection == 1 ? m_nGridColumn : m_nGridRow;
    const int d = TheViewState().circuitGridDivision;
    if (d >= 2)
        line = (line + d - 1) / d;
    switch (key) {
    case VK_INSERT:
        SendMessage(VM_INSERT_ROWS, static_cast<WPARAM>(line), 1);
        break;
    case VK_DELETE:
        SendMessage(VM_DELETE_ROWS, static_cast<WPARAM>(line + 1), 1);
        break;
    case VK_RETURN: {
        if (info.m_nDirection != 0 || info.pageKind != 1)
            break;
        auto& config = TheProgramSettings().config;
        // Once disableLmnp is set the question is skipped. The choice not to ask again is stored
        // only when the move is confirmed; a refusal leaves the setting as it was.
        if (config.disableLmnp == 0) {
            BOOL dontShowAgain = FALSE;
            if (!ViewHost().ConfirmLineMoveToNewPage(dontShowAgain))
                break;
            config.disableLmnp = dontShowAgain ? 1 : 0;
        }
        if (CLentraxDoc* doc = GetDocument())
            ViewHost().MoveLinesToNewPage(*doc, m_nPage, line);
        break;
    }
    default:
        break;
    }
}

// ---- symbols ----

int CLentraxView::DecomposeSymbol(CEntity* symbol)
{
    // Returns 1 on every path, also when nothing was decomposed, so the result does not tell the
    // caller whether the page changed.
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr || symbol == nullptr || symbol->m_nType != ENTITY_SYMBOL)
        return 1;
    auto* s = static_cast<CSymbol*>(symbol);
    CDoublePoint base;
    CEntityList* figures = GetSymbolEntityList(m_pPage->m_PageInfo.m_strSymbolLibrary, s, base);
    if (figures == nullptr || figures->IsEmpty())
        return 1;
    // Carries the definition's base point onto the symbol's position: base (2, 3) and origin (10,
    // 10) give the offset (8, 7).
    CDoublePoint offset(s->m_ptOrigin.x - base.x, s->m_ptOrigin.y - base.y);
    CDoublePoint origin = s->m_ptOrigin;
    // The angle is rounded to five decimals and turned from degrees into radians: 90 becomes about
    // 1.5708.
    const double angle = RoundToDecimals(s->m_dAngle, 5) * 0.017453292;
    const double scale = s->m_dScale * 10.0;
    // Copies transformed about the symbol's position with the symbol passed
    // along, so that its attribute texts take their values (and connection
    // points stay behind). The step stays open: the symbol's removal belongs
    // to it, and the caller closes it (command 32887) so one undo brings the
    // symbol back.
    AddTransformedCopies(figures, &offset, &origin, scale, angle, nullptr, 0, 1, 0, 0, symbol);
    s->ClearAttTextUsedFlag();
    // Removal comes last, because the copying above still reads the symbol for its attribute
    // texts.
    doc->RemoveEntity(m_nPage, symbol, FALSE);
    return 1;
}

int CLentraxView::RemoveSymbolsAt(double x, double y)
{
    if (m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return 0;
    // Collected first: each removal changes the list being walked.
    std::vector<CEntity*> found;
    for (POSITION pos = m_pPage->m_pList->GetHeadPosition(); pos;) {
        CEntity* e = m_pPage->m_pList->GetNext(pos);
        if (e == nullptr || e->m_nType != ENTITY_SYMBOL)
            continue;
        const CDoublePoint& at = static_cast<CSymbol*>(e)->m_ptOrigin;
        // For a place at x = 10, a symbol at 10.0005 matches and one at 10.002 does not; y has to
        // pass as well.
        if (std::fabs(at.x - x) <= kSymbolPlaceTolerance && std::fabs(at.y - y) <= kSymbolPlaceTolerance)
            found.push_back(e);
    }
    for (CEntity* e : found)
        SendMessage(VM_REMOVE_ENTITY, reinterpret_cast<WPARAM>(e), 0);
    // Counts the symbols found and sent for removal; the answers to the messages are not looked
    // at.
    return static_cast<int>(found.size());
}

// Edits each selected symbol on a duplicate that takes its place on the page, so the untouched
// original can go into the undo record. answered becomes TRUE only when the last message's result
// is returned, which tells a 0 from there apart from an early 0.
LRESULT CLentraxView::RenewSelectedSymbols(BOOL kpKnOnly, BOOL continued, int row, BOOL* answered)
{
    if (answered != nullptr)
        *answered = FALSE;
    CObList* selection = CPDFuncManager::GetSelectionList();
    CLentraxDoc* doc = GetDocument();
    if (selection == nullptr || doc == nullptr || m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return 0;
    // The selection list itself is sorted, so the dialogs come up in that order and the selection
    // keeps it afterwards.
    SortEntitiesByPageDirection(selection, &m_pPage->m_PageInfo, FALSE);
    // The row takes 15 bits and the top bit marks it as given. Row 5 with kpKnOnly makes flags
    // 0x80050003, from which OnEditSymbolAttributes reads startAtRow, row 5, passedFlag and
    // eraseAround.
    const WORD high = continued ? static_cast<WORD>((row & 0x7FFF) | 0x8000) : 0;
    const LPARAM flags = MAKELONG(kpKnOnly ? 3 : 1, high);
    int changed = 0;
    for (POSITION pos = selection->GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the symbol's own position is kept for exchanging it in the
        // selection later.
        POSITION here = pos;
        auto* e = static_cast<CEntity*>(selection->GetNext(pos));
        if (e == nullptr || e->m_nType != ENTITY_SYMBOL || e->m_nGroup != 0)
            continue;
        if (kpKnOnly && !HasKpOrKnAttribute(*static_cast<CSymbol*>(e)))
            continue;
        // A symbol that is not in the page's list is skipped before a duplicate is made, so
        // nothing has to be freed.
        POSITION at = m_pPage->m_pList->Find(e);
        CEntity* copy = at != nullptr ? e->Duplicate() : nullptr;
        if (copy == nullptr)
            continue;
        copy->m_bMark = 1;
        // The exchange comes before the editing, so the dialog and its repaints work on a symbol
        // that is on the page. Each m_Pos has to follow its entity's place in the list.
        m_pPage->m_pList->RemoveAt(at);
        e->m_Pos = nullptr;
        copy->m_Pos = m_pPage->m_pList->AddTail(copy);
        if (static_cast<UINT>(SendMessage(VM_EDIT_SYMBOL_ATTRIBUTES, reinterpret_cast<WPARAM>(copy), flags)) ==
            kEditSymbolCancelled) {
            // The copy leaves the list before it is deleted, so no dangling pointer stays on the
            // page. The original returns at the tail, not at its old place, and the remaining
            // symbols are not offered; earlier edits stand.
            m_pPage->m_pList->RemoveAt(m_pPage->m_pList->Find(copy));
            delete copy;
            e->m_Pos = m_pPage->m_pList->AddTail(e);
            break;
        }
        // Without this the selection would still point at the symbol taken off the page.
        selection->SetAt(here, copy);
        e->m_bMark = 0;
        // The original is handed to the undo record and must not be deleted here.
        doc->RecordRemovedEntity(m_nPage, e);
        doc->RecordAddedEntity(m_nPage, copy);
        ++changed;
    }
    // One commit for the whole run: three edited symbols are undone together, and a cancel at the
    // first leaves nothing to commit.
    if (changed > 0)
        doc->CommitUndo(m_nPage);
    if (SendMessage(VM_CIRCUIT_SNAP_ALLOWED, 0, 0) == 0)
        return 0;
    SendMessage(WM_COMMAND, VC_POINTER_MOVE, 0);
    if (answered != nullptr)
        *answered = TRUE;
    return SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(GetSafeHwnd()), MAKELONG(HTCLIENT, WM_MOUSEMOVE));
}

// ---- parts-list codes of texts ----

void CLentraxView::AddPlainCopies(CObList& source, BOOL closeStep, CObList* added)
{
    // The source list keeps its entities; the page receives duplicates of them.
    for (POSITION pos = source.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(source.GetNext(pos));
        CEntity* copy = e != nullptr ? e->Duplicate() : nullptr;
        if (copy == nullptr)
            continue;
        // GetNext has already moved pos, so a null pos means the last entry, the only one whose
        // message may carry the closing 1.
        const LPARAM close = closeStep && pos == nullptr ? 1 : 0;
        if (SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(copy), close) == 0) {
            delete copy;  // the page did not take it
            continue;
        }
        // These entities now belong to the page, so the caller may use the list but must not
        // delete what is in it.
        if (added != nullptr)
            added->AddTail(copy);
    }
}

// Replaces the selection instead of editing in place: copies are taken, the originals deleted, the
// texts among the copies changed, and duplicates added and selected. Returns the number of texts
// handled.
int CLentraxView::AppendPartsAttributeToTexts(const wchar_t* code)
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    if (selection == nullptr || selection->IsEmpty() || m_pPage == nullptr)
        return 0;
    CObList local(10);
    CViewPageAccess access(m_pPage);
    // A nonzero result only brings a warning; the work goes on with the entities that were copied.
    if (CopyEntitiesWithMovePens(selection, &access, &local, TRUE) != 0)
        SendMessage(VM_WARNING_TEXT, IDS_VIEW_SOME_LOCKED, 0);

    // Grouped entities on locked layers go too; the step stays open for
    // the copies, the last of which closes it.
    SendMessage(VM_DELETE_SELECTION, 1, 0x10000);

    // A null code gives an empty prefix, so the texts only lose the mark they had.
    const CString prefix = code != nullptr ? CString(code) : CString();
    int count = 0;
    for (POSITION pos = local.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(local.GetNext(pos));
        if (e == nullptr || e->m_nType != ENTITY_TEXT)
            continue;
        auto* text = static_cast<CText*>(e);
        // The old mark goes before the new one is set, so codes do not pile up: if stripping
        // leaves ABC, the code !NJ makes it "!NJ ABC".
        const CString stripped = StripMarkPrefix(CString(text->m_Text));
        CString result = stripped;
        if (!prefix.IsEmpty())
            result.Format(L"%s %s", prefix.GetString(), stripped.GetString());
        text->SetText(result.GetString());
        ++count;
    }

    CObList added(10);
    AddPlainCopies(local, TRUE, &added);
    // Allocated on the heap because it is handed to the function manager below and not deleted
    // here.
    auto* selected = new CObList(10);
    for (POSITION pos = added.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(added.GetNext(pos));
        // Move pens return to the page with the rest but are kept out of the new selection.
        if (e->m_nType == ENTITY_MOVEPEN)
            continue;
        // Set before the repaint, so that the entity is drawn as selected.
        e->m_nSelect = 1;
        SendMessage(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
        selected->AddTail(e);
    }
    CPDFuncManager::AddSelectionList(selected);
    // Possible only because AddPlainCopies put duplicates on the page; the local copies are still
    // owned here.
    DeleteEntities(&local);

    CString pattern;
    // The resource text is used as a format with one int argument, so a changed text has to keep
    // its matching placeholder.
    pattern.LoadString(IDS_VIEW_PROCESSED_STRINGS);
    CString message;
    message.Format(pattern.GetString(), count);
    // Here wParam is a pointer to text and lParam is 1, while the earlier warning passes a string
    // id with 0. The text is a local, so the message has to be sent, not posted.
    SendMessage(VM_WARNING_TEXT, reinterpret_cast<WPARAM>(message.GetString()), 1);
    return count;
}

void CLentraxView::OnAppendPartsAttribute(UINT id)
{
    // The order is that of the command ids: 33838 gives !MN, 33846 gives !SP and 33861 gives !R8.
    // A code inserted in the middle would shift the commands after it.
    static const wchar_t* const kCodes[] = {L"!MN", L"!NJ", L"!NE", L"!SC", L"!RA", L"!MJ", L"!ME", L"!NM",
                                            L"!SP", L"!PR", L"!SJ", L"!SE", L"!PN", L"!UT", L"!TS", L"!TP",
                                            L"!R1", L"!R2", L"!R3", L"!R4", L"!R5", L"!R6", L"!R7", L"!R8"};
    constexpr UINT kFirst = 33838;
    constexpr UINT kCount = sizeof kCodes / sizeof kCodes[0];
    // An id outside the table's range passes null, which removes marks without setting a new one.
    AppendPartsAttributeToTexts(id >= kFirst && id < kFirst + kCount ? kCodes[id - kFirst] : nullptr);
}
