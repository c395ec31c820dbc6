// CEntityRenderer: grips of selected entities, position marks, the symbol
// document's origin and area, the paper on its grey surround, and the
// circuit-address labels of the page's grid.

#include "render/EntityRenderer.h"

#include "common/PageGrid.h"
#include "document/LentraxDoc.h"
#include "fileformats/kvfile/SymHeader.h"
#include "outside/entcore/Entity.h"
#include "outside/flatten/PageInfo.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "render/CircuitAddresses.h"
#include "outside/entcore/Text.h"
#include "render/PaintState.h"
#include "render/RenderPens.h"
#include "render/RenderViewSource.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <vector>

namespace {

// Draws aids that keep a fixed size in pixels around world points, and the sheet with its surround
// and labels. The erase branches draw nothing: they invalidate the pixels a mark covers, so the
// drawn and the invalidated shapes must be changed together. DrawPageBackground fills the window,
// then has DrawPaperRect lay the sheet on it, and outside previews goes on to
// DrawCircuitAddresses, which passes the labels to the vector variant if that setting is on. Paper
// and labels take the scroll origin out themselves, while grips and marks are drawn at plain
// device points.
constexpr COLORREF kWindowSurround = 0x707070;

} // namespace

// COLORREF holds blue, green, red from high to low byte, so 0x0000FF is red, for entities outside
// a group. Grouped ones get green when m_bGhost2 is set and blue otherwise.
COLORREF CEntityRenderer::GetGripColor(const CEntity* e)
{
    if (e->m_nGroup == 0)
        return 0x0000FF;
    return e->m_bGhost2 ? 0x00FF00 : 0xFF0000;
}

