// The view's clipboard commands (Copy, Cut, Paste, Paste to Absolute
// Position, Paste Text), Delete and Select All Data, and the page-wide
// clean-ups: Delete All Data, Delete All Auxiliary Data (the document's
// page-wide edits), Cancel All Groups and the deletion of overlapping elements.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "commands/PDSelect.h"
#include "commands/SelectPageAccess.h"
#include "common/EntityCopy.h"
#include "common/NumberText.h"
#include "controls/ProgressDialog.h"
#include "document/EntityListFunctions.h"
#include "document/LentraxDoc.h"
#include "files/PageWideEdits.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/SpLine.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/win/CmdUI.h"
#include "platform/win/ClientDC.h"
#include "platform/win/Clipboard.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewClipboard.h"
#include "view/ViewMessages.h"
#include "view/ViewState.h"

#include <vector>

namespace {

// A null document counts as not expanded, so callers can pass GetDocument() straight in.
bool IsExpandedDocument(const CLentraxDoc* doc)
{
    return doc != nullptr && (doc->m_nVersion == 9 || doc->m_nVersion == 10);
}

// Same kind and equal by the kind's own comparison; kinds without one
// never match.
bool SameFigure(CEntity* a, CEntity* b)
{
    // This comparison is what makes the casts below valid: both objects are known to be of the
    // kind that the case names.
    if (a->m_nType != b->m_nType)
        return false;
    switch (a->m_nType) {
    case ENTITY_CIRCLE:
        return *static_cast<CCircle*>(a) == *static_cast<CCircle*>(b);
    case ENTITY_ARC:
        return *static_cast<CArc*>(a) == *static_cast<CArc*>(b);
    case ENTITY_SPLINE:
        return *static_cast<CSpLine*>(a) == *static_cast<CSpLine*>(b);
    case ENTITY_PLLINE:
        return *static_cast<CPlLine*>(a) == *static_cast<CPlLine*>(b);
    // Lines, move pens and symbols end here. RemoveOverlappingEntities therefore compares a pen
    // with its line by itself.
    default:
        return false;
    }
}

} // namespace

// ---- paste rules ----

BOOL CLentraxView::CanPasteClipboard() const
{
    // Looks through the clipboard once, noting whether it holds electric entities or connection
    // points, and then judges by the kind of the target document. A running input or an empty
    // clipboard refuses at once.
    const KvViewClipboard& clip = TheViewClipboard();
    if (CPDFuncManager::HasInput() || clip.list.IsEmpty())
        return FALSE;
    const int kind = GetDocKind();
    const bool expanded = IsExpandedDocument(GetDocument());
    bool electric = false;
    bool connection = false;
    for (POSITION pos = clip.list.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(clip.list.GetNext(pos));
        if (e == nullptr)
            continue;
        // The cable mark makes an entity electric whatever its type, so even a plain line can bar
        // a paste.
        if (e->m_bCable)
            electric = true;
        // A symbol with m_bOwn set needs a target of version 9 or 10; one such symbol refuses the
        // whole clipboard.
        if (e->m_nType == ENTITY_SYMBOL && static_cast<CSymbol*>(e)->m_bOwn && !expanded)
            return FALSE;
        switch (e->m_nType) {
        case ENTITY_OPTION:
        case ENTITY_SYMBOL:
        case ENTITY_ELECLINE:
        case ENTITY_OR:
        case ENTITY_TACHIAGE:
            electric = true;
            break;
        case ENTITY_CONTPOINT:
            connection = true;
            break;
        default:
            break;
        }
    }
    // Kind 1 refuses connection points, kinds 4 to 6 refuse electric entities, and kinds 3 and 7
    // refuse both. A circle together with an ENTITY_OR can thus go into kind 1 but not into kind
    // 4. Other kinds have no rule here.
    if (kind == 1 && connection)
        return FALSE;
    if ((kind == 4 || kind == 5 || kind == 6) && electric)
        return FALSE;
    if ((kind == 3 || kind == 7) && (electric || connection))
        return FALSE;
    return TRUE;
}

// ---- copy and cut ----

