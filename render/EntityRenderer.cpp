// CEntityRenderer: construction, the list walks, the dispatch by kind, pen
// widths, colours, pens and the visibility and mark helpers the drawers use.

#include "render/EntityRenderer.h"

#include "render/PrintVariants.h"

#include "common/NumberText.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "platform/gdi/DC.h"
#include "render/RenderPens.h"
#include "render/RenderViewSource.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Byte n / 8, bit n % 8 of a 32-byte mask from the page record's words.
void RenderMaskFromLayerWords(const DWORD* words, BYTE* mask)
{
    // Words are taken apart by shifts, lowest byte first, so the result does not depend on the
    // machine's byte order. Layer 37 is bit 5 of word 1 and lands in byte 4, bit 5. The source
    // must hold eight words.
    for (int i = 0; i < 32; ++i)
        mask[i] = static_cast<BYTE>((words[i / 4] >> (8 * (i % 4))) & 0xFF);
}

} // namespace

// Runs first in the constructor bodies, because the mask it clears is filled afterwards. A
// constructor that finds no source for the mask leaves it all zero.
void CEntityRenderer::Init()
{
    // Every flag, pointer and working value starts at zero (members'
    // initialisers); only the enclosing scale starts at one.
    std::memset(m_LayerMask, 0, sizeof m_LayerMask);
    m_dSymScale = 1.0;
}

void CEntityRenderer::TakeMask(const BYTE* mask)
{
    // Copies the full 32 bytes, so the caller's buffer must be that long but need not outlive the
    // call.
    std::memcpy(m_LayerMask, mask, sizeof m_LayerMask);
}

// A null view is accepted: the document is then null too and the other constructor skips
// everything it would ask of the view.
CEntityRenderer::CEntityRenderer(CRenderViewSource* view)
    : CEntityRenderer(view, view ? view->GetRenderDocument() : nullptr)
{
}

CEntityRenderer::CEntityRenderer(CRenderViewSource* view, CLentraxDoc* document)
{
    Init();
    m_pView = view;
    m_pDocument = document;
    if (view) {
        m_pWofP = view->GetRenderWofP();
        m_dPaperWidth = view->GetRenderPaperWidth();
        m_dPaperHeight = view->GetRenderPaperHeight();
        m_ptUserOrigin = view->GetRenderUserOrigin();
        m_pPageInfo = view->GetRenderPageRecord();
        // Both the view's page and its record are needed; otherwise the mask stays as Init left
        // it.
        if (view->GetRenderPage() && m_pPageInfo)
            RenderMaskFromLayerWords(m_pPageInfo->m_dwLayerDisp, m_LayerMask);
        m_nPageNumber = view->GetRenderPageNumber();
        m_nDocumentKind = view->GetRenderDocumentKind();
        m_bSymbolDocument = m_nDocumentKind == 4 || m_nDocumentKind == 6;
        m_pOptionAreas = view->GetRenderOptionAreas();
        view->GetRenderClientRect(m_rcClient);
        // The paint rectangle is the client rectangle moved by the scroll position, while
        // m_rcClient stays unmoved. A client area of 0,0 to 800,600 scrolled by 300 down gives
        // 0,300 to 800,900.
        m_rcPaint = m_rcClient;
        m_rcPaint.OffsetRect(view->GetScrollOrigin());
    }
    if (m_pWofP)
        CEntity::SetWofP(*m_pWofP);
}

CEntityRenderer::CEntityRenderer(CWnd* owner, const CPageInfo* pageData, WofP* wofp, double paperWidth,
                                 double paperHeight, CLentraxDoc* document, const BYTE* layerMask)
{
    Init();
    m_pOwner = owner;
    m_pWofP = wofp;
    m_dPaperWidth = paperWidth;
    m_dPaperHeight = paperHeight;
    m_pDocument = document;
    // An explicit mask wins over the page data, which is read for its layer words only and not
    // kept. With neither, every bit is set and all 256 layers show.
    if (layerMask)
        TakeMask(layerMask);
    else if (pageData)
        RenderMaskFromLayerWords(pageData->m_dwLayerDisp, m_LayerMask);
    else
        std::memset(m_LayerMask, 0xFF, sizeof m_LayerMask);
    if (m_pWofP)
        CEntity::SetWofP(*m_pWofP);
}