// Draws or removes the grips according to m_nSelect: a selected entity gets its squares, any other
// has them invalidated. Callers therefore use it for both directions of a selection change.
void CEntityRenderer::DrawSelectionMarks(CDC* dc, CEntity* e)
{
    if (!dc || !e)
        return;
    // Some commands keep their own marks on the selection.
    if (KvRenderCommandSource().HidesSelectionMarks())
        return;
    std::vector<CDoublePoint> points(6144);
    // The entity fills the buffer without being told its size, so 6144 points must be enough for
    // any entity; the clamp only bounds the loops that follow.
    const int n = std::clamp(e->GetMarkPos(points.data(), dc), 0, 6144);
    if (n == 0)
        return;
    if (!e->m_nSelect) {
        // Erase: the grips' squares go back to the page under them.
        if (!m_pView)
            return;
        for (int i = 0; i < n; ++i) {
            CPoint d;
            WorldToDevicePoint(&points[i], d);
            m_pView->ScrolledToClient(d);
            // A CRect leaves out its right and bottom edge, so -4 to +5 is 9 pixels with the point
            // in the middle, the same square that Rectangle draws below.
            const CRect square(d.x - 4, d.y - 4, d.x + 5, d.y + 5);
            m_pView->InvalidateRenderRect(&square, TRUE);
        }
        return;
    }
    CPen pen(PS_SOLID, 1, GetGripColor(e));
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(WHITE_BRUSH);
    for (int i = 0; i < n; ++i) {
        CPoint d;
        WorldToDevicePoint(&points[i], d);
        // While a part of the view is painted, grips whose centre lies outside that part are
        // passed over; an empty paint rectangle means no limit.
        if (m_pView && !m_rcPaint.IsRectEmpty() && !m_rcPaint.PtInRect(d))
            continue;
        dc->Rectangle(d.x - 4, d.y - 4, d.x + 5, d.y + 5);
    }
    if (oldBrush)
        dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// Marks belong to editing on the screen, so printing, metafiles, patterns, previews and
// output-only rendering leave early. Mode 10 erases, as the colour value 10 does in the figure
// drawers.
void CEntityRenderer::DrawPositionMarks(CDC* dc, CEntity* e, int mode)
{
    if (!dc || !e || m_bPrinting || dc->IsPrinting() || m_bMetafile || m_bPattern || !m_pView)
        return;
    if (dc->GetROP2() == R2_NOT || m_pView->IsRenderPreview() || IsOutputOnly())
        return;
    std::vector<CDoublePoint> points(256);
    const int n = std::clamp(e->GetPositionMark(points.data()), 0, 256);
    if (n == 0)
        return;
    const CProgramSettings& s = TheProgramSettings();
    const COLORREF selected = static_cast<COLORREF>(s.objectColors.selected);
    const BOOL circuit = e->m_nType == ENTITY_ELECLINE || e->m_nType == ENTITY_OR;
    for (int i = 0; i < n; ++i) {
        CPoint d;
        WorldToDevicePoint(&points[i], d);
        // A triangle standing on its tip at the point; the fourth corner repeats the first, since
        // Polyline does not close a figure. For (100, 100) the corners are (100, 100), (103, 95)
        // and (97, 95).
        const POINT tri[4] = {{d.x, d.y}, {d.x + 3, d.y - 5}, {d.x - 3, d.y - 5}, {d.x, d.y}};
        if (mode == 10) {
            // Three edges join the four corners, so k + 1 stays inside the array.
            for (int k = 0; k < 3; ++k)
                InvalidateDeviceLine(CPoint(tri[k]), CPoint(tri[k + 1]), 2);
            continue;
        }
        COLORREF color = e->m_nSelect ? selected : static_cast<COLORREF>(s.color.positionMark);
        // On an electric line or an OR the last mark has a colour of its own, unless the selection
        // colour takes precedence.
        if (circuit && i == n - 1 && !e->m_nSelect)
            color = static_cast<COLORREF>(s.color.positionMarkElt);
        CPen pen(PS_SOLID, 1, color);
        CPen* old = dc->SelectObject(&pen);
        dc->Polyline(tri, 4);
        dc->SelectObject(old);
    }
}

// ---- Symbol documents ----

void CEntityRenderer::DrawSymbolOrigin(CDC* dc, const CDoublePoint& origin, int erase)
{
    if (origin.x == 0.0)  // no origin set
        return;
    CPoint p;
    WorldToDevicePoint(&origin, p);
    if (erase) {
        InvalidateDeviceLine(CPoint(p.x - 10, p.y), CPoint(p.x + 10, p.y), 1);
        InvalidateDeviceLine(CPoint(p.x, p.y - 10), CPoint(p.x, p.y + 10), 1);
        return;
    }
    CPen pen(PS_SOLID, 1, static_cast<COLORREF>(TheProgramSettings().color.sympos));
    CPen* old = dc->SelectObject(&pen);
    // LineTo leaves out its end pixel, so with p.x = 100 the arm covers 90 to 109. The erase
    // branch above goes over the same span.
    dc->MoveTo(p.x - 10, p.y);
    dc->LineTo(p.x + 10, p.y);
    dc->MoveTo(p.x, p.y - 10);
    dc->LineTo(p.x, p.y + 10);
    dc->SelectObject(old);
}

void CEntityRenderer::DrawSymbolArea(CDC* dc, const CDoublePoint& a, const CDoublePoint& b, int erase)
{
    if (a.x == -1.0)  // no area set
        return;
    const CDoubleRect area(a.x, a.y, b.x, b.y);
    // Only the outline is invalidated, because the area is drawn hollow and its inside never
    // changes.
    if (erase) {
        InvalidateWorldRectOutline(area, 1);
        return;
    }
    CRect r;
    WorldRectToDevice(&area, r);
    r.NormalizeRect();
    CPen pen(PS_SOLID, 1, static_cast<COLORREF>(TheProgramSettings().color.symarea));
    CPen* old = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    dc->Rectangle(&r);
    if (oldBrush)
        dc->SelectObject(oldBrush);
    dc->SelectObject(old);
}

void CEntityRenderer::DrawSymbolOriginAndArea(CDC* dc, const SymHeader& record)
{
    // Six values in a fixed order: the origin as x and y, then two opposite corners of the area.
    // An origin or area that is not set is skipped by the functions called.
    const double* v = record.symbolValues;
    DrawSymbolOrigin(dc, CDoublePoint(v[0], v[1]), 0);
    DrawSymbolArea(dc, CDoublePoint(v[2], v[3]), CDoublePoint(v[4], v[5]), 0);
}

// ---- Paper ----

void CEntityRenderer::DrawPaperRect(CDC* dc, const CDoublePoint& a, const CDoublePoint& b, COLORREF penColor,
                                    COLORREF brushColor, const RECT* clip, RECT* out)
{
    CPoint p, q;
    WorldToDevicePoint(&a, p);
    WorldToDevicePoint(&b, q);
    if (q.y < p.y)
        std::swap(p.y, q.y);
    // The result is in client pixels, so the scroll is taken out; without a view there is none.
    const CPoint scroll = m_pView ? m_pView->GetScrollOrigin() : CPoint(0, 0);
    p -= scroll;
    q -= scroll;
    CRect r(p, q);
    r.NormalizeRect();
    CRect clipped;
    if (clip)
        clipped.IntersectRect(&r, clip);
    else
        clipped = r;
    // The caller gets the rectangle before it is enlarged, so that the shadow in
    // DrawPageBackground lines up with the sheet's own edge.
    if (out)
        *out = clipped;
    // One pixel outside the clip, so the frame does not show at cut edges.
    clipped.InflateRect(1, 1);
    CPen pen(PS_SOLID, 1, penColor);
    CBrush brush(brushColor);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(&clipped);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// The order matters because each step paints over the one before: surround, sheet, shadow, then
// the labels.
void CEntityRenderer::DrawPageBackground(CDC* dc)
{
    if (!dc || !m_pView)
        return;
    const CProgramSettings& s = TheProgramSettings();
    // FillSolidRect leaves its colour as the background colour; the page's
    // opaque hatches (up/down marks) must not take the surround's grey or
    // the shadow's black.
    const COLORREF oldBack = dc->GetBkColor();
    CRect client;
    m_pView->GetRenderClientRect(client);
    dc->FillSolidRect(&client, kWindowSurround);
    int size[2] = {0, 0};
    GetPaperSize(m_pPageInfo ? m_pPageInfo->paperKind : 0, size);
    CRect paper;
    DrawPaperRect(dc, CDoublePoint(0, 0), CDoublePoint(size[0], size[1]), static_cast<COLORREF>(s.color.paperframe),
                  static_cast<COLORREF>(s.color.background), &client, &paper);
    // The shadow is 3 pixels wide, right of the sheet and below it, set in by one pixel at the
    // start. The rectangle was clipped to the window, so where the sheet runs on past the right or
    // bottom edge the strip falls outside and does not show.
    dc->FillSolidRect(CRect(paper.right, paper.top + 1, paper.right + 3, paper.bottom + 3), 0x000000);
    dc->FillSolidRect(CRect(paper.left + 1, paper.bottom, paper.right + 3, paper.bottom + 3), 0x000000);
    dc->SetBkColor(oldBack);
    if (!m_pView->IsRenderPreview())
        DrawCircuitAddresses(dc);
}

// ---- Circuit addresses ----

int CEntityRenderer::IsTextBoxInPaintRect(CDC* dc, const CString& text, const CPoint& p)
{
    // On paper, or without a known client rectangle, there is nothing to test against, so the text
    // counts as visible.
    if (m_bPrinting || dc->IsPrinting() || m_rcClient.IsRectEmpty())
        return 1;
    const CSize e = dc->GetTextExtent(text);
    // The four corners and the middle stand for the whole box; one of them inside is enough.
    const CPoint probes[5] = {p, {p.x + e.cx, p.y}, {p.x + e.cx, p.y + e.cy}, {p.x, p.y + e.cy},
                              {p.x + e.cx / 2, p.y + e.cy / 2}};
    for (const CPoint& q : probes)
        if (m_rcClient.PtInRect(q))
            return 1;
    return 0;
}

void CEntityRenderer::DrawCircuitAddresses(CDC* dc)
{
    // Without page information there is no grid to label, and a print run with m_bPrint2 set goes
    // without labels.
    if (!dc || !m_pPageInfo || (m_bPrinting && m_bPrint2))
        return;
    const KvCircuitAddressLayout layout = KvCircuitAddressLayoutOf(*m_pPageInfo);
    const std::vector<KvCircuitAddressLabel> labels = KvCircuitAddressLabels(layout);
    if (labels.empty())
        return;
    const CProgramSettings& s = TheProgramSettings();
    CString face = L"Times new roman";
    BYTE charSet = 0;
    // Face and character set are always replaced together, since a face may lack the characters of
    // another set. Old-version documents take both from the settings, newer ones from the
    // drawing's header; if neither names a face, the default above stays.
    if (m_pView && m_nDocumentKind == 1) {
        if (m_pView->IsOldVersionDocument()) {
            if (!s.v40.standardFont.IsEmpty()) {
                face = s.v40.standardFont;
                charSet = static_cast<BYTE>(s.v40.standardFontCharset);
            }
        } else if (m_pDocument && m_pDocument->m_ZbnHeader.addressFontFace[0] != 0) {
            // The drawing's own face for its circuit addresses.
            face = ZbnText(m_pDocument->m_ZbnHeader.addressFontFace);
            charSet = m_pDocument->m_ZbnHeader.addressFontCharSet;
        }
    }
    CFont font;
    // The height is positive, which GDI reads as the full cell height, and a width of 0 lets it
    // choose the matching one.
    font.CreateFont(WorldLengthToDevice(layout.labelSize), 0, 0, 0, 0, static_cast<BYTE>(layout.italic), 0, 0,
                    charSet, 0, 0, 0, 0, face);
    CFont* oldFont = dc->SelectObject(&font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(m_bMonochrome ? 0x000000 : static_cast<COLORREF>(s.color.linenb));
    // On the screen the labels are set in client pixels; a printer page has no scroll to take out.
    const CPoint scroll = m_pView && !m_bPrinting ? m_pView->GetScrollOrigin() : CPoint(0, 0);
    if (s.font.useVect) {
        DrawCircuitAddressesVector(dc, labels, layout.labelSize);
        // This early way out has to undo the same three settings as the end of the function, and
        // the local font must leave dc before it is destroyed.
        dc->SetTextColor(oldColor);
        dc->SetBkMode(oldMode);
        dc->SelectObject(oldFont);
        return;
    }
    for (const KvCircuitAddressLabel& label : labels) {
        CPoint d;
        WorldToDevicePoint(&label.point, d);
        d -= scroll;
        const CSize e = dc->GetTextExtent(label.text);
        // Row labels end at their point, column labels are centred on it, and both are centred in
        // height. With the point at (100, 50) and a text of 20 by 12, a row label starts at (80,
        // 44) and a column label at (90, 44).
        const CPoint at = label.row ? CPoint(d.x - e.cx, d.y - e.cy / 2) : CPoint(d.x - e.cx / 2, d.y - e.cy / 2);
        if (IsTextBoxInPaintRect(dc, label.text, at))
            dc->TextOut(at.x, at.y, label.text);
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

// Makes a temporary text entity for each label and sends it through the ordinary text drawer, so
// nothing is added to the document.
void CEntityRenderer::DrawCircuitAddressesVector(CDC* dc, const std::vector<KvCircuitAddressLabel>& labels,
                                                 double size)
{
    // The labels are laid out in client pixels: the scroll is taken back.
    const CPoint scroll = m_pView && !m_bPrinting ? m_pView->GetScrollOrigin() : CPoint(0, 0);
    // The shift is given in world units. x is negated and y is not, because world y grows upwards
    // while the scroll counts downwards.
    CDoublePoint offset(-DeviceLengthToWorld(scroll.x), DeviceLengthToWorld(scroll.y));
    const int color = m_bMonochrome ? 21 : TheProgramSettings().color.linenb;
    const int savedNoClip = m_bNoClip;
    // Set for the labels only and put back afterwards, so that the entities drawn next are clipped
    // as before.
    m_bNoClip = 1;
    for (const KvCircuitAddressLabel& label : labels) {
        CText text;
        text.m_dHeight = size;
        text.m_Text = label.text;
        text.m_ptOrigin = label.point;
        text.m_Color = static_cast<COLORREF>(color);
        text.m_nPosiH = label.row ? 2 : 0;
        text.m_nPosiV = 1;
        DrawTextEntity(dc, &text, &offset, 0, nullptr, 1.0, nullptr, color);
    }
    m_bNoClip = savedNoClip;
}
