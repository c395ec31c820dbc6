/*
 * Gathers elements into m_pSelection by single clicks or by a spanned rectangle, and passes the
 * decision to the view as a command. OnPoint searches the page, starts a rectangle when a click
 * hits nothing suitable, and gives what it finds to Toggle, which adds or removes each element and
 * repaints it. The differences between the three commands sit in the KvRangePickKind table, not in
 * overrides. Current attributes are saved when a selection begins and restored when toggling
 * empties it.
 */
#include "tools/PDRangePick.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "common/AutoAttributes.h"
#include "document/DataContainer.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "render/EntitySearch.h"
#include "settings/ProgramSettings.h"
#include "tools/DimensionToolSupport.h"
#include "tools/ToolSupport.h"

using namespace kvtools;

namespace {

constexpr UINT IDS_RANGE_PICK_CORNER = 24025;
constexpr UINT IDS_RANGE_PICK_REFERENCE = 24947;
constexpr int kRangePickBandBox = 15;
constexpr int kRangePickReferenceMode = 3;
constexpr int kRangePickPasteInterrupt = 5;

// The values follow the member order of KvRangePickKind, so a member inserted there shifts them.
// In this first row 24931 is the name, 24932 the prompt, 24948 the not-found warning, 8 the search
// mask and 33594 the hand-over command, and the final true asks for the reference bar.
const KvRangePickKind kPartsLayoutKind{24931, 24932, 24948, 8u, 33594, 0, false, false, true};
const KvRangePickKind kBackWireKind{24954, 24953, 24955, 0x40000000u, 33608, 0x40000000, true, false, false};
const KvRangePickKind kDeviceChangeKind{24969, 24968, 24970, 0x40000000u, 33617, 0x40000000, false, true, false};

bool HasKpOrKn(const CEntity* e)
{
    const auto* symbol = dynamic_cast<const CSymbol*>(e);
    return symbol != nullptr && HasKpOrKnAttribute(*symbol) != 0;
}

} // namespace

CPDPartsLayout::CPDPartsLayout() : CPDRangePick(kPartsLayoutKind) {}
CPDBackWire::CPDBackWire() : CPDRangePick(kBackWireKind) {}
CPDDeviceChange::CPDDeviceChange() : CPDRangePick(kDeviceChangeKind) {}

CPDRangePick::~CPDRangePick() = default;

void CPDRangePick::Start()
{
    ShowToolPrompt(*this, m_nPoints == 1 ? IDS_RANGE_PICK_CORNER : m_kind.promptId);
}

UINT CPDRangePick::NameId() const { return m_kind.nameId; }

int CPDRangePick::HasInput()
{
    return m_nPoints != 0 || (m_pSelection != nullptr && !m_pSelection->IsEmpty()) ? 1 : 0;
}

int CPDRangePick::CanDecide() { return m_pSelection != nullptr && !m_pSelection->IsEmpty() ? 1 : 0; }

// Each call undoes one level: a started rectangle first, then the whole selection. 0 means there
// was nothing to undo.
int CPDRangePick::Back()
{
    if (m_nPoints != 0) {
        m_nPoints = 0;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        Start();
        ShowInputBar();
        return 1;
    }
    if (m_pSelection != nullptr && !m_pSelection->IsEmpty()) {
        ClearSelection();
        SendToToolFrame(FM_DECISION_BAR, 0, 0);
        return 1;
    }
    return 0;
}

// With a rectangle started, the first Back merely drops it, so a second one is needed to clear the
// selection too.
int CPDRangePick::Cancel()
{
    if (m_nPoints != 0)
        Back();
    return Back();
}

void CPDRangePick::ShowInputBar()
{
    if (CPDFuncManager::GetInterruptType() == kRangePickPasteInterrupt)
        return;
    CWnd* bar = GetInputBar();
    if (bar == nullptr)
        return;
    CCommandHost& host = KvCommandHost();
    if (!m_kind.referenceBar) {
        host.ShowInput(bar, 0);
        return;
    }
    CString label;
    label.LoadString(IDS_RANGE_PICK_REFERENCE);
    host.ShowInput(bar, 0);
    host.ResetFields(bar, 1);
    host.SetInputMode(bar, kRangePickReferenceMode);
    host.SetField(bar, 0, label, 0, 0, 0, 0.0, 0.0);
    host.LayoutFields(bar);
    host.ShowInput(bar, 1);
}

