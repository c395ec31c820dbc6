/*
 * Runs a two-stage command: pick a placed symbol, then place copies of those elements of its
 * definition that lie on one chosen layer. m_nPoints is the stage, 0 for picking and 1 for
 * placing. Pick fills m_list with duplicates and hands the list to the rubber band as a preview,
 * and Place adds transformed copies of it at each point until Back returns to picking. The input
 * bar follows the stage: the layer number while picking, then coordinates, magnification or angle
 * according to m_inputMode.
 */
#include "tools/PDAbsSymLayer.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "common/AppShell.h"
#include "common/EntityCopy.h"
#include "common/GeometryHelpers.h"
#include "common/NumberText.h"
#include "document/DataContainer.h"
#include "document/SymbolDefinitions.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/WinApi.h"
#include "render/EntitySearch.h"
#include "tools/ArcToolSupport.h"
#include "tools/ToolSupport.h"

using namespace kvtools;

namespace {

constexpr UINT IDS_ABSSYM_NAME = 24562;
constexpr UINT IDS_ABSSYM_LAYER_LABEL = 24563;
constexpr UINT IDS_ABSSYM_NO_ELEMENT = 24564;
constexpr UINT IDS_ABSSYM_PICK = 24499;
constexpr UINT IDS_ABSSYM_PLACE = 24027;
constexpr unsigned kAbsSymSymbolMask = 0x40000000u;
constexpr int kAbsSymDefaultLayer = 6;
constexpr double kAbsSymDegree = 0.017453292;
constexpr double kAbsSymAngleLimit = 359.99;
const wchar_t* const kAbsSymSection = L"ABSSYMLAYER";
const wchar_t* const kAbsSymKey = L"NB";

} // namespace

CPDAbsSymLayer::~CPDAbsSymLayer()
{
    EmptyList();
}

// The profile is read at each call, so a newly typed layer takes effect at the next pick.
int CPDAbsSymLayer::ExtractionLayer()
{
    return static_cast<int>(KvAppShell().GetProfile().GetProfileInt(kAbsSymSection, kAbsSymKey, kAbsSymDefaultLayer));
}

// The list holds this command's own duplicates and never the entities of the symbol definition.
void CPDAbsSymLayer::EmptyList()
{
    DeleteEntities(&m_list);
}

// The rubber band's value wins while there is a band, and m_scale serves only without one.
// PreviewAngle follows the same rule, so a change to either value must be written to both places.
double CPDAbsSymLayer::PreviewScale() const { return m_pRubberBand != nullptr ? m_pRubberBand->m_dScale : m_scale; }

double CPDAbsSymLayer::PreviewAngle() const
{
    return m_pRubberBand != nullptr ? m_pRubberBand->m_dRotation : m_angle;
}

void CPDAbsSymLayer::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? IDS_ABSSYM_PICK : IDS_ABSSYM_PLACE);
}

UINT CPDAbsSymLayer::NameId() const { return IDS_ABSSYM_NAME; }

void CPDAbsSymLayer::SetCursor(CPoint* pos)
{
    if (m_nPoints == 0) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    CPDFunc::SetCursor(pos);
}

// Gives up the extracted elements and returns to picking; 0 means there was nothing to undo. The
// band is dropped before the list is emptied, because it was given a pointer to that list.
int CPDAbsSymLayer::Back()
{
    if (m_nPoints == 0)
        return 0;
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    EmptyList();
    m_nPoints = 0;
    ShowInputBar();
    Start();
    return 1;
}

// Cycles 0, 1, 2 and back to 0, that is coordinates, magnification, angle. While picking there is
// only the layer field, so nothing changes.
void CPDAbsSymLayer::ToggleInputMode()
{
    if (m_nPoints == 0)
        return;
    m_inputMode = (m_inputMode + 1) % 3;
    ShowInputBar();
}

void CPDAbsSymLayer::ShowInputBar()
{
    CWnd* bar = GetInputBar();
    if (bar == nullptr)
        return;
    CCommandHost& host = KvCommandHost();
    // The bar is switched off while its fields are rebuilt and on again at the end, so every
    // branch between must fall through to the last call.
    host.ShowInput(bar, 0);
    if (m_nPoints == 0) {
        CString label, value;
        label.LoadString(IDS_ABSSYM_LAYER_LABEL);
        value.Format(L"%d", ExtractionLayer());
        host.ResetFields(bar, 1);
        host.SetField(bar, 0, label, 1, 0, 0, 0.0, 0.0);
        host.SetFieldText(bar, 0, value);
        host.LayoutFields(bar);
    } else if (m_inputMode == 1) {
        CString text;
        if (FormatDecimalMinDigits(PreviewScale(), text, 1) == 0)
            text.Empty();
        SetupMagnificationBar(bar, text);
    } else if (m_inputMode == 2) {
        CString text;
        text.Format(L"%f", PreviewAngle());
        SetupAngleBar(bar, text);
    } else {
        LayoutInputBar(bar, 0);
    }
    host.ShowInput(bar, 1);
}

