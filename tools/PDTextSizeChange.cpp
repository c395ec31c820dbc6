/*
 * Tries new sizes on a picked text in place, then swaps it for a resized copy. Pick stores the
 * entity and its starting size and moves m_nPoints to 1; from there OnInputBarValue changes the
 * page's own entity, and a click or ApplyTypedInput ends in Decide. Back leaves without a change
 * by restoring m_startSize. m_pPicked points to an entity that belongs to the page, so both Decide
 * and Back clear it when they finish.
 */
#include "tools/PDTextSizeChange.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "document/DataContainer.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Text.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"
#include "render/EntitySearch.h"
#include "tools/TextToolSupport.h"
#include "tools/ToolSupport.h"

using namespace kvtools;

namespace {

constexpr unsigned kSizeChangeMask = 8u;
constexpr UINT IDS_SIZE_CHANGE_GROUPED = 24524;
constexpr UINT IDS_SIZE_CHANGE_LABEL = 24444;
constexpr double kSizeChangeSmallest = 1.0;
constexpr double kSizeChangeLargest = 1280.0;
// Drawing modes of view message 32813.
constexpr LPARAM kSizeChangeDrawNormal = 0;
constexpr LPARAM kSizeChangeDrawErase = 10;

void SizeChangeRepaint(CPDFunc& f, CEntity* e, LPARAM mode)
{
    SendToToolView(f, VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), mode);
}

} // namespace

double CPDTextSizeChange::TextSizeOf(const CEntity* e)
{
    if (auto* t = dynamic_cast<const CText*>(e)) {
        return t->m_dHeight;
    }
    if (auto* c = dynamic_cast<const CCircumStr*>(e)) {
        return c->m_dHeight;
    }
    return 0.0;
}

void CPDTextSizeChange::SetTextSizeOf(CEntity* e, double size)
{
    if (auto* t = dynamic_cast<CText*>(e)) {
        t->m_dHeight = size;
    } else if (auto* c = dynamic_cast<CCircumStr*>(e)) {
        c->m_dHeight = size;
    }
}

void CPDTextSizeChange::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? 24445 : 24446);
}

UINT CPDTextSizeChange::NameId() const { return 24443; }

void CPDTextSizeChange::SetCursor(CPoint*)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CPDTextSizeChange::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        Pick();
    } else if (m_pPicked != nullptr) {
        Decide(TextSizeOf(m_pPicked));
    }
    Start();
    ShowInputBar();
}

void CPDTextSizeChange::Pick()
{
    if (m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr) {
        return;
    }
    CEntitySearch search(m_pDataContainer, GetSearchContext());
    CDoubleRect box = m_pickRect;
    box.NormalizeRect();
    CEntityList* found = search.FindGroupAt(box, kSizeChangeMask);
    if (found == nullptr) {
        return;
    }
    // Only the head of the found group is used. The list was made for this call and is deleted
    // here, while the entity stays with the page.
    CEntity* e = found->IsEmpty() ? nullptr : found->GetHead();
    found->RemoveAll();
    delete found;
    if (e == nullptr) {
        return;
    }
    // A text in a group is refused and m_nPoints stays 0, so the next click picks again.
    if (e->m_nGroup != 0) {
        Warn(*this, IDS_SIZE_CHANGE_GROUPED);
        return;
    }
    m_pPicked = e;
    m_startSize = TextSizeOf(e);
    e->m_nSelect = 1;
    SizeChangeRepaint(*this, e, kSizeChangeDrawNormal);
    m_nPoints = 1;
}

void CPDTextSizeChange::ShowInputBar()
{
    CWnd* bar = GetInputBar();
    if (bar == nullptr) {
        return;
    }
    CCommandHost& host = KvCommandHost();
    host.ShowInput(bar, 0);
    if (m_nPoints == 0 || m_pPicked == nullptr) {
        return;
    }
    CString size;
    // The bar shows whole units, so a size of 3.5 appears as 3. A click still keeps 3.5, because
    // OnPoint takes the size from the entity and not from the bar.
    size.Format(L"%d", static_cast<int>(TextSizeOf(m_pPicked)));
    SetupSizeBar(bar, size);
    // The arrows step whole sizes within the size list's range.
    CString label;
    label.LoadString(IDS_SIZE_CHANGE_LABEL);
    host.SetField(bar, 0, label, 1, 0, 1, kSizeChangeSmallest, kSizeChangeLargest);
    host.SetFieldStepping(bar, 0, static_cast<int>(kSizeChangeSmallest), static_cast<int>(kSizeChangeLargest));
    host.SetFieldText(bar, 0, size);
    host.ShowInput(bar, 1);
}

void CPDTextSizeChange::OnInputBarValue(int value)
{
    if (m_nPoints != 1 || m_pPicked == nullptr) {
        return;
    }
    // The erase must come while the entity still has the size it was last drawn with; once the new
    // size is set, the old shape can no longer be drawn over.
    SizeChangeRepaint(*this, m_pPicked, kSizeChangeDrawErase);
    SetTextSizeOf(m_pPicked, value);
    SizeChangeRepaint(*this, m_pPicked, kSizeChangeDrawNormal);
}

void CPDTextSizeChange::ApplyTypedInput()
{
    if (m_nPoints != 1 || m_pPicked == nullptr) {
        return;
    }
    double typed = 0.0;
    if (!ReadBarValues(*this, &typed, 1)) {
        return;
    }
    // A text needs a size: 0 or a negative size would be a text nobody can
    // see or pick, so the typed value keeps to the arrows' range.
    if (typed < kSizeChangeSmallest || typed > kSizeChangeLargest) {
        // A refused value such as 0.5 or 2000 leaves the pick as it is for another try; 1 and 1280
        // themselves are accepted.
        KvCommandHost().Beep(MB_OK);
        return;
    }
    Decide(typed);
    Start();
    ShowInputBar();
}

// Example: a text picked at 5 and stepped to 8 is clicked, so size is 8. The copy gets 8, the
// picked text is erased as it was drawn, at 8, and only then set back to 5 and removed. The select
// mark is cleared on both, since the copy is made from a selected text.
void CPDTextSizeChange::Decide(double size)
{
    CEntity* picked = m_pPicked;
    CEntity* copy = picked->Duplicate();
    SetTextSizeOf(copy, size);
    copy->m_nSelect = 0;
    picked->m_nSelect = 0;
    SizeChangeRepaint(*this, picked, kSizeChangeDrawErase);
    // The page's text goes to undo as it was picked.
    SetTextSizeOf(picked, m_startSize);
    if (HasLiveView(*this)) {
        SendToToolView(*this, VM_REMOVE_ENTITY, reinterpret_cast<WPARAM>(picked), 0);
        SendToToolView(*this, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(copy), 0);
    } else {
        delete copy;
    }
    m_pPicked = nullptr;
    m_nPoints = 0;
}

int CPDTextSizeChange::Back()
{
    if (m_nPoints == 0 || m_pPicked == nullptr) {
        return 0;
    }
    m_pPicked->m_nSelect = 0;
    SizeChangeRepaint(*this, m_pPicked, kSizeChangeDrawErase);
    SetTextSizeOf(m_pPicked, m_startSize);
    SizeChangeRepaint(*this, m_pPicked, kSizeChangeDrawNormal);
    m_pPicked = nullptr;
    m_nPoints = 0;
    Start();
    ShowInputBar();
    return 1;
}

int CPDTextSizeChange::Cancel()
{
    SendToToolFrame(FM_CHAR_INPUT_BOX, 0);
    return Back();
}
