// Groups, cables and symbol decomposition: the selection is copied, the
// copies get their new group codes, the selection is removed with the undo
// step left open and the copies are added back, so one undo step covers the
// whole change.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "commands/PDSelect.h"
#include "common/AppShell.h"
#include "common/EntityCopy.h"
#include "common/EntityListUtil.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Text.h"
#include "platform/win/CmdUI.h"
#include "platform/core/system/AppProfile.h"
#include "uitools/DoubleLine.h"
#include "uitools/StringEx.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewClipboard.h"
#include "view/ViewEditHost.h"
#include "view/ViewEditSupport.h"

#include <vector>

// Regroups the selected entities by replacing them: a handler changes codes on private copies, and
// FinishReAdding puts them into the page and selects the result. Whatever can still call the
// change off, such as too few copies or a cancelled dialog, comes before KvBeginReAdding. From
// there each handler runs through to FinishReAdding without a return, since that is where
// s_bReAdding goes back to 0. Symbol decomposition and cable measuring do not take this path.
int CLentraxView::s_bReAdding = 0;

namespace {

constexpr int kPasteInterrupt = 5;

} // namespace

// Takes over the contents of copies: the page gets entities of its own, and the copies are deleted
// at the end. With an empty list nothing is added and an empty selection is handed over.
void CLentraxView::FinishReAdding(CObList& copies)
{
    CDoublePoint offset(0.0, 0.0), origin(0.0, 0.0);
    CDoubleLine mirror;
    POSITION first = copies.IsEmpty()
                         ? nullptr
                         : AddTransformedCopies(&copies, &offset, &origin, 1.0, 0.0, &mirror, 0, 1, 1, 0);
    auto* selected = new CObList(10);
    if (first != nullptr && m_pPage != nullptr && m_pPage->m_pList != nullptr) {
        // Walks from the first added entity to the end of the page's list, so it relies on the
        // additions standing together at the tail. Pointers are collected from the page, not from
        // copies, which are about to be deleted.
        for (POSITION pos = first; pos;) {
            CEntity* e = m_pPage->m_pList->GetNext(pos);
            if (e == nullptr || e->m_nType == ENTITY_MOVEPEN)
                continue;
            e->m_bRedraw = 1;
            e->m_nSelect = 1;
            SendMessage(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
            selected->AddTail(e);
        }
    }
    CPDFuncManager::AddSelectionList(selected);
    DeleteEntities(&copies);
    s_bReAdding = 0;
}

// ---- Group-izing and Group Cancellation ----

void CLentraxView::OnGroupize()
{
    CObList copies(10);
    const int skipped = KvCopySelection(m_pPage, copies, TRUE);
    if (skipped < 0)
        return;
    // A group needs two members. The page is still untouched here, so dropping the copies is
    // enough to back out.
    if (copies.GetCount() <= 1) {
        DeleteEntities(&copies);
        SendMessage(VM_WARNING_TEXT, IDS_VIEW_ALL_LOCKED, 0);
        return;
    }
    KvBeginReAdding(*this, skipped);
    // The copy that ends the list closes the group; the first real copy
    // opens it; construction copies keep no code of their own meaning.
    auto* last = static_cast<CEntity*>(copies.GetTail());
    // Codes from earlier groups are overwritten, so groups merge: members coded 1, 2, 3 and 1, 3
    // become 1, 2, 2, 2, 3.
    bool opened = false;
    for (POSITION pos = copies.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(copies.GetNext(pos));
        if (e == nullptr || e->IsImaginary())
            continue;
        if (e == last)
            e->m_nGroup = 3;
        else if (!opened)
            e->m_nGroup = 1;
        else
            e->m_nGroup = 2;
        opened = true;
    }
    FinishReAdding(copies);
    // The grouping is already done at this point, and the warning does not take it back. A true
    // answer stores 1 in the profile, which keeps the dialog away from then on.
    if (IsOldVersionDocument() && KvAppShell().GetProfile().GetProfileInt(L"ALERT", L"DISABLE_V40GROUP", 0) == 0) {
        if (ViewEditHost().ShowV40GroupWarning())
            KvAppShell().GetProfile().WriteProfileInt(L"ALERT", L"DISABLE_V40GROUP", 1);
    }
}

void CLentraxView::OnUpdateGroupize(CCmdUI* cmdUI)
{
    if (TheSelectSharedState().optionArea != 0) {
        cmdUI->Enable(FALSE);
        return;
    }
    int singles = 0, groups = 0, cables = 0;
    CountSelection(&singles, &groups, &cables);
    // A group counts as one item: one single and one group make 2 and enable the command, while
    // one group alone does not.
    cmdUI->Enable(singles + groups >= 2 && cables == 0);
}

void CLentraxView::OnGroupCancel()
{
    CObList copies(10);
    if (KvCopySelection(m_pPage, copies, FALSE) < 0)
        return;
    KvBeginReAdding(*this, 0);
    for (POSITION pos = copies.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(copies.GetNext(pos));
        // Cables use m_nGroup as well, so their members keep their codes and are added back
        // unchanged.
        if (e != nullptr && !e->m_bCable)
            e->m_nGroup = 0;
    }
    FinishReAdding(copies);
}

void CLentraxView::OnUpdateGroupCancel(CCmdUI* cmdUI)
{
    int groups = 0;
    CountSelection(nullptr, &groups, nullptr);
    cmdUI->Enable(groups != 0);
}

// ---- Decompose Symbol ----

void CLentraxView::OnDecomposeSymbols()
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    if (selection == nullptr || selection->IsEmpty())
        return;
    // Taken first: the decomposition removes the symbols from the page.
    std::vector<CEntity*> symbols;
    for (POSITION pos = selection->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(selection->GetNext(pos));
        if (e != nullptr && e->m_nType == ENTITY_SYMBOL)
            symbols.push_back(e);
    }
    for (CEntity* s : symbols)
        DecomposeSymbol(s);
    ShowCrosshair(FALSE);
    CPDFuncManager::Cancel();
    // Sent once after the loop, not per symbol, so the commit follows the last decomposition.
    SendMessage(WM_COMMAND, ID_VIEW_COMMIT_UNDO, 0);
}