namespace {

// Fills the clipboard from the selection; the number of entities copied
// (0: everything was locked, and the clipboard keeps what it had).
int FillClipboardFromSelection(CLentraxView* view, CDataContainer* page)
{
    // Gives -1 when nothing is selected, as against 0 when everything was locked; the callers
    // treat both as nothing copied.
    CObList* selection = CPDFuncManager::GetSelectionList();
    if (selection == nullptr || selection->IsEmpty())
        return -1;
    CSelectPageAccess access(page);
    CObList copies;
    // The copies are made in a local list first, so the clipboard is not touched until it is known
    // that there is something to put in.
    const int skipped = CopyEntitiesWithMovePens(selection, &access, &copies, TRUE);
    if (copies.IsEmpty()) {
        view->SendMessage(VM_WARNING_TEXT, IDS_VIEW_ALL_LOCKED, 0);
        return 0;
    }
    // Only now is the old content given up: a copy that copies nothing does
    // not throw away what the user copied before.
    KvEmptyViewClipboard();
    KvViewClipboard& clip = TheViewClipboard();
    // The clipboard takes over the pointers. The local list is destroyed on return, but CObList
    // does not delete the entities in it.
    clip.list.AddTail(&copies);
    if (skipped > 0)
        view->SendMessage(VM_WARNING_TEXT, IDS_VIEW_SOME_LOCKED, 0);
    return static_cast<int>(clip.list.GetCount());
}

// Notes where the content came from, which the paste commands need later. Both callers run it
// after Cancel, so pasteReference is read as Cancel left it.
void RecordClipboardSource(CLentraxView* view, int cut)
{
    KvViewClipboard& clip = TheViewClipboard();
    CLentraxDoc* doc = view->GetDocument();
    clip.sourcePath = doc != nullptr ? doc->GetPathName() : CString();
    clip.sourcePage = view->m_nPage;
    clip.sourceOldVersion = doc != nullptr && doc->m_bOldHeader != 0 ? 1 : 0;
    // Without a page the scale is taken as 1.0 and not 0, since OnEditPasteAbsolute divides by it
    // and refuses 0.
    clip.sourceScale = view->m_pPage != nullptr ? ParseScaleValue(view->m_pPage->m_PageInfo.m_strScale) : 1.0;
    clip.cut = cut;
    clip.basePoint = TheSelectSharedState().pasteReference;
    clip.savedBasePoint = clip.basePoint;
    TheViewState().sourceScale = clip.sourceScale;
}

void HideCursorMark(CLentraxView* view)
{
    // Without a window the flag stays set, as nothing could be drawn. Otherwise the second drawing
    // at the same point removes the mark, and the flag is cleared to match.
    if (!view->m_bCursorMarkShown || view->GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(view);
    view->OnPrepareDC(&dc);
    view->DrawCrosshair(&dc, view->m_ptCursorMark);
    view->m_bCursorMarkShown = 0;
}

} // namespace

int CLentraxView::EditCopy()
{
    // The clipboard is filled before Cancel, because the filling reads the selection of the
    // command that Cancel ends. With nothing copied the command goes on undisturbed.
    if (FillClipboardFromSelection(this, m_pPage) <= 0)
        return 0;
    HideCursorMark(this);
    CPDFuncManager::Cancel();
    RecordClipboardSource(this, 0);
    CLentraxDoc* doc = GetDocument();
    // Done for versions 9 and 10 alone, and it needs the page information, hence the check for a
    // page.
    if (IsExpandedDocument(doc) && m_pPage != nullptr)
        CDLL_Rawfile::SymbolDataSet(&TheViewClipboard().list, nullptr, nullptr, m_pPage->m_PageInfo, 1);
    return 1;
}

int CLentraxView::EditCut()
{
    // The deletion comes after a successful fill, so a selection that is empty or wholly locked
    // removes nothing from the page.
    if (FillClipboardFromSelection(this, m_pPage) <= 0)
        return 0;
    SendMessage(VM_DELETE_SELECTION, 0, 1);
    HideCursorMark(this);
    CPDFuncManager::Cancel();
    CPDFuncManager::RestoreCurrentAttributes();
    RecordClipboardSource(this, 1);
    return 1;
}

void CLentraxView::OnEditCopy()
{
    EditCopy();
}

void CLentraxView::OnEditCut()
{
    EditCut();
}

void CLentraxView::OnUpdateEditCopy(CCmdUI* cmdUI)
{
    cmdUI->Enable(CPDFuncManager::HasSelection() ? TRUE : FALSE);
}

// ---- paste ----

void CLentraxView::OnEditPaste()
{
    PrepareCopy(TRUE);
}

void CLentraxView::OnUpdateEditPaste(CCmdUI* cmdUI)
{
    cmdUI->Enable(CanPasteClipboard());
}

void CLentraxView::OnUpdateEditPasteAbsolute(CCmdUI* cmdUI)
{
    // Without a page the command is off anyway; the 0.0 just gives the comparison a value.
    const double scale = m_pPage != nullptr ? ParseScaleValue(m_pPage->m_PageInfo.m_strScale) : 0.0;
    // The scales are compared exactly. Both come from ParseScaleValue, so two pages with the same
    // scale text give the same number.
    cmdUI->Enable(m_pPage != nullptr && scale == TheViewClipboard().sourceScale && CanPasteClipboard());
}

void CLentraxView::OnEditPasteAbsolute()
{
    KvViewClipboard& clip = TheViewClipboard();
    // The source scale is the divisor of the ratio below, so 0 has to be turned away here.
    if (clip.list.IsEmpty() || m_pPage == nullptr || clip.sourceScale == 0.0)
        return;
    // Equal scales, which the menu state asks for, give a ratio of 1.0, and the entities keep
    // their size.
    const double ratio = ParseScaleValue(m_pPage->m_PageInfo.m_strScale) / clip.sourceScale;
    // The list is known not to be empty, so there is a head. Its default point goes along as the
    // anchor, as an x and y pair.
    auto* head = static_cast<CEntity*>(clip.list.GetHead());
    const CDoublePoint q = head->GetDefaultPoint();
    const double anchor[2] = {q.x, q.y};
    CDoublePoint offset;
    CDoublePoint base;
    CDoubleLine mirror;
    AddTransformedCopies(&clip.list, &offset, &base, ratio, 0.0, &mirror, 0, 1, 1, 0, nullptr, 0, 0.0, nullptr,
                         nullptr, 0, 1, anchor);
}

void CLentraxView::OnEditPasteText()
{
    // Both reference points are cleared before the tool starts, so a point left from an earlier
    // copy does not carry over to the text.
    TheSelectSharedState().pasteReference = CDoublePoint(0.0, 0.0);
    TheViewClipboard().basePoint = CDoublePoint(0.0, 0.0);
    CPDFuncManager::StartInterruptTool(this, m_pPage, 6);
}

void CLentraxView::OnUpdateEditPasteText(CCmdUI* cmdUI)
{
    // Windows offers CF_TEXT also when a program has put just Unicode text on the clipboard, so
    // this one format covers both.
    cmdUI->Enable(IsClipboardFormatAvailable(CF_TEXT) && !CPDFuncManager::HasSelection());
}

// ---- delete and select all ----

int CLentraxView::EditDelete()
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    if (selection == nullptr || selection->IsEmpty())
        return 0;
    // Counted before the message is sent, because the deletion changes the selection it is
    // compared with.
    const int n = static_cast<int>(selection->GetCount());
    const int removed = static_cast<int>(SendMessage(VM_DELETE_SELECTION, 0, 1));
    // If all went, the command ends and the current attributes come back. If 5 were selected and 3
    // removed, the command is kept and DeleteSelection deals with the selection instead. The
    // number removed is returned either way.
    if (removed == n) {
        HideCursorMark(this);
        CPDFuncManager::Cancel();
        CPDFuncManager::RestoreCurrentAttributes();
    } else {
        CPDFuncManager::DeleteSelection();
    }
    return removed;
}

