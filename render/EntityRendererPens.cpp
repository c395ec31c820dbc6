// CEntityRenderer: layer tests, the pen of an entity and the colour decision
// (selection, hover, marks, option areas, non-printing layers, monochrome).

#include "render/EntityRenderer.h"
#include "controls/LineStyleDashes.h"

#include "files/OptionAreas.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "platform/gdi/DC.h"
#include "render/PrintVariants.h"
#include "render/RenderPens.h"
#include "render/RenderViewSource.h"
#include "settings/ProgramSettings.h"

// Tests layers against the view and print masks and settles the colour and pen of an entity. Pen
// creation fixes the width, then the style, and asks GetEntityColor for the colour; that takes the
// choice of ChooseEntityColor, where the first matching rule wins, and maps it for print when
// print variants are set. A colour argument of -1 lets the entity's own state decide, while other
// values are codes or plain colours for ResolveColorCode. When m_pSymbol is set, the symbol's
// layer, mark and line style take part in the choice for its parts.
BOOL CEntityRenderer::IsLayerVisible(unsigned layer, CEntity* entity)
{
    // One bit per layer, eight to a byte: layer 13 is bit 5 of byte 1. The range test comes first,
    // so a layer above 255 never indexes the mask and counts as hidden.
    if (layer < 256 && (m_LayerMask[layer / 8] >> (layer % 8)) & 1)
        return TRUE;
    // A hidden attribute text of a symbol counts as drawn, so it is not
    // drawn later among the attributes still missing.
    if (entity && entity->m_nType == ENTITY_TEXT && m_pSymbol) {
        CString value;
        m_pSymbol->GetAttText(static_cast<CText*>(entity)->m_Text, value);
    }
    return FALSE;
}

BOOL CEntityRenderer::IsLayerPrintable(unsigned layer) const
{
    if (!m_pPageInfo)
        return TRUE;
    // The print mask is packed in 32-bit words instead: layer 40 is bit 8 of word 1. Layers above
    // 255 do not print.
    return layer < 256 && ((m_pPageInfo->m_dwLayerPrint[layer / 32] >> (layer % 32)) & 1u) ? TRUE : FALSE;
}

// Numbers without a case are taken as the colour itself, so a value such as 10 can't be used for
// the very dark red 0x00000A.
COLORREF CEntityRenderer::ResolveColorCode(int code)
{
    const CProgramSettings& s = TheProgramSettings();
    switch (code) {
    case 10: return static_cast<COLORREF>(s.color.background);
    case 11: return static_cast<COLORREF>(s.objectColors.selected);
    case 15: return static_cast<COLORREF>(s.color.kasou);
    case 18: return 0xC0C0C0;
    case 20: return 0xFFFFFF;
    case 21: return 0x000000;
    case 22: return static_cast<COLORREF>(s.objectColors.onMouse);
    default: return static_cast<COLORREF>(code);
    }
}

// The caller must have checked m_pOptionAreas, as ChooseEntityColor does. One matching area is
// enough; later areas are then not looked at.
BOOL CEntityRenderer::IsInUnchosenOptionArea(CEntity* e)
{
    for (POSITION pos = m_pOptionAreas->GetHeadPosition(); pos;) {
        auto* area = static_cast<CEntity*>(m_pOptionAreas->GetNext(pos));
        if (!area || area->m_nType != ENTITY_OPTION)
            continue;
        auto* option = static_cast<COption*>(area);
        // Areas the document's option map has chosen keep their colours.
        if (m_pDocument && IsAreaInOptionMap(*m_pDocument, option))
            continue;
        CDoubleRect rect = option->m_rcArea;
        rect.NormalizeRect();
        const int r = ClassifyInOptionArea(e, rect);
        if (r == 3)
            return TRUE;
        // Wiring partly inside follows the area's choice for it.
        if (r == 2 && (e->m_nType == ENTITY_ELECLINE || e->m_nType == ENTITY_OR) && option->m_nPrintMode == 0)
            return TRUE;
    }
    return FALSE;
}

COLORREF CEntityRenderer::GetEntityColor(CEntity* e, int color)
{
    const COLORREF chosen = ChooseEntityColor(e, color);
    // The mapping comes after the choice, so greyed, marked and selected colours go through it
    // too.
    if (!m_pPrintVariants)
        return chosen;
    return KvPrintColor(chosen, m_bMonochrome != 0, m_pPrintVariants->whiteToBlack);
}