void CLentraxView::OnUpdateDecomposeSymbols(CCmdUI* cmdUI)
{
    int groups = 0;
    CountSelection(nullptr, &groups, nullptr);
    cmdUI->Enable(KvSelectCommandRuns() && KvSelectionCount() > 0 && groups == 0);
}

// ---- cables ----

void CLentraxView::OnCableize()
{
    CObList copies(10);
    const int skipped = KvCopySelection(m_pPage, copies, TRUE);
    if (skipped < 0)
        return;
    // One entity is enough here, unlike in OnGroupize, because the name text added below opens the
    // cable.
    if (copies.IsEmpty()) {
        SendMessage(VM_WARNING_TEXT, IDS_VIEW_ALL_LOCKED, 0);
        return;
    }
    CString name, comment;
    if (!ViewEditHost().EditCable(name, comment)) {
        DeleteEntities(&copies);
        return;
    }
    KvBeginReAdding(*this, skipped);

    CDoublePoint mark(0.0, 0.0);
    bool haveMark = false;
    auto* last = static_cast<CEntity*>(copies.GetTail());
    std::vector<CDoublePoint> points(256);
    for (POSITION pos = copies.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(copies.GetNext(pos));
        if (e == nullptr || e->IsImaginary())
            continue;
        // Both texts stand at the first mark point any copy yields. If none yields one, mark stays
        // at 0, 0.
        if (!haveMark && e->GetMarkPos(points.data()) != 0) {
            mark = points[0];
            haveMark = true;
        }
        e->m_bCable = 1;
        // No member gets code 1, which belongs to the name text. With three members the codes run
        // 1 for the name, 2 for the comment, then 2, 2, 3.
        e->m_nGroup = e == last ? 3 : 2;
    }

    CStringEx n(name), c(comment);
    n.ConvertLfCode(1);
    c.ConvertLfCode(1);
    auto addText = [&](const CString& text, WORD vertical) {
        auto* t = new CText;
        t->SetText(text.GetString());
        t->SetPoint(mark);
        t->m_dAngle = 0.0;
        t->m_bVertical = 0;
        t->m_nPosiH = 1;
        t->m_nPosiV = vertical;
        t->m_bCable = 1;
        t->m_bRedraw = 1;
        t->m_nGroup = vertical == 2 ? 1 : 2;
        // An answer of 0 means the page did not take the text, so it is still ours to delete.
        if (SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(t), 0) == 0) {
            delete t;
            return static_cast<CEntity*>(nullptr);
        }
        return static_cast<CEntity*>(t);
    };
    // The name is added before the comment, and both before the copies, so the order of adding
    // follows the group codes.
    CEntity* nameText = addText(CString(n), 2);
    CEntity* commentText = addText(CString(c), 0);

    CObList texts(10);
    if (nameText != nullptr)
        texts.AddTail(nameText);
    if (commentText != nullptr)
        texts.AddTail(commentText);
    FinishReAdding(copies);
    // The new selection starts with the cable's two texts.
    if (CObList* now = CPDFuncManager::GetSelectionList(); now != nullptr && !texts.IsEmpty()) {
        // Going backwards while adding at the head leaves the name first and the comment second.
        // Find keeps out a text that FinishReAdding has already selected.
        for (POSITION pos = texts.GetTailPosition(); pos;) {
            auto* t = static_cast<CEntity*>(texts.GetPrev(pos));
            if (now->Find(t) == nullptr) {
                t->m_nSelect = 1;
                now->AddHead(t);
            }
        }
    }
}

