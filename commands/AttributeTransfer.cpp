// Attribute extraction and injection: the attributes of one element to the
// current settings, and the current settings to one element.

#include "commands/AttributeTransfer.h"
#include "commands/CommandMessages.h"
#include "commands/SelectMessages.h"
#include "common/LoadText.h"
#include "controls/TextOrgComboBox.h"
#include "document/DataContainer.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/Text.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"
#include "resources/ids/commands.h"
#include "settings/LayerTable.h"
#include "settings/ProgramSettings.h"

namespace {
// Handles one click on an element, either taking its attributes as the current settings or putting
// the current settings onto it. OnPoint finds the nearest element and hands it to the Transfer of
// the running command. The state both directions share is the set of current values held
// statically by CEntity, plus the font settings of the program. Extraction writes these and
// mirrors part of them to the frame through messages, while injection reads them back into a
// duplicate that replaces the element. The two switch statements are counterparts, so a value
// added to one normally needs its partner in the other.
constexpr UINT FM_SET_PEN = 32947;
// Every kind an attribute transfer may pick.
constexpr unsigned kTransferFilter = 0x700FFFFFu;

// The font of a text becomes the current one and the saved font setting.
void TakeTextFont(const CText& t)
{
    // The font goes to two places: the CEntity values, which GiveTextFont reads back, and the
    // program settings. Slant, bold and underline are not handled here, so callers set them
    // separately.
    CEntity::SetCurrentTextFont(t.m_FontName.GetString(), t.m_nCharSet);
    CProgramSettings& settings = TheProgramSettings();
    settings.font.name = t.m_FontName;
    settings.font.charset = t.m_nCharSet;
}

// The current font and its styles onto a text.
void GiveTextFont(CText& t)
{
    t.m_FontName = CEntity::GetCurrentTextFontName();
    t.m_nCharSet = CEntity::GetCurrentTextCharSet();
    // Slant is reduced to on or off: a stored slant of 0.3 comes out as 1.0, and only exactly 0.0
    // stays 0.0.
    t.m_dSlant = CEntity::GetCurrentTextSlant() != 0.0 ? 1.0 : 0.0;
    t.m_bBold = CEntity::GetCurrentTextBold();
    t.m_bUnderLine = CEntity::GetCurrentTextUnderLine() ? 1 : 0;
}

// The flag and the colour value are copied as a pair. Injection also calls this for the texts
// nested in measurements, arrows and flows, which carry a colour of their own.
void GiveColor(CEntity& e)
{
    e.m_bColorByLayer = CEntity::GetCurrentColorByLayer();
    e.m_Color = CEntity::GetCurrentColor();
}

} // namespace

// ---- the click both share ----

void CAttributeTransfer::Start()
{
    ShowPrompt(m_nameId, m_stepId);
}

// Fills the caller's string and also returns it by value.
CString CAttributeTransfer::GetName(CString& name)
{
    name = KvLoadText(m_nameId);
    return name;
}

void CAttributeTransfer::SetCursor(CPoint*)
{
    KvShowCommandCursor(m_cursor);
}

// The arguments are ignored, as the pick helper does the search. Transfer is called only with an
// element that was found, so its overrides need no null check.
void CAttributeTransfer::OnPoint(CDoublePoint*, CDC*, int)
{
    CEntity* e = FindNearestInPickRect(kTransferFilter, 0);
    if (e == nullptr) {
        SendToView(VM_WARNING_TEXT, IDS_CMD_NOTHING_FOUND, 0);
        return;
    }
    Transfer(e);
}

// ---- extraction ----

CAbsorbedAttribute::CAbsorbedAttribute() : CAttributeTransfer(IDS_EXTRACT_NAME, IDS_EXTRACT_STEP, 369) {}