void CPDRangePick::Filter(CObList& list) const
{
    if (!m_kind.kpKnOnly)
        return;
    // GetNext moves pos on before the test, so removing the node at here does not break the walk.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        if (!HasKpOrKn(static_cast<CEntity*>(list.GetNext(pos))))
            list.RemoveAt(here);
    }
}

void CPDRangePick::Repaint(CEntity* e, bool unselected)
{
    // An element leaving the selection is painted once more with its second
    // display flag, so the view takes its selection colour off.
    if (unselected)
        e->m_nSelect2 = 1;
    SendToToolView(*this, VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
    if (unselected)
        e->m_nSelect2 = 0;
}

// Takes ownership of found: it is deleted after merging, or becomes the selection itself when
// there was none. With A and B selected, finding B and C leaves A and C. An emptied selection is
// deleted and set to null, which also makes CanDecide answer 0.
void CPDRangePick::Toggle(CObList* found)
{
    if (m_pSelection != nullptr && !m_pSelection->IsEmpty()) {
        for (POSITION pos = found->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(found->GetNext(pos));
            if (POSITION at = m_pSelection->Find(e)) {
                e->m_nSelect = 0;
                Repaint(e, true);
                m_pSelection->RemoveAt(at);
            } else {
                e->m_nSelect = 1;
                Repaint(e, false);
                m_pSelection->AddTail(e);
            }
        }
        delete found;
        if (m_pSelection->IsEmpty()) {
            delete m_pSelection;
            m_pSelection = nullptr;
            RestoreCurrentAttributes();
        }
        return;
    }
    // Saved once, at the start of a selection; the merging branch above does not save again, so
    // the attributes to restore stay those from before the first pick.
    SaveCurrentAttributes();
    delete m_pSelection;
    m_pSelection = found;
    for (POSITION pos = m_pSelection->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(m_pSelection->GetNext(pos));
        e->m_nSelect = 1;
        Repaint(e, false);
    }
}

void CPDRangePick::OnPoint(CDoublePoint* point, CDC*, int decide)
{
    // A decision needs no point, so it is handled before the null test. The selection is left in
    // place for the command that is sent.
    if (decide != 0) {
        SendToToolFrame(FM_DECISION_BAR, 0, 0);
        SendToToolView(*this, WM_COMMAND, m_kind.handOverId, 0);
        return;
    }
    if (point == nullptr || m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr)
        return;
    CEntitySearch search(m_pDataContainer, GetSearchContext());
    CObList* found = nullptr;
    if (m_nPoints == 1) {
        m_nPoints = 0;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        CDoubleRect range(m_points[0].x, m_points[0].y, point->x, point->y);
        range.NormalizeRect();
        const int seeMode = m_kind.kpKnOnly ? TheProgramSettings().search.onlyallsee : 0;
        CEntityList* inRange =
            search.CollectInRect(range, m_kind.mask, 0, 0, seeMode, 0, 0, m_kind.msMnOnly ? 1 : 0, 0, 0);
        if (inRange != nullptr) {
            // The pointers are copied because Filter and Toggle work on a CObList; the search's
            // own list is deleted here.
            found = new CObList(10);
            for (POSITION pos = inRange->GetHeadPosition(); pos;)
                found->AddTail(inRange->GetNext(pos));
            delete inRange;
            Filter(*found);
        }
        if (found == nullptr || found->IsEmpty()) {
            delete found;
            found = nullptr;
            Warn(*this, m_kind.notFoundId);
        }
    } else {
        CDoubleRect box = m_pickRect;
        box.NormalizeRect();
        CEntity* nearest = search.FindNearest(box, m_kind.mask, 0, 0, 0, m_kind.msMnOnly ? 1 : 0);
        // Only the nearest element is considered: if it lacks the attributes, the click starts a
        // rectangle and no farther symbol is tried.
        if (nearest != nullptr && m_kind.kpKnOnly && !HasKpOrKn(nearest))
            nearest = nullptr;
        if (nearest != nullptr) {
            found = new CObList(10);
            found->AddTail(nearest);
        } else {
            StartBand(*this, *point, kRangePickBandBox);
        }
    }
    if (found != nullptr)
        Toggle(found);
    // This must follow Toggle, since CanDecide looks at the selection it has just changed.
    SendToToolFrame(FM_DECISION_BAR, CanDecide() ? 1 : 0, 0);
    Start();
    ShowInputBar();
}
