/*
 * Adds up the lengths of chosen elements and places the sum as a text. A click toggles the
 * elements it hits; a click that hits nothing becomes the first corner of a rectangle, and the
 * next click collects inside it. OnPoint recomputes m_dSum after a change of the selection, a
 * decide request turns it into a label that follows the pointer, and the next point places that
 * label. Back takes these steps away one at a time.
 */
#include "tools/PDMeasureTrace.h"

#include "commands/CommandMessages.h"
#include "commands/DimensionCore.h"
#include "document/DataContainer.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Text.h"
#include "platform/core/ObList.h"
#include "render/EntitySearch.h"
#include "tools/DimensionToolSupport.h"
#include "tools/ToolSupport.h"

#include <cmath>

using namespace kvtools;
using namespace kvdims;

namespace {

// The length of the point chain from the start through every vertex.
double ChainLength(const CPlLine& line)
{
    // Start (0,0) with vertices (3,0) and (3,4) gives 3 + 4 = 7. A null point array gives 0.
    double length = 0.0;
    CDoublePoint from = line.m_ptStart;
    for (int i = 0; line.m_pPoints != nullptr && i < line.m_nCount; ++i) {
        length += from.Dist(line.m_pPoints[i]);
        from = line.m_pPoints[i];
    }
    return length;
}

} // namespace

CPDMeasureTrace::~CPDMeasureTrace()
{
    DropLabel();
}

// The list holds the same pointer as m_pLabel, so it is emptied, not asked to delete its content.
// PlaceLabel sets m_pLabel to null first, so a text already handed to the view outlives this call.
void CPDMeasureTrace::DropLabel()
{
    delete m_pLabel;
    m_pLabel = nullptr;
    if (m_pLabelList != nullptr) {
        m_pLabelList->RemoveAll();
        delete m_pLabelList;
        m_pLabelList = nullptr;
    }
}

void CPDMeasureTrace::Start()
{
    if (m_bAreaPending) {
        ShowToolPrompt(*this, 24018);
    } else if (m_bPlacing) {
        ShowToolPrompt(*this, IDS_DIM_TRACE_PLACE);
    } else if (m_pSelection != nullptr) {
        ShowToolPrompt(*this, IDS_DIM_TRACE_CHOSEN);
    } else {
        ShowToolPrompt(*this, IDS_DIM_TRACE_START);
    }
}

UINT CPDMeasureTrace::NameId() const { return IDS_DIM_TRACE_NAME; }

double CPDMeasureTrace::SumLengths() const
{
    if (m_pSelection == nullptr) {
        return 0.0;
    }
    double sum = 0.0;
    for (POSITION pos = m_pSelection->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(m_pSelection->GetNext(pos));
        switch (e->m_nType) {
        case ENTITY_LINE:
            if (m_pDataContainer != nullptr) {
                // The line's start is taken from the entity before it in the container; a line
                // with no predecessor adds nothing.
                if (CEntity* before = m_pDataContainer->GetPrevEntity(e)) {
                    sum += before->GetFirstPoint().Dist(e->GetFirstPoint());
                }
            }
            break;
        case ENTITY_CIRCLE: {
            auto* c = static_cast<CCircle*>(e);
            // Circumference from the mean of both radii: 10 and 10 give 20 pi, about 62.83. With
            // unequal radii it is an approximation.
            sum += (c->m_dRadius + c->m_dRadius2) * M_PI;
            break;
        }
        case ENTITY_ARC: {
            auto* a = static_cast<CArc*>(e);
            // The full circumference times the swept share of a turn: radii of 10 and a sweep of
            // pi/2 give about 15.71. With fabs a negative sweep counts as length too.
            sum += (a->m_dRadius + a->m_dRadius2) * M_PI * std::fabs(a->m_dSweepAngle) / (2.0 * M_PI);
            break;
        }
        case ENTITY_PLLINE:
        case ENTITY_SPLINE:
            // A polyline has a length as much as a curve does.
            sum += ChainLength(*static_cast<CPlLine*>(e));
            break;
        default:
            break;
        }
    }
    return sum / DimensionScale();
}