// Reads from the element and never changes it. Layer, colour, line style and pen are taken for
// every kind; the switch adds what belongs to one kind.
void CAbsorbedAttribute::Transfer(CEntity* e)
{
    SendToView(VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(e), 0);
    // The frame answers with the layer's record as a pointer-sized number. It may be null, in
    // which case colour, style and pen all count as the element's own.
    auto* record = reinterpret_cast<CLayerTable*>(SendToFrame(FM_LAYER_RECORD, e->m_nLayer));
    SendToFrame(FM_SET_LAYER_INDEX, e->m_nLayer, 0);
    CEntity::SetCurrentLayer(e->m_nLayer);

    // By-layer survives only if the layer still has the element's colour. An element marked
    // by-layer that is red on a layer now blue is taken as explicitly red, so new elements look
    // like the one clicked.
    const BOOL colorByLayer = e->m_bColorByLayer && record != nullptr && record->GetColor() == e->m_Color;
    if (colorByLayer) {
        SendToFrame(FM_SET_COLOR, 0, 1);
    } else {
        SendToFrame(FM_SET_COLOR, static_cast<WPARAM>(e->m_Color), 0);
    }
    CEntity::SetCurrentColorByLayer(colorByLayer);
    CEntity::SetCurrentColor(e->m_Color);

    switch (e->m_nType) {
    case ENTITY_TEXT: {
        auto* t = static_cast<CText*>(e);
        // Size and angle are sent as addresses of these locals, so the receiver must read them
        // before the call returns.
        double size = t->m_dHeight;
        double angle = t->m_dAngle;
        SendToFrame(FM_SET_FONT, reinterpret_cast<WPARAM>(t->m_FontName.GetString()), 1);
        SendToFrame(FM_SET_SIZE, reinterpret_cast<WPARAM>(&size), 1);
        SendToFrame(FM_SET_ANGLE, reinterpret_cast<WPARAM>(&angle), 1);
        SendToFrame(FM_SET_ORIGIN_INDEX, static_cast<WPARAM>(CTextOrgComboBox::OriginToIndex(t->m_nPosiH, t->m_nPosiV)), 0);
        TakeTextFont(*t);
        CEntity::SetCurrentTextSize(t->m_dHeight);
        CEntity::SetCurrentTextAngle(t->m_dAngle);
        CEntity::SetCurrentTextPosiH(t->m_nPosiH);
        CEntity::SetCurrentTextPosiV(t->m_nPosiV);
        CEntity::SetCurrentTextSlant(t->m_dSlant != 0.0 ? 1.0 : 0.0);
        CEntity::SetCurrentTextBold(t->m_bBold);
        CEntity::SetCurrentTextUnderLine(t->m_bUnderLine);
        CEntity::SetCurrentTextWratio(t->m_dWratio);
        // The names are shifted by one here: the text's pitch is kept as the current Pratio and
        // its line space as the current Pitch. Injection reverses exactly this pairing, so change
        // both sides together.
        CEntity::SetCurrentTextPratio(t->m_dPitch);
        CEntity::SetCurrentTextPitch(t->m_dLineSpace);
        TheProgramSettings().font.lemethod = t->m_nLeMethod;
        break;
    }
    case ENTITY_MEASUREMENT: {
        auto* m = static_cast<CMeasurement*>(e);
        CEntity::SetCurrentMMTextSize(m->m_Text.m_dHeight);
        CEntity::SetCurrentMMDist(m->m_dDist);
        CEntity::SetCurrentMMAmount(m->m_dAmount);
        CEntity::SetCurrentMMChgVal(m->m_dChgVal);
        CEntity::SetCurrentMMKeta(m->m_nKeta);
        CEntity::SetCurrentMMMimi(m->m_dMimi);
        CEntity::SetCurrentMMArrow(m->m_dArrow);
        CEntity::SetCurrentMMDecimalCut(static_cast<WORD>(m->m_bDecimalCut));
        CEntity::SetCurrentMMMark(m->m_nMark);
        SendToFrame(FM_SET_FONT, reinterpret_cast<WPARAM>(m->m_Text.m_FontName.GetString()), 1);
        TakeTextFont(m->m_Text);
        CEntity::SetCurrentTextSlant(m->m_Text.m_dSlant != 0.0 ? 1.0 : 0.0);
        CEntity::SetCurrentTextBold(m->m_Text.m_bBold);
        CEntity::SetCurrentTextUnderLine(m->m_Text.m_bUnderLine);
        break;
    }
    case ENTITY_ARROW: {
        auto* a = static_cast<CArrow*>(e);
        CEntity::SetCurrentArrowSize(a->m_dArrowSize);
        CEntity::SetCurrentArrowKind(a->m_nArrowKind);
        // The comment kind decides which text size is meant: 1 sets the arrow text size, 2 the
        // balloon radius and balloon text size. Any other kind leaves these current values as they
        // were.
        if (a->m_nCommentKind == 1) {
            CEntity::SetCurrentArrowTextSize(a->m_Text.m_dHeight);
        } else if (a->m_nCommentKind == 2) {
            CEntity::SetCurrentArrowBaloonR(a->m_dBaloonR);
            CEntity::SetCurrentBaloonTextSize(a->m_Text.m_dHeight);
        }
        break;
    }
    case ENTITY_FLOW: {
        auto* f = static_cast<CFlow*>(e);
        CEntity::SetCurrentFlowTextSize(f->m_Text.m_dHeight);
        CEntity::SetCurrentFlowKind(f->m_nShape);
        CEntity::SetCurrentFlowFill(f->m_bFill);
        break;
    }
    default:
        break;
    }

    const BOOL styleByLayer = e->m_bLstByLayer && record != nullptr && record->GetStyle() == e->m_nLst;
    // Index 0 stands for by-layer, so the styles are moved up by one: style 0 is sent as 1 and
    // style 2 as 3. The pen below is sent the same way.
    SendToFrame(FM_SET_LINE_TYPE, styleByLayer ? 0 : static_cast<WPARAM>(e->m_nLst) + 1, 0);
    CEntity::SetCurrentLstByLayer(styleByLayer);
    CEntity::SetCurrentLst(e->m_nLst);

    const BOOL penByLayer = e->m_bPenByLayer && record != nullptr && record->GetWidth() == e->m_nPen;
    SendToFrame(FM_SET_PEN, penByLayer ? 0 : static_cast<WPARAM>(e->m_nPen) + 1, 0);
    CEntity::SetCurrentPenByLayer(penByLayer);
    CEntity::SetCurrentPen(e->m_nPen);

    SendToView(VM_WARNING_TEXT, IDS_EXTRACT_DONE, 0);
}