COLORREF CEntityRenderer::ChooseEntityColor(CEntity* e, int color)
{
    const CProgramSettings& s = TheProgramSettings();
    // Entities of option areas not chosen are greyed out.
    if (e && color == -1 && !e->m_nSelect && e->m_nType != ENTITY_OPTION && !m_bFormat && s.invoption.glayout &&
        m_pOptionAreas && !m_pOptionAreas->IsEmpty()) {
        // Parts of a symbol are not tested one by one: m_bSymbolInOption answers for the whole
        // symbol, so it is greyed as a unit.
        if (m_pSymbol) {
            if (m_bSymbolInOption)
                return static_cast<COLORREF>(s.invoption.glayoutColor);
        } else if (IsInUnchosenOptionArea(e)) {
            return static_cast<COLORREF>(s.invoption.glayoutColor);
        }
    }
    if (e && (e->m_bGhost || e->m_bGhost2))
        return 0xC0C0C0;
    const int markState = e ? e->m_nStretch : 0;
    if (markState == 1)
        return 0x0000FF;
    if (markState == 2)
        return 0x00C8C8;
    // A part without a mark of its own takes red from any mark on its symbol.
    if (markState == 0 && m_pSymbol && m_pSymbol->m_nStretch != 0)
        return 0x0000FF;
    if (m_bMonochrome)
        return 0x000000;
    if (m_pPageInfo && s.color.npelementUse) {
        // Inside a symbol either layer is enough: the symbol's is tested first, then the part's
        // own.
        const unsigned layer = m_pSymbol ? m_pSymbol->m_nLayer : (e ? e->m_nLayer : 0u);
        const BOOL hidden = (m_pSymbol || e) && !IsLayerPrintable(layer);
        if (hidden || (m_pSymbol && e && !IsLayerPrintable(e->m_nLayer)))
            return static_cast<COLORREF>(s.color.npelement);
    }
    if (color == -1 && e) {
        if (e->m_nSelect2)
            return static_cast<COLORREF>(s.objectColors.onMouse);
        if (s.disp.seldataChangecoloer && e->m_nSelect)
            return static_cast<COLORREF>(s.objectColors.selected);
        // From 10 upwards the pen number is a colour code, not a width; pen 18 gives 0xC0C0C0.
        if (e->m_nPen >= 10)
            return ResolveColorCode(e->m_nPen);
        if (e->m_nLayer > 255)
            return 0x7F7F00;
        // The screen's monochrome display is no print setting.
        if (s.disp.monochrome && !m_pPrintVariants)
            return static_cast<COLORREF>(s.color.background) ^ 0xFFFFFFu;
        if (e->IsImaginary())
            return static_cast<COLORREF>(s.color.kasou);
        return e->m_Color;
    }
    if (color == -1)
        return 0x7F7F00;
    return ResolveColorCode(color);
}

HGDIOBJ CEntityRenderer::CreateEntityPen(CDC* dc, CEntity* e, int color, int width)
{
    if (width == 0 && m_pPrintVariants) {
        width = KvPrintPenWidth(e->m_nPen, m_pPrintVariants->emphasisWidth);
    } else if (width == 0) {
        const int n = e->m_nPen + 1;
        // Pen 3 asks for a scaled width of 4; pens from 10 upwards, being colour codes, get width
        // 1.
        width = n > 10 ? 1 : ScaledPenWidth(dc, n);
    }
    int style = e->m_nLst;
    if (m_pSymbol && m_pSymbol->m_nLst != 0)
        style = m_pSymbol->m_nLst;
    if (e->IsImaginary()) {
        width = 1;
        style = 0;
    }
    // Tested last, so a ghost that is also imaginary ends with style 1.
    if (e->m_bGhost || e->m_bGhost2) {
        width = 1;
        style = 1;
    }
    int dashCount = 0;
    // The dashes depend on the width, so they are fetched once width and style are final.
    const DWORD* dashes = KvLineStyleDashes(style, dashCount, width);
    return KvRenderPenSource().SelectDrawPen(dc->GetSafeHdc(), style, width, dashCount, dashes,
                                             GetEntityColor(e, color));
}