// Takes over found: it either becomes m_pSelection or is emptied and deleted here, so the caller
// must not use it afterwards. Elements already chosen are released, new ones are added.
void CPDMeasureTrace::ToggleFound(CObList* found)
{
    if (m_pSelection != nullptr && !m_pSelection->IsEmpty()) {
        for (POSITION pos = found->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(found->GetNext(pos));
            if (POSITION at = m_pSelection->Find(e)) {
                e->m_nSelect = 0;
                e->m_bMarks = 1;
                SendToToolView(*this, VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
                e->m_bMarks = 0;
                m_pSelection->RemoveAt(at);
            } else {
                e->m_nSelect = 1;
                SendToToolView(*this, VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
                m_pSelection->AddTail(e);
            }
        }
        found->RemoveAll();
        delete found;
        // Null, not an empty list, stands for nothing chosen: Start, Back, HasInput and CanDecide
        // test just the pointer.
        if (m_pSelection->IsEmpty()) {
            delete m_pSelection;
            m_pSelection = nullptr;
            RestoreCurrentAttributes();
        }
        return;
    }
    ClearSelection();
    SaveCurrentAttributes();
    m_pSelection = found;
    for (POSITION pos = found->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(found->GetNext(pos));
        e->m_nSelect = 1;
        SendToToolView(*this, VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
    }
}

// The selection and m_dSum stay as they are while the label moves, so Back can return to choosing
// without a new pick.
void CPDMeasureTrace::DecideSum()
{
    SendToToolFrame(FM_DECISION_BAR, 0, 0);
    DropLabel();
    m_pLabel = new CText;
    m_pLabel->SetPoint(CDoublePoint(0.0, 0.0));
    m_pLabel->m_dHeight = CEntity::GetCurrentMMTextSize();
    m_pLabel->SetText(FormatDimensionNumber(m_dSum, CEntity::GetCurrentMMKeta(), CEntity::GetCurrentMMDecimalCut()));
    m_pLabel->m_nPosiV = 2;
    m_pLabel->m_nPosiH = 1;
    m_pLabelList = new CObList(10);
    m_pLabelList->AddTail(m_pLabel);
    m_ptLabelBase = CDoublePoint(0.0, 0.0);
    // The view gets addresses here, so the list and the base point must outlive the preview;
    // PlaceLabel and Back send VM_BAND_DROP before they call DropLabel.
    SendToToolView(*this, VM_BAND_MOVED, reinterpret_cast<WPARAM>(m_pLabelList),
                   reinterpret_cast<LPARAM>(&m_ptLabelBase));
    m_bPlacing = 1;
}

void CPDMeasureTrace::PlaceLabel(const CDoublePoint& p)
{
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    ClearSelection();
    m_bPlacing = 0;
    m_dSum = 0.0;
    // Detached from the member first, so that the DropLabel below frees the list without the text.
    CText* label = m_pLabel;
    m_pLabel = nullptr;
    if (label != nullptr) {
        label->SetPoint(p);
        // With a live view the text is handed over; otherwise it is still owned here and has to be
        // deleted.
        if (HasLiveView(*this)) {
            SendToToolView(*this, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(label), 0);
        } else {
            delete label;
        }
    }
    // The preview is gone, so its list of the label is no longer read.
    DropLabel();
    ElementDone(*this);
}

void CPDMeasureTrace::OnPoint(CDoublePoint* point, CDC*, int decide)
{
    if (point == nullptr) {
        return;
    }
    const CDoublePoint p = *point;
    if (m_bPlacing) {
        PlaceLabel(p);
    } else if (decide) {
        if (m_pSelection != nullptr) {
            DecideSum();
        }
    } else {
        m_pSelectionView = m_pView;
        CObList* found = nullptr;
        if (m_pDataContainer != nullptr && m_pDataContainer->m_pList != nullptr) {
            CEntitySearch search(m_pDataContainer, GetSearchContext());
            if (m_bAreaPending) {
                m_bAreaPending = 0;
                SendToToolView(*this, VM_BAND_DROP, 1, 0);
                CDoubleRect box(m_points[0].x, m_points[0].y, p.x, p.y);
                // The corners may come in either order: (50,40) and then (10,90) cover x 10 to 50
                // and y 40 to 90.
                box.NormalizeRect();
                found = search.CollectInRect(box, kDimTraceMask, 1, 0, 0, 0, 0, 0, 0, 0);
                if (found == nullptr) {
                    Warn(*this, IDS_DIM_TRACE_NONE);
                }
            } else {
                CDoubleRect box = m_pickRect;
                box.NormalizeRect();
                found = search.FindGroupAt(box, kDimTraceMask);
                if (found == nullptr) {
                    m_points[0] = p;
                    m_bAreaPending = 1;
                    SendToToolView(*this, VM_BAND_CREATE, 15, reinterpret_cast<LPARAM>(m_points));
                }
            }
        }
        if (found != nullptr && found->IsEmpty()) {
            delete found;
            found = nullptr;
        }
        if (found != nullptr) {
            ToggleFound(found);
            SendToToolFrame(FM_DECISION_BAR, m_pSelection != nullptr ? 1 : 0, 0);
            // ToggleFound may just have released the last element and set m_pSelection to null,
            // hence the second test. The sum is rebuilt from the whole selection, not adjusted by
            // the toggled elements.
            m_dSum = m_pSelection != nullptr ? SumLengths() : 0.0;
            ElementDone(*this);
        }
    }
    Start();
}

int CPDMeasureTrace::Back()
{
    if (m_bAreaPending) {
        m_bAreaPending = 0;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        Start();
        return 1;
    }
    if (m_bPlacing) {
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        m_bPlacing = 0;
        SendToToolFrame(FM_DECISION_BAR, 1, 0);
        DropLabel();
        Start();
        return 1;
    }
    if (m_pSelection != nullptr) {
        m_dSum = 0.0;
        ClearSelection();
        SendToToolFrame(FM_DECISION_BAR, 0, 0);
        Start();
        return 1;
    }
    return 0;
}

// An open rectangle costs one extra Back, so that the selection goes too. While placing, one Back
// leads to choosing with the selection kept. The result is that of the last Back, thus 0 if a
// rectangle was open with nothing chosen.
int CPDMeasureTrace::Cancel()
{
    if (m_bAreaPending) {
        Back();
    }
    return Back();
}

int CPDMeasureTrace::WantsSnap() { return m_bPlacing; }

int CPDMeasureTrace::HasInput() { return m_bAreaPending || m_pSelection != nullptr || m_bPlacing ? 1 : 0; }

// Not while the label follows the pointer: the view's decide point is no
// placement.
int CPDMeasureTrace::CanDecide() { return m_pSelection != nullptr && !m_bPlacing ? 1 : 0; }

int CPDMeasureTrace::GetSnapFilter() { return static_cast<int>(kDimTraceMask); }

CString CPDMeasureTrace::GetStatusText(CString& text, CDoublePoint*)
{
    text.Empty();
    if (m_dSum != 0.0) {
        text = FormatDimensionNumber(m_dSum, CEntity::GetCurrentMMKeta(), CEntity::GetCurrentMMDecimalCut());
    }
    return text;
}