void CLentraxView::OnEditDelete()
{
    EditDelete();
}

void CLentraxView::OnEditSelectAll()
{
    // The order matters: the running command ends, tool 1 starts on this page, and SelectAll then
    // has a tool to work with.
    CPDFuncManager::Cancel();
    HideCursorMark(this);
    CPDFuncManager::StartInterruptTool(this, m_pPage, 1);
    // Asks for the cursor at once; otherwise the old one would stay until the mouse moves.
    SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(GetSafeHwnd()), 0);
    CPDFuncManager::SelectAll();
}

void CLentraxView::OnUpdateEditSelectAll(CCmdUI* cmdUI)
{
    cmdUI->Enable(!CPDFuncManager::HasInput() && m_pPage != nullptr && m_pPage->m_pList != nullptr &&
                  !m_pPage->m_pList->IsEmpty());
}

// ---- page-wide clean-ups ----

void CLentraxView::OnDeleteAllData()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return;
    // MB_DEFBUTTON2 puts the default on No, so that pressing Enter by habit does not empty the
    // page.
    if (AfxMessageBox(IDS_VIEW_ASK_DELETE_ALL, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return;
    // The selection must not hold entities that leave the page.
    CPDFuncManager::ClearSelection();
    CPageWideEdits::DeleteAllPageData(*doc, m_nPage, TRUE);
}

void CLentraxView::OnDeleteAllAuxiliary()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return;
    if (AfxMessageBox(IDS_VIEW_ASK_DELETE_AUXILIARY, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return;
    // Here too the selection is dropped before the edit, as it may hold auxiliary entities that
    // are about to go.
    CPDFuncManager::ClearSelection();
    CPageWideEdits::DeleteAuxiliaryData(*doc, m_nPage, TRUE);
}

void CLentraxView::OnUpdateCancelAllGroups(CCmdUI* cmdUI)
{
    // Offered just while nothing is selected, so groups are not dissolved under a running
    // selection.
    cmdUI->Enable(CPDFuncManager::HasSelection() ? FALSE : TRUE);
}

void CLentraxView::OnCancelAllGroups()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return;
    if (AfxMessageBox(IDS_VIEW_ASK_CANCEL_GROUPS, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The group numbers are changed directly in the entities without an undo record, so the
    // earlier history would no longer fit the page.
    doc->ClearUndoHistory(m_nPage);
    {
        CWaitCursor wait;
        for (POSITION pos = m_pPage->m_pList->GetHeadPosition(); pos;) {
            CEntity* e = m_pPage->m_pList->GetNext(pos);
            // Entities marked as cable keep their group. The page is saved afterwards even if no
            // entity was in a group.
            if (e != nullptr && e->m_nGroup != 0 && !e->m_bCable) {
                e->m_nGroup = 0;
                e->m_nGroupNo = 0;
            }
        }
        if (!m_pPage->m_pList->IsEmpty())
            doc->SavePage(m_nPage, TRUE);
    }
    AfxMessageBox(IDS_VIEW_GROUPS_CANCELLED, MB_OK | MB_ICONINFORMATION);
}

int CLentraxView::RemoveOverlappingEntities(CProgressDialog* progress)
{
    if (m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return 0;
    CEntityList* list = m_pPage->m_pList;
    // A snapshot in page order, so that the loop can look at the neighbours by index; the page
    // list itself is not changed until all are sorted.
    std::vector<CEntity*> all;
    for (POSITION pos = list->GetHeadPosition(); pos;)
        all.push_back(list->GetNext(pos));

    std::vector<CEntity*> pairs;      // move pens with their lines, and what follows a pen
    std::vector<CEntity*> kept;       // everything else
    std::vector<CEntity*> doomed;
    // The pen and line pairs that later pairs are compared with. Pairs whose chain goes on are not
    // entered, so they cannot cause a later pair to be deleted.
    std::vector<std::pair<CEntity*, CEntity*>> pairRecords;
    // Where each entity went: 1 pairs, 2 kept, 3 deleted.
    std::vector<int> placed(all.size(), 0);
    int removed = 0;
    bool cancelled = false;
    // Cancelling just sets a flag. The entities in hand are still placed, and the loop stops at
    // its next test.
    auto step = [&]() {
        if (progress == nullptr)
            return;
        progress->StepIt();
        if (progress->CheckCancelButton())
            cancelled = true;
    };
    auto status = [&]() {
        if (progress == nullptr)
            return;
        CString format;
        format.LoadString(IDS_VIEW_REMOVING_OVERLAPS);
        CString text;
        text.Format(format, removed);
        progress->SetStatus(text);
    };
    auto put = [&](std::size_t i, int where) {
        placed[i] = where;
        if (where == 1)
            pairs.push_back(all[i]);
        else if (where == 2)
            kept.push_back(all[i]);
        else
            doomed.push_back(all[i]);
    };
    // A line continuing a chain goes where the segment before it went, so
    // its start stays the entity before it; it is never compared.
    auto followsChain = [&](std::size_t i) {
        return i > 0 && all[i]->m_nType == ENTITY_LINE && placed[i - 1] != 0;
    };

    std::size_t i = 0;
    while (i < all.size() && !cancelled) {
        status();
        CEntity* e = all[i];
        // For pen, line, line the first two go to pairs together, and the third follows them there
        // because placed[i - 1] is 1. After a kept circle, a line goes to kept in the same way.
        if (followsChain(i) && placed[i - 1] != 3) {
            put(i, placed[i - 1]);
            ++i;
        } else if (e->m_nGroup != 0) {
            // Grouped entities stay without being compared. They are in kept all the same, so a
            // later ungrouped figure equal to one of them is deleted.
            put(i, 2);
            ++i;
        } else if (e->m_nType != ENTITY_MOVEPEN) {
            // An entity a line starts from stays, or the line would lose its start.
            const bool startsLine = i + 1 < all.size() && all[i + 1]->m_nType == ENTITY_LINE;
            bool match = false;
            // Compared with what was kept before it, so the first of several equal figures stays
            // and the later ones go. The time grows with the square of the number of such figures.
            for (std::size_t k = 0; !startsLine && !match && k < kept.size(); ++k)
                match = SameFigure(e, kept[k]);
            if (match)
                ++removed;
            put(i, match ? 3 : 2);
            ++i;
        } else if (i + 1 < all.size() && all[i + 1]->m_nType == ENTITY_LINE) {
            CEntity* line = all[i + 1];
            // A chain going on after this segment keeps its first segment.
            const bool chainGoesOn = i + 2 < all.size() && all[i + 2]->m_nType == ENTITY_LINE;
            bool match = false;
            if (!chainGoesOn) {
                // Pen and line must both be equal to those of one recorded pair; the same line
                // drawn with a different pen is not an overlap.
                for (const auto& p : pairRecords)
                    if (*static_cast<CMovePen*>(e) == *static_cast<CMovePen*>(p.first) &&
                        *static_cast<CLine*>(line) == *static_cast<CLine*>(p.second)) {
                        match = true;
                        break;
                    }
            }
            if (match) {
                // Counts the pair once though two entities go: three equal pairs give 2 as the
                // number removed, with four entities deleted.
                ++removed;
                put(i, 3);
                put(i + 1, 3);
            } else {
                put(i, 1);
                put(i + 1, 1);
                if (!chainGoesOn)
                    pairRecords.emplace_back(e, line);
            }
            // One step here and one at the end of the loop, since two entities were used up and
            // the bar's range is the number of entities.
            step();
            i += 2;
        } else {
            // A pen without a line after it is kept, and so is whatever follows it, neither of
            // them compared. A pen at the very end goes alone.
            put(i, 1);
            if (i + 1 < all.size()) {
                put(i + 1, 1);
                step();
                i += 2;
            } else {
                ++i;
            }
        }
        step();
    }
    // Cancelled: the rest stays behind the kept ones, in page order.
    for (; i < all.size(); ++i)
        if (placed[i] == 0)
            kept.push_back(all[i]);

    // Just the list entries go; the entities live on in the vectors. The page is rebuilt with the
    // pairs first and the kept ones after them, so the drawing order can change.
    list->RemoveAll();
    CEntity* previous = nullptr;
    POSITION previousPos = nullptr;
    // Emptying the list made all stored positions worthless, so m_Pos is set anew for each entity.
    // A line also gets its start again, as the entity appended just before it, which is why a
    // chain has to stay together in one vector.
    auto append = [&](CEntity* e) {
        e->m_Pos = list->AddTail(e);
        if (e->m_nType == ENTITY_LINE) {
            static_cast<CLine*>(e)->m_pStart = previous;
            static_cast<CLine*>(e)->m_posStart = previousPos;
        }
        previous = e;
        previousPos = e->m_Pos;
    };
    for (CEntity* e : pairs)
        append(e);
    for (CEntity* e : kept)
        append(e);
    // Deleted last, when the rebuilt list no longer refers to them.
    for (CEntity* e : doomed) {
        e->m_Pos = nullptr;
        delete e;
    }
    return removed;
}

void CLentraxView::OnDeleteOverlapping()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr || m_pPage->m_pList == nullptr || m_pPage->m_pList->IsEmpty())
        return;
    if (AfxMessageBox(IDS_VIEW_ASK_DELETE_OVERLAPS, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CProgressDialog progress;
    const BOOL shown = progress.Create(this);
    if (shown) {
        progress.SetRange(0, static_cast<int>(m_pPage->m_pList->GetCount()));
        progress.SetStep(1);
        // The routine can be cancelled, but this command does not offer it to the user.
        progress.HideCancelButton();
    }
    // The doomed entities are really deleted and the list is rebuilt, so older undo steps could
    // refer to objects that are gone.
    doc->ClearUndoHistory(m_nPage);
    // Nothing may keep pointing at entities about to go.
    CPDFuncManager::Cancel();
    CPDFuncManager::ClearSelection();
    m_snapPreviewEntities.RemoveAll();
    int removed = 0;
    {
        CWaitCursor wait;
        // If the dialog could not be created the routine gets null and works without showing
        // progress.
        removed = RemoveOverlappingEntities(shown ? &progress : nullptr);
    }
    if (shown)
        progress.DestroyWindow();
    // Marked modified and shown at once: unmarked, the removal would be lost
    // at the next page change or written without the user being asked.
    if (removed > 0) {
        m_pPage->SetModified(TRUE);
        doc->UpdateRecordCount(m_nPage);
    }
    Invalidate(TRUE);
    CString format;
    format.LoadString(IDS_VIEW_OVERLAPS_DELETED);
    CString text;
    text.Format(format, removed);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}