void CLentraxView::OnUpdateCableize(CCmdUI* cmdUI)
{
    if (TheSelectSharedState().notOnlyLines != 0) {
        cmdUI->Enable(FALSE);
        return;
    }
    int singles = 0;
    CountSelection(&singles, nullptr, nullptr);
    cmdUI->Enable(singles >= 1);
}

void CLentraxView::OnCableCancel()
{
    CObList copies(10);
    if (KvCopySelection(m_pPage, copies, FALSE) < 0)
        return;
    KvBeginReAdding(*this, 0);
    for (POSITION pos = copies.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the entry's own position is kept for RemoveAt, and pos stays
        // valid after the removal.
        POSITION here = pos;
        auto* e = static_cast<CEntity*>(copies.GetNext(pos));
        if (e == nullptr)
            continue;
        // The texts go by type alone and are not added back, so the cable's name and comment
        // disappear from the page.
        if (e->m_nType == ENTITY_TEXT) {
            copies.RemoveAt(here);
            delete e;
            continue;
        }
        e->m_bCable = 0;
        e->m_nGroup = 0;
    }
    FinishReAdding(copies);
}

void CLentraxView::OnUpdateCableCancel(CCmdUI* cmdUI)
{
    int singles = 0, groups = 0, cables = 0;
    CountSelection(&singles, &groups, &cables);
    // OnCableCancel drops every text among the copies, so a loose text selected beside a cable
    // would be lost with it. Hence only cables may be selected.
    cmdUI->Enable(singles == 0 && groups == 0 && cables >= 1);
}

void CLentraxView::OnCableLength()
{
    if (m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return;
    CObList* riseMarks = CollectUpDownMarks(m_pPage->m_pList);
    ShowCrosshair(FALSE);
    if (ViewEditHost().MeasureCables(m_pPage, CPDFuncManager::GetSelectionList(), riseMarks)) {
        // The pick rectangle and both reference points are set to zero before the tool starts, so
        // it does not begin with values from an earlier operation.
        CPDFuncManager::SetPickRect(CDoubleRect(0.0, 0.0, 0.0, 0.0));
        TheSelectSharedState().pasteReference = CDoublePoint(0.0, 0.0);
        TheViewClipboard().basePoint = CDoublePoint(0.0, 0.0);
        CPDFuncManager::StartInterruptTool(this, m_pPage, kPasteInterrupt);
    }
    delete riseMarks;  // the page's entities stay
}

void CLentraxView::OnUpdateCableLength(CCmdUI* cmdUI)
{
    int singles = 0, groups = 0, cables = 0;
    CountSelection(&singles, &groups, &cables);
    cmdUI->Enable(singles == 0 && groups == 0 && cables != 0);
}

// While m_bDblClk is set, OnLButtonUp swallows one release. Clearing it by command lets the next
// release count as usual.
void CLentraxView::OnClearDoubleClick()
{
    m_bDblClk = 0;
}
