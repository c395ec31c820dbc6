/*
 * Places an option area from two clicks. The first click starts a rubber band; the second drops
 * it, runs the installed editor on a new COption while the box stays marked, and on OK fills in
 * preset attributes and corners and offers the area to the view. m_nPoints decides both the prompt
 * and what the next click means. The editor is one function pointer shared by the whole program
 * and replaced through KvSetOptionAreaEditor.
 */
#include "tools/PDParameter.h"

#include "commands/CommandMessages.h"
#include "common/OptionMap.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Option.h"
#include "platform/afx/View.h"
#include "render/PaintState.h"
#include "tools/TextToolSupport.h"
#include "tools/ToolSupport.h"

#include <memory>

using namespace kvtools;

namespace {

constexpr UINT IDS_OPTION_AREA_TOOL = 25018;
constexpr UINT IDS_OPTION_AREA_START = 24017;
constexpr UINT IDS_OPTION_AREA_DIAGONAL = 24025;
constexpr int kOptionAreaBandMode = 15;
constexpr int kOptionAreaPreset = 4;
// The view's commands after a new option area: the option list collected
// again, then the areas' states shown anew.
constexpr UINT kRebuildOptionList = 33765;
constexpr UINT kRefreshOptionAreas = 33633;

BOOL CancelledOptionArea(CLentraxDoc*, COption&) { return FALSE; }

// The pointer is created on first use, so it can be set or read even during static initialisation.
// The setter swaps null for the default, so callers can invoke it untested.
KvOptionAreaEditor& InstalledEditor()
{
    static KvOptionAreaEditor editor = &CancelledOptionArea;
    return editor;
}

} // namespace

void KvSetOptionAreaEditor(KvOptionAreaEditor editor)
{
    InstalledEditor() = editor != nullptr ? editor : &CancelledOptionArea;
}

KvOptionAreaEditor KvGetOptionAreaEditor() { return InstalledEditor(); }

void CPDParameter::Start()
{
    ShowToolPrompt(*this, m_nPoints == 1 ? IDS_OPTION_AREA_DIAGONAL : IDS_OPTION_AREA_START);
}

UINT CPDParameter::NameId() const { return IDS_OPTION_AREA_TOOL; }

void CPDParameter::ShowInputBar() { HideBar(*this); }

int CPDParameter::HasInput() { return m_nPoints > 0 || HasSelection() ? 1 : 0; }

int CPDParameter::Back()
{
    return DropBand(*this, true);
}

int CPDParameter::Cancel() { return Back(); }

void CPDParameter::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr)
        return;
    if (m_nPoints == 0) {
        StartBand(*this, *point, kOptionAreaBandMode);
        Start();
        ShowInputBar();
        return;
    }
    // The count goes back to 0 before the editor runs, while m_points[0] still holds the first
    // corner for the copy below.
    m_nPoints = 0;
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    const CDoublePoint first = m_points[0];
    const CDoublePoint second = *point;
    auto* doc = m_pView != nullptr ? dynamic_cast<CLentraxDoc*>(m_pView->GetDocument()) : nullptr;

    auto area = std::make_unique<COption>();
    // The box stays marked on the page while the dialog is open.
    const BOOL ok = static_cast<BOOL>(WhileBoxMarked(*this, first, second, [&]() -> INT_PTR {
        return doc != nullptr ? KvGetOptionAreaEditor()(doc, *area) : FALSE;
    }));

    if (ok && HasLiveView(*this)) {
        ApplyPresetAttributes(area.get(), kOptionAreaPreset);
        // The corners as clicked: the area's own rectangle is not normalised.
        area->m_rcArea = CDoubleRect(first.x, first.y, second.x, second.y);
        // An area placed by condition gets no entry in the option map; for the others the map is
        // made on first need.
        if (area->m_bByCondition == 0) {
            if (doc->m_pOptionMap == nullptr)
                doc->m_pOptionMap = new CMapStringToOb;
            SetOptionMapEntry(doc->m_pOptionMap, area->m_strName.GetString(), area->m_strComment1.GetString(),
                              area->m_strComment2.GetString(), area->m_bOn);
        }
        // A nonzero answer means the view has taken the area, so the pointer is released; on 0 the
        // unique_ptr deletes it.
        if (SendToToolView(*this, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(area.get()), 0) != 0) {
            area.release();
            SendToToolView(*this, WM_COMMAND, kRebuildOptionList, 0);
            SendToToolView(*this, WM_COMMAND, kRefreshOptionAreas, 0);
        }
    }
    Start();
    ShowInputBar();
}