CEntityRenderer::CEntityRenderer(const RendererParams& params)
{
    Init();
    m_pOwner = params.pOwner;
    m_pWofP = params.pWofP;
    m_dPaperWidth = params.dPaperWidth;
    m_dPaperHeight = params.dPaperHeight;
    m_pDocument = params.pDocument;
    m_pPageInfo = params.pPageInfo;
    // No fallback to all layers here: without a page record the mask stays zero.
    if (m_pPageInfo)
        RenderMaskFromLayerWords(m_pPageInfo->m_dwLayerDisp, m_LayerMask);
    m_bPattern = 1;
    m_pPatternList = params.pPatternList;
    if (m_pWofP)
        CEntity::SetWofP(*m_pWofP);
}

CEntityRenderer::~CEntityRenderer() = default;

bool CEntityRenderer::IsOutputOnly() const
{
    // Either answer is enough; without a view the flag alone decides.
    return m_bOutputOnly != 0 || (m_pView != nullptr && m_pView->IsRenderOutputOnly());
}

// ---- Walks ----

void CEntityRenderer::DrawEntityList(CDC* dc, CObList* list, int color)
{
    if (!list || list->IsEmpty())
        return;
    // Zero offset, zero angle and scale 1 are the neutral placement; PlacePoint then skips the
    // turn and the scaling, so the default origins have no effect.
    CDoublePoint offset, rotationOrigin, scaleOrigin;
    DrawEntityListTransformed(dc, list, &offset, 0.0, &rotationOrigin, 1.0, &scaleOrigin, color);
}

void CEntityRenderer::DrawEntityListOffset(CDC* dc, CObList* list, double dx, double dy, int color)
{
    if (!list || list->IsEmpty())
        return;
    // The offset is in world units and is added before any other placement step.
    CDoublePoint offset(dx, dy), rotationOrigin, scaleOrigin;
    DrawEntityListTransformed(dc, list, &offset, 0.0, &rotationOrigin, 1.0, &scaleOrigin, color);
}

// Decides whether one entity of a walk is drawn. The layer filter comes before metafile output,
// and both return before the ordinary screen rules, so their entities do not get m_Pos recorded.
// The caller moves the pen position afterwards, whatever was decided here.
void CEntityRenderer::DrawListEntry(CDC* dc, CEntity* e, POSITION pos, CDoublePoint* offset, double angle,
                                    CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color)
{
    if (m_bLayerFilter) {
        // Under the filter only an equal layer number counts; the layer mask is not asked.
        if (e->m_nLayer == static_cast<unsigned>(m_nFilterLayer)) {
            if (IsEntityInView(dc, e, offset, angle, rotationOrigin, scale, scaleOrigin))
                DrawEntityTransformed(dc, e, offset, angle, rotationOrigin, scale, scaleOrigin, color);
        } else if (e->m_nType == ENTITY_TEXT && m_pSymbol) {
            // Its attribute text counts as used, so it is not drawn again
            // as a free attribute text of the symbol.
            CString value;
            m_pSymbol->GetAttText(static_cast<CText*>(e)->m_Text, value);
        }
        return;
    }
    if (m_bMetafile) {
        // Symbols pass whatever their own layer is. There is no view test in this branch, so
        // entities outside the window reach the metafile as well.
        if (e->m_nType != ENTITY_SYMBOL && !IsLayerVisible(e->m_nLayer))
            return;
        if (!m_bSelectedOnly) {
            DrawEntityTransformed(dc, e, offset, angle, rotationOrigin, scale, scaleOrigin, color);
        } else if (e->m_nSelect) {
            // Output in its own colours, not the selected one.
            const int selected = e->m_nSelect;
            e->m_nSelect = 0;
            DrawEntityTransformed(dc, e, offset, angle, rotationOrigin, scale, scaleOrigin, color);
            // The mark is put back straight after the draw, so the selection survives the output.
            e->m_nSelect = selected;
        } else if (m_pSymbol) {
            // Inside a symbol being drawn an unselected member is still output; otherwise a
            // selected symbol would lose its unmarked parts.
            DrawEntityTransformed(dc, e, offset, angle, rotationOrigin, scale, scaleOrigin, color);
        }
        return;
    }
    // Only a draw in the entity's own colours (-1) records its list position; a draw with a given
    // colour leaves the recorded one alone.
    if (color == -1)
        e->m_Pos = pos;
    if ((e->m_nType == ENTITY_SYMBOL || IsLayerVisible(e->m_nLayer, e)) &&
        IsEntityInView(dc, e, offset, angle, rotationOrigin, scale, scaleOrigin))
        DrawEntityTransformed(dc, e, offset, angle, rotationOrigin, scale, scaleOrigin, color);
}