// The stage and m_inputMode decide what the typed number means, and they must match the fields
// ShowInputBar last set up.
void CPDAbsSymLayer::ApplyTypedInput()
{
    CWnd* bar = GetInputBar();
    if (bar == nullptr)
        return;
    CCommandHost& host = KvCommandHost();
    const double a = host.GetFieldValue(bar, 0);
    if (m_nPoints == 0) {
        const int layer = static_cast<int>(a);
        // Only whole numbers from 0 to 255 are taken. For example, 6.5 is cut to 6, differs from
        // the typed value and is refused, and the field goes back to the stored layer.
        if (a < 0.0 || a > 255.0 || static_cast<double>(layer) != a) {
            CString value;
            value.Format(L"%d", ExtractionLayer());
            host.SetFieldText(bar, 0, value);
            host.LayoutFields(bar);
            ToolBeep();
            return;
        }
        KvAppShell().GetProfile().WriteProfileInt(kAbsSymSection, kAbsSymKey, layer);
        return;
    }
    switch (m_inputMode) {
    case 1:
        if (a <= 0.0) {
            ToolBeep();
            return;
        }
        // The erase goes out while the band still has its old scale; the new scale is set next,
        // and the pointer-move command comes last. The angle case keeps the same order.
        SendToToolView(*this, VM_BAND_ERASE, 0, 0);
        m_scale = a;
        if (m_pRubberBand != nullptr)
            m_pRubberBand->m_dScale = a;
        SendToToolView(*this, WM_COMMAND, VC_POINTER_MOVE, 0);
        return;
    case 2:
        // Negative angles are accepted; the limits are 359.99 degrees either way, so a full 360 is
        // refused.
        if (a < -kAbsSymAngleLimit || a > kAbsSymAngleLimit) {
            ToolBeep();
            return;
        }
        SendToToolView(*this, VM_BAND_ERASE, 0, 0);
        m_angle = a;
        if (m_pRubberBand != nullptr)
            m_pRubberBand->m_dRotation = a;
        SendToToolView(*this, WM_COMMAND, VC_POINTER_MOVE, 0);
        return;
    // Typed coordinates go through OnPoint just as a click does, so prompt and bar are refreshed
    // there as well.
    default: {
        CDoublePoint p = TypedAbsolute(*this, a, host.GetFieldValue(bar, 1));
        OnPoint(&p, nullptr, 0);
        return;
    }
    }
}

void CPDAbsSymLayer::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr)
        return;
    if (m_nPoints == 0)
        Pick(*point);
    else
        Place(*point);
    Start();
    ShowInputBar();
}

// The point itself is not used: the search works on m_pickRect. On each failure m_nPoints stays 0,
// so the user can pick again.
void CPDAbsSymLayer::Pick(const CDoublePoint&)
{
    CSymbol* symbol = nullptr;
    if (m_pDataContainer != nullptr && m_pDataContainer->m_pList != nullptr) {
        CEntitySearch search(m_pDataContainer, GetSearchContext());
        CDoubleRect box = m_pickRect;
        // A copy is normalized, which leaves the command's own pick rectangle as it was.
        box.NormalizeRect();
        symbol = dynamic_cast<CSymbol*>(search.FindNearest(box, kAbsSymSymbolMask, 0, 0, 0, 0));
    }
    if (symbol == nullptr) {
        Warn(*this, IDS_ABSSYM_PICK);
        return;
    }
    SendToToolView(*this, VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(symbol), 0);
    EmptyList();
    const int layer = ExtractionLayer();
    CDoublePoint origin;
    CEntityList* definition =
        GetSymbolEntityList(m_pDataContainer->m_PageInfo.m_strSymbolLibrary, symbol, origin);
    if (definition != nullptr) {
        for (POSITION pos = definition->GetHeadPosition(); pos;) {
            CEntity* e = definition->GetNext(pos);
            // The comparison uses the layer stored in the definition, so it has to come before the
            // copy is given the current layer.
            if (e == nullptr || static_cast<int>(e->m_nLayer) != layer)
                continue;
            CEntity* copy = e->Duplicate();
            if (copy == nullptr)
                continue;
            // The duplicate takes the current layer and colour settings in place of those of the
            // definition; the entity in the definition is not changed.
            copy->m_nLayer = CEntity::GetCurrentLayer();
            copy->m_Color = CEntity::GetCurrentColor();
            copy->m_bColorByLayer = CEntity::GetCurrentColorByLayer();
            m_list.AddTail(copy);
        }
    }
    if (m_list.IsEmpty()) {
        Warn(*this, IDS_ABSSYM_NO_ELEMENT);
        return;
    }
    // The definition's origin becomes the base point from which Place measures its offset. m_base
    // and m_list are members because the band is given their addresses.
    m_base = origin;
    SendToToolView(*this, VM_BAND_MOVED, reinterpret_cast<WPARAM>(&m_list), reinterpret_cast<LPARAM>(&m_base));
    // The starting magnification is ten times the symbol's own scale, so a stored 0.5 starts at
    // 5.0. The symbol's rotation is not taken over; the angle starts at 0.
    m_scale = symbol->m_dScale * 10.0;
    m_angle = 0.0;
    if (m_pRubberBand != nullptr) {
        m_pRubberBand->m_dScale = m_scale;
        m_pRubberBand->m_dRotation = 0.0;
    }
    // The stage advances only here, once the list is known to have elements, so Place never runs
    // with an empty extraction.
    m_nPoints = 1;
    m_inputMode = 0;
}

// Neither m_list nor m_nPoints changes, which is why the same extraction can be placed again and
// again.
void CPDAbsSymLayer::Place(const CDoublePoint& point)
{
    SendToToolView(*this, VM_BAND_ERASE, 1, 0);
    TransformedCopyArgs args;
    // With a base of (10, 5) and a click at (110, 25) the offset is (100, 20). Scale and angle
    // refer to the clicked point, which is passed as the origin.
    args.offset = point - m_base;
    args.origin = point;
    args.scale = PreviewScale();
    // The angle is kept in degrees for the bar and the band and turned into radians only here; 90
    // becomes about 1.5708.
    args.angle = NormalizeRadians(PreviewAngle() * kAbsSymDegree);
    KvCommandHost().AddTransformedCopies(GetView(), m_pDataContainer, &m_list, args);
    SendToToolView(*this, WM_COMMAND, VC_POINTER_MOVE, 0);
}