// ---- injection ----

CInjectAttribute::CInjectAttribute() : CAttributeTransfer(IDS_INJECT_NAME, IDS_INJECT_STEP, 394) {}

// Changes a duplicate and swaps it for the element, rather than editing the element in place.
void CInjectAttribute::Transfer(CEntity* e)
{
    // Group members are refused before anything is copied or removed; the cable flag only selects
    // the message.
    if (e->m_nGroup != 0) {
        SendToView(VM_WARNING_TEXT, e->m_bCable ? IDS_CABLE_REFUSED : IDS_GROUP_REFUSED, 0);
        return;
    }
    // Duplicating comes before the removal, since both the copy and the search for the preceding
    // entity need the element in place. If no copy can be made, the drawing is left untouched.
    CEntity* d = e->Duplicate();
    if (d == nullptr) {
        return;
    }
    // A line is added again with the entity its segment starts from.
    CEntity* pen = nullptr;
    if (e->m_nType == ENTITY_LINE && m_pDataContainer != nullptr) {
        if (CEntity* before = m_pDataContainer->GetPrevEntity(e)) {
            pen = before->Duplicate();
        }
    }
    SendToView(VM_REMOVE_ENTITY, reinterpret_cast<WPARAM>(e), 0);

    d->m_nLayer = CEntity::GetCurrentLayer();
    GiveColor(*d);
    switch (d->m_nType) {
    case ENTITY_TEXT: {
        auto* t = static_cast<CText*>(d);
        GiveTextFont(*t);
        t->m_dHeight = CEntity::GetCurrentTextSize();
        t->m_dAngle = CEntity::GetCurrentTextAngle();
        t->m_nPosiH = CEntity::GetCurrentTextPosiH();
        t->m_nPosiV = CEntity::GetCurrentTextPosiV();
        t->m_dWratio = CEntity::GetCurrentTextWratio();
        t->m_dPitch = CEntity::GetCurrentTextPratio();
        t->m_dLineSpace = CEntity::GetCurrentTextPitch();
        t->m_nLeMethod = TheProgramSettings().font.lemethod;
        break;
    }
    case ENTITY_MEASUREMENT: {
        auto* m = static_cast<CMeasurement*>(d);
        m->m_Text.m_dHeight = CEntity::GetCurrentMMTextSize();
        m->m_dDist = CEntity::GetCurrentMMDist();
        m->m_dAmount = CEntity::GetCurrentMMAmount();
        m->m_dChgVal = CEntity::GetCurrentMMChgVal();
        m->m_nKeta = CEntity::GetCurrentMMKeta();
        m->m_dMimi = CEntity::GetCurrentMMMimi();
        m->m_dArrow = CEntity::GetCurrentMMArrow();
        m->m_bDecimalCut = CEntity::GetCurrentMMDecimalCut();
        m->m_nMark = CEntity::GetCurrentMMMark();
        GiveTextFont(m->m_Text);
        GiveColor(m->m_Text);
        break;
    }
    case ENTITY_ARROW: {
        auto* a = static_cast<CArrow*>(d);
        a->m_dArrowSize = CEntity::GetCurrentArrowSize();
        a->m_nArrowKind = CEntity::GetCurrentArrowKind();
        // The arrow keeps its own comment kind; that kind only selects which current sizes apply
        // to its text.
        if (a->m_nCommentKind == 1) {
            a->m_Text.m_dHeight = CEntity::GetCurrentArrowTextSize();
            GiveColor(a->m_Text);
        } else if (a->m_nCommentKind == 2) {
            a->m_dBaloonR = CEntity::GetCurrentArrowBaloonR();
            a->m_Text.m_dHeight = CEntity::GetCurrentBaloonTextSize();
            GiveColor(a->m_Text);
        }
        break;
    }
    case ENTITY_FLOW: {
        auto* f = static_cast<CFlow*>(d);
        f->m_Text.m_dHeight = CEntity::GetCurrentFlowTextSize();
        GiveColor(f->m_Text);
        f->m_nShape = CEntity::GetCurrentFlowKind();
        f->m_bFill = CEntity::GetCurrentFlowFill();
        break;
    }
    default:
        break;
    }
    d->m_bLstByLayer = CEntity::GetCurrentLstByLayer();
    d->m_nLst = CEntity::GetCurrentLst();
    d->m_bPenByLayer = CEntity::GetCurrentPenByLayer();
    d->m_nPen = CEntity::GetCurrentPen();

    // One undo step: the removal above is committed with this addition.
    if (pen != nullptr) {
        // The preceding entity's copy goes first and the changed line second. Without such a copy,
        // the changed element is sent alone as the first argument.
        SendToView(VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(pen), reinterpret_cast<LPARAM>(d));
    } else {
        SendToView(VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(d), 0);
    }
    SendToView(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(d), 0);
    SendToView(VM_WARNING_TEXT, IDS_INJECT_DONE, 0);
}