void CEntityRenderer::DrawEntityListTransformed(CDC* dc, CObList* list, CDoublePoint* offset, double angle,
                                                CDoublePoint* rotationOrigin, double scale,
                                                CDoublePoint* scaleOrigin, int color)
{
    if (!list)
        return;
    // The previous pen entity is not cleared here: a list that begins with
    // a line continues the chain that was drawn before it.
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the entity's own position is saved first.
        POSITION at = pos;
        auto* e = static_cast<CEntity*>(list->GetNext(pos));
        if (!e)
            continue;
        DrawListEntry(dc, e, at, offset, angle, rotationOrigin, scale, scaleOrigin, color);
        // Done for skipped entities too: a line starts at the previous pen entity, and leaving out
        // a hidden one would make the next visible line start in the wrong place.
        SetPenPosition(e, &at);
    }
}

void CEntityRenderer::DrawEntityRange(CDC* dc, CObList* list, POSITION first, POSITION last, int color)
{
    CDoublePoint offset, rotationOrigin, scaleOrigin;
    DrawEntityRange(dc, list, first, last, &offset, 0.0, &rotationOrigin, 1.0, &scaleOrigin, color);
}

// Draws from first to last, both included. A null first draws nothing, and a last that is not met
// runs the walk to the end of the list. Unlike DrawListEntry it knows no layer filter or metafile
// rules and does not record m_Pos.
void CEntityRenderer::DrawEntityRange(CDC* dc, CObList* list, POSITION first, POSITION last, CDoublePoint* offset,
                                      double angle, CDoublePoint* rotationOrigin, double scale,
                                      CDoublePoint* scaleOrigin, int color)
{
    if (!list)
        return;
    for (POSITION pos = first; pos;) {
        POSITION at = pos;
        auto* e = static_cast<CEntity*>(list->GetNext(pos));
        if (e) {
            if ((e->m_nType == ENTITY_SYMBOL || IsLayerVisible(e->m_nLayer, e)) &&
                IsEntityInView(dc, e, offset, angle, rotationOrigin, scale, scaleOrigin)) {
                DrawEntityTransformed(dc, e, offset, angle, rotationOrigin, scale, scaleOrigin, color);
            } else if (e->m_nType == ENTITY_LINE) {
                // Its erase later needs the start it would have been drawn from.
                auto* line = static_cast<CLine*>(e);
                line->m_pStart = m_pPrevPen;
                line->m_posStart = m_posPrevPen;
            }
            SetPenPosition(e, &at);
        }
        // Tested after the drawing, so that the entity at last is still included.
        if (at == last)
            break;
    }
}

void CEntityRenderer::DrawLayerEntities(CDC* dc, CObList* list, unsigned layer, int color)
{
    if (!list)
        return;
    // The filter is held in members so that walks nested inside a symbol see it as well.
    m_bLayerFilter = 1;
    // Only the low 16 bits of the layer count: 0x10003 filters on layer 3.
    m_nFilterLayer = static_cast<int>(layer & 0xFFFF);
    CDoublePoint offset, rotationOrigin, scaleOrigin;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        POSITION at = pos;
        auto* e = static_cast<CEntity*>(list->GetNext(pos));
        if (!e)
            continue;
        // DrawListEntry would compare the symbol's own layer and pass it by, so symbols go to the
        // dispatcher directly.
        if (e->m_nType == ENTITY_SYMBOL) {
            // Entered whatever its own layer: its members are filtered.
            if (IsEntityInView(dc, e, &offset, 0.0, &rotationOrigin, 1.0, &scaleOrigin))
                DrawEntityTransformed(dc, e, &offset, 0.0, &rotationOrigin, 1.0, &scaleOrigin, color);
        } else {
            DrawListEntry(dc, e, at, &offset, 0.0, &rotationOrigin, 1.0, &scaleOrigin, color);
        }
        SetPenPosition(e, &at);
    }
    // Must be reset on the way out, or later walks of this renderer would stay limited to the one
    // layer.
    m_bLayerFilter = 0;
}

// Draws without testing layer or view and leaves the previous pen entity as it is, so a caller
// that draws a single line has to see to its start first.
void CEntityRenderer::DrawEntity(CDC* dc, CEntity* entity, int color)
{
    CDoublePoint offset, rotationOrigin, scaleOrigin;
    DrawEntityTransformed(dc, entity, &offset, 0.0, &rotationOrigin, 1.0, &scaleOrigin, color);
}

// Selects the drawer by m_nType. The angle is in degrees; lines, circles and arcs get it whole,
// the others cut towards zero, so 89.9 becomes 89.
void CEntityRenderer::DrawEntityTransformed(CDC* dc, CEntity* e, CDoublePoint* offset, double angle,
                                            CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin,
                                            int color)
{
    if (!dc || !e)
        return;
    // Imaginary entities are left out only while a symbol is being drawn; on their own they are
    // dispatched like others.
    if (m_pSymbol && e->IsImaginary())
        return;
    // Whole degrees for every drawer but those of lines, circles and arcs.
    const int degrees = static_cast<int>(angle);
    // The casts below rest on m_nType alone, so it has to agree with the entity's real class.
    switch (e->m_nType) {
    case ENTITY_LINE:
        DrawLine(dc, e, offset, angle, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_CIRCLE:
        DrawCircle(dc, e, offset, angle, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_ARC:
        DrawArc(dc, e, offset, angle, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_PLLINE:
    case ENTITY_SPLINE:
        DrawPolyline(dc, e, offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_PAINT:
        DrawPaint(dc, e, offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_IPOINT:
        DrawAssistPoint(dc, e, offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_ASSISTLINE:
        DrawAssistLine(dc, e, offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_TEXT:
        DrawTextEntity(dc, static_cast<CText*>(e), offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_CIRCUMSTR:
        DrawCircumText(dc, static_cast<CCircumStr*>(e), offset, degrees, rotationOrigin, scale, scaleOrigin,
                       color);
        break;
    case ENTITY_OPTION:
        DrawOption(dc, static_cast<COption*>(e), offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_MEASUREMENT:
        DrawMeasurement(dc, e, offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_CONTPOINT:
        DrawConnectionPoint(dc, e, offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_ARROW:
        DrawArrow(dc, e, offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_FLOW:
        DrawFlow(dc, e, offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_MARKING:
        DrawMarking(dc, e, offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_SYMBOL:
        DrawSymbol(dc, e, offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_ELECLINE:
        DrawElecLine(dc, e, offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_OR:
        DrawOrBranch(dc, e, offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        break;
    case ENTITY_TACHIAGE:
        DrawRiser(dc, e, offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        break;
    default:
        // Move pens only start chains; the kinds with drawers of their own
        // (texts, symbols, dimensions, marks, circuit lines) come with them.
        break;
    }
}

// ---- Placement ----

void CEntityRenderer::PlaceByEnclosing(CDoublePoint& p) const
{
    // The angle is already in radians. Turning comes before scaling, and as the two have separate
    // origins, swapping them would move the point.
    p.Rotate(m_dSymAngle, m_ptSymRotOrigin);
    p.Scaling(m_ptSymScaleOrigin, m_dSymScale);
}

// The order is fixed: offset, enclosing symbol, turn, scaling. With offset 5 and scale 2 about 0,
// x 10 becomes 30, not 25. A null pointer leaves out its step.
void CEntityRenderer::PlacePoint(CDoublePoint& p, const CDoublePoint* offset, double degrees,
                                 const CDoublePoint* rotationOrigin, double scale, const CDoublePoint* scaleOrigin,
                                 BOOL enclosing) const
{
    // Every entity of a walk asks, mostly with no placement at all: the
    // steps of Offset and Scaling taken in, the calls only where they move.
    if (offset) {
        p.x += offset->x;
        p.y += offset->y;
    }
    if (enclosing && m_pSymbol)
        PlaceByEnclosing(p);
    // The factor turns degrees into radians, unlike the enclosing angle, which is stored in
    // radians.
    if (degrees != 0.0 && rotationOrigin)
        p.Rotate(degrees * 0.017453292, *rotationOrigin);
    if (scaleOrigin && scale != 1.0)
        p.Scaling(*scaleOrigin, scale);
}

// ---- Pens and colours ----

int CEntityRenderer::ScalePenWidth(CDC* dc, int width)
{
    const CProgramSettings& s = TheProgramSettings();
    // A batch print's emphasis is added as it stands, ahead of all the settings below.
    if (m_pPrintVariants)
        return width + m_pPrintVariants->emphasisWidth;
    if (s.disp.penwidthDisable)
        return 1;
    // Printing, or compensation switched off, keeps the width unscaled.
    if ((dc && dc->IsPrinting()) || !s.disp.penwidthCompensation)
        return width;
    // The device length of 100 world units serves as the measure of the zoom.
    const int pixels = WorldLengthToDevice(100.0);
    // Every line asks with one of a few widths at the paint's one zoom; the
    // rounding goes through text, so its results are kept per zoom.
    struct Kept {
        int pixels = -1;
        int widths[16];
    };
    // Shared by all renderers of a thread. That holds because a result depends only on the width
    // and the pixel count, which is the key.
    thread_local Kept kept;
    const bool keep = width >= 0 && width < 16;
    // The pixel count is compared before widths is read, since the table holds no results until
    // its first fill. Widths outside 0 to 15 are worked out each time.
    if (keep && kept.pixels == pixels && kept.widths[width] >= 0)
        return kept.widths[width];
    // 50 pixels give factor 1, and from 95 pixels on the cap of 1.9 holds. Width 3 at 70 pixels
    // gives 4.2 and is cut to 4; width 2 at 10 pixels gives 0.4 and is raised to 1.
    double factor = pixels == 0 ? 0.01 : pixels / 50.0;
    factor = std::min(factor, 1.9);
    const int w = static_cast<int>(std::max(RoundToDecimals(width * factor, 2), 1.0));
    if (keep) {
        // A new zoom empties the table before the result is stored, or widths of the old zoom
        // would be returned.
        if (kept.pixels != pixels) {
            kept.pixels = pixels;
            std::fill(std::begin(kept.widths), std::end(kept.widths), -1);
        }
        kept.widths[width] = w;
    }
    return w;
}

int CEntityRenderer::GetEraseWidth(const CEntity* entity)
{
    // Whole-number division on the pen code, not on the scaled width: pen 0 gives 1, pens 3 and 4
    // give 3, pen 5 gives 4.
    return (entity->m_nPen + 1) / 2 + 1;
}

void CEntityRenderer::RestorePen(CDC* dc, HGDIOBJ previous)
{
    // Takes the previous object as CreateEntityPen returns it; null leaves the selection as it is.
    if (previous)
        dc->SelectObject(previous);
}



