// CEntityRenderer: the drawers of placed symbols and of sign symbols, and the
// line-connection ticks of multi-line symbols.

#include "render/EntityRenderer.h"

#include "common/CircleCuts.h"
#include "common/MarkText.h"
#include "common/SymbolServices.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/OptionAreas.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/PcTable.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "render/OperandList.h"
#include "render/RenderViewSource.h"
#include "render/TerminalStrips.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws a symbol by walking the entity list of its definition under an offset, a whole-degree turn
// and a scale. DrawSymbol takes that list from the symbol's own copy or from the library cache,
// and DrawSignSymbol takes it from the sign cache; both move the definition's base point onto the
// insertion point. Before the walk they publish the enclosing placement in m_pSymbol and the
// m_dSym and m_ptSym members, which the text drawing reads, and they clear m_pSymbol afterwards.
// Whatever is put into a definition for one pass, labels or a date, must be gone before the next,
// since the lists outlive the call.
constexpr double kSymbolDegree = 0.017453292;

// Where a symbol's members come from for one pass.
struct KvSymbolBody {
    // When this is true, list is not null: both sources in DrawSymbol check the pointer before
    // setting it.
    bool found = false;
    // Borrowed from the symbol or from the cache, so it is never deleted here.
    CObList* list = nullptr;
    // The point of the definition, in its own coordinates, that lands on the symbol's insertion
    // point.
    CDoublePoint base;
};

// The placed extent of a definition: every member's box, its corners turned
// and scaled about the insertion point.
bool KvPlacedSymbolExtent(CObList* list, const CDoublePoint& memberOffset, const CDoublePoint& insertion,
                          double radians, double scale, CDoubleRect& out)
{
    // The first corner has to seed the extent; starting from the zeros would drag the world origin
    // into every box.
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(list->GetNext(pos));
        if (!e || e->m_nType == ENTITY_MOVEPEN)
            continue;
        const CDoubleRect box = e->GetArea();
        const double xs[2] = {box.x1, box.x2}, ys[2] = {box.y1, box.y2};
        for (double x : xs) {
            for (double y : ys) {
                CDoublePoint p(x, y);
                // The order matters: the offset brings the corner next to the insertion point, and
                // only then do the turn and the scaling about that point hold.
                p.Offset(memberOffset);
                if (radians != 0.0)
                    p.Rotate(radians, insertion);
                p.Scaling(insertion, scale);
                if (!any) {
                    x0 = x1 = p.x;
                    y0 = y1 = p.y;
                    any = true;
                }
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
        }
    }
    if (any)
        out = CDoubleRect(x0, y1, x1, y0);
    return any;
}

} // namespace

// The program-wide angle helpers: a stored angle of any size, or one that is
// no number at all, still gives a drawable angle.
double CEntityRenderer::NormalizeSymbolAngle(double a)
{
    return SnapRightAngleDegrees(NormalizeDegrees360(a));
}

// The member walk takes its angle in whole degrees, so everything that must line up with the
// members has to use this value and not the stored angle.
int CEntityRenderer::SymbolDrawAngle(double a)
{
    return TruncateAngleToDegrees(a);
}

// Only packs the placement into a record for the terminal strip drawer. The mark is passed by
// address, so it has to outlive the call.
void CEntityRenderer::DrawLineConnectionTicks(CDC* dc, const CDoublePoint& placed, double degrees, double scale,
                                              const CamSwitchMark& mark, COLORREF markColor, int lineCount,
                                              WORD mask, const CDoublePoint& scaleOrigin, int color)
{
    KvTerminalMarkRecord rec;
    rec.dc = dc;
    rec.origin = placed;
    rec.marking = &mark;
    rec.markingColor = markColor;
    rec.count = lineCount;
    rec.used = mask;
    rec.angle = degrees;
    rec.scale = scale;
    rec.scaleOrigin = scaleOrigin;
    rec.color = color;
    CTerminalStrips::DrawTerminalMarks(*this, rec);
}

// Appends one copy of the marked text per line and returns the position of the first, or null when
// none was added. The copies stand in definition coordinates, so the member walk places them like
// any other member. The caller must take them out of the list and delete them.
POSITION CEntityRenderer::AddLineConnectionLabels(CObList* list, CText* markText, const CamSwitchMark& mark,
                                                  const CDoublePoint& base, int count)
{
    POSITION first = nullptr;
    const bool column = mark.axis == 1;
    // Half the mark's height plus a gap of 10: a mark with h = 20 puts its labels 20 from the
    // base, to the right for a column and above for a row.
    const double across = mark.h / 2.0 + 10.0;
    for (int k = 0; k < count; ++k) {
        auto* label = static_cast<CText*>(markText->Duplicate());
        // A failed copy ends the run, but the labels already added remain and are still reported
        // through first.
        if (!label)
            break;
        label->SetText(L"*LC");
        label->m_bVertical = 0;
        label->m_nPosiH = column ? 1 : 0;
        label->m_nPosiV = 2;
        // With axisNumber = 5 and p = 30, the labels for k = 0, 1 and 2 stand at 5, 35 and 65
        // along the axis; a column counts them downwards.
        const double along = mark.axisNumber + static_cast<double>(k) * mark.p;
        label->m_ptOrigin = column ? CDoublePoint(base.x + across, base.y - along)
                                   : CDoublePoint(base.x + along, base.y + across);
        POSITION at = list->AddTail(label);
        if (!first)
            first = at;
    }
    return first;
}

void CEntityRenderer::DrawSymbol(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle,
                                 CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color)
{
    auto* sym = static_cast<CSymbol*>(entity);
    const CProgramSettings& s = TheProgramSettings();
    const CDoublePoint zero;
    const CDoublePoint& off = offset ? *offset : zero;
    const CDoublePoint& rotOrigin = rotationOrigin ? *rotationOrigin : zero;
    const CDoublePoint& sclOrigin = scaleOrigin ? *scaleOrigin : zero;

    // The normalized angle is written back to the entity, so drawing can change the stored value.
    sym->m_dAngle = NormalizeSymbolAngle(sym->m_dAngle);

    // Expanded drawings, output-only views and patterns draw the copy the
    // symbol carries; everything else the library's, through the cache.
    KvSymbolBody body;
    const bool ownCopy = sym->m_bOwn && (m_bPattern || m_bOwnSymbolCopies || IsOutputOnly() ||
                                         (m_pView && m_pView->IsRenderExpandedDrawing()));
    // A symbol with its own copy also falls back to it when there is no page info to name a
    // library. One with neither stays not found and gets the cross.
    if (ownCopy || (sym->m_bOwn && !m_pPageInfo)) {
        body.found = sym->m_bOwnFound && sym->m_pOwnList;
        body.list = sym->m_pOwnList;
        body.base = sym->m_ptOwnBase;
    } else if (m_pPageInfo) {
        KvCachedSymbol entry;
        const CString& library = m_pPageInfo->m_strSymbolLibrary;
        bool hit = KvSymbolServices().FindCachedSymbol(library, sym->m_nSymNo, entry);
        if (!hit) {
            KvCachedSymbol loaded;
            // After loading, the entry is looked up again, so that the list used is the one the
            // cache holds and not the local loaded record.
            if (KvSymbolServices().LoadSymbol(library, sym->m_nSymNo, loaded))
                hit = KvSymbolServices().FindCachedSymbol(library, sym->m_nSymNo, entry);
        }
        if (hit && entry.entities) {
            body.found = true;
            body.list = entry.entities;
            if (entry.header232) {
                SymHeader header{};
                CSymHeaderImage::Read(entry.header232, header);
                body.base = CDoublePoint(header.symbolValues[0], header.symbolValues[1]);
            }
        }
    }

    if (!body.found) {
        // Unplaced on purpose: the cross marks where the symbol is stored.
        int at[2] = {0, 0};
        WorldToDevice(sym->m_ptOrigin.x, sym->m_ptOrigin.y, at);
        CPen pen(PS_SOLID, 3, RGB(255, 0, 255));
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(at[0] - 3, at[1] - 3);
        dc->LineTo(at[0] + 3, at[1] + 3);
        dc->MoveTo(at[0] - 3, at[1] + 3);
        dc->LineTo(at[0] + 3, at[1] - 3);
        dc->SelectObject(old);
        if (sym->m_nSelect || sym->m_bSelChange)
            DrawSelectionMarks(dc, sym);
        return;
    }

    // Color 22 is exempt from the selection color.
    if (color != 22 && s.disp.seldataChangecoloer && sym->m_nSelect)
        color = 11;

    // With base (100, 50), insertion point (300, 200) and no page offset this is (200, 150), so a
    // member at (110, 50) goes to (310, 200) before turn and scale.
    const CDoublePoint memberOffset(sym->m_ptOrigin.x - body.base.x + off.x, sym->m_ptOrigin.y - body.base.y + off.y);
    // A stored scale of 0.1 draws the definition at its own size.
    const double memberScale = sym->m_dScale * 10.0;
    const int memberAngle = SymbolDrawAngle(sym->m_dAngle);

    // Set only once a body is found, since the return above would leave it pointing at this
    // symbol. DrawTextEntity takes its attribute text path while it is set and multiplies
    // m_dSymScale into its cell sizes.
    m_pSymbol = sym;
    m_bSymbolInOption = 0;
    m_dSymAngle = angle * kSymbolDegree;
    m_ptSymRotOrigin = rotOrigin;
    m_dSymScale = scale;
    m_ptSymScaleOrigin = sclOrigin;
    // The symbol's own turn and scale act about this point, so it first has to go through the
    // enclosing placement itself: turn, then scale.
    CDoublePoint insertion(sym->m_ptOrigin.x + off.x, sym->m_ptOrigin.y + off.y);
    if (m_dSymAngle != 0.0)
        insertion.Rotate(m_dSymAngle, m_ptSymRotOrigin);
    insertion.Scaling(m_ptSymScaleOrigin, m_dSymScale);

    // With a document and page info the symbol itself is tested; with a view alone its computed
    // extent is. Patterns and drawing without a view leave the flag at 0.
    if (!m_bPattern && m_pView && m_pDocument && m_pPageInfo) {
        m_bSymbolInOption = IsRectInOptionArea(*m_pDocument, m_pOptionAreas, *m_pPageInfo, sym) ? 1 : 0;
    } else if (!m_bPattern && m_pView) {
        // Tested on the symbol's own placement, before any enclosing one.
        const CDoublePoint own(sym->m_ptOrigin.x + off.x, sym->m_ptOrigin.y + off.y);
        CDoubleRect extent;
        if (KvPlacedSymbolExtent(body.list, memberOffset, own, memberAngle * kSymbolDegree, memberScale, extent) &&
            m_pView->IsRectInOptionArea(extent))
            m_bSymbolInOption = 1;
    }

    // One "*LC" label per line, added for this pass only.
    POSITION firstLabel = nullptr;
    CamSwitchMark mark;
    // The labels are added after this search and after the ticks, and before the walk that draws
    // them.
    if (CText* markText = FindMarkedTextEntity(body.list, mark)) {
        const CDoublePoint placed(sym->m_ptOrigin.x + off.x, sym->m_ptOrigin.y + off.y);
        DrawLineConnectionTicks(dc, placed, angle + sym->m_dAngle, memberScale, mark, markText->m_Color,
                                sym->m_nLineCount, sym->m_nConnectMask, placed, color);
        firstLabel = AddLineConnectionLabels(body.list, markText, mark, body.base, sym->m_nLineCount);
    }

    m_nTextWork1 = 0;
    m_nTextWork2 = 0;
    // The walk takes pointers it may write through, so it gets copies; insertion is needed
    // unchanged for the operand labels.
    CDoublePoint walkOffset = memberOffset, walkOrigin = insertion, walkScaleOrigin = insertion;
    DrawEntityListTransformed(dc, body.list, &walkOffset, memberAngle, &walkOrigin, memberScale, &walkScaleOrigin,
                              color);

    DrawFunctionOperandLabels(dc, sym, off, memberAngle, insertion, memberScale, color);

    if (s.posmark.symbol)
        DrawPositionMarks(dc, sym, color);

    // The labels were added at the tail, so everything from firstLabel to the end is theirs. The
    // list may be the cached one shared by other symbols, and labels left in it would be drawn
    // again with the next. GetNext steps on before RemoveAt takes the current position away.
    while (firstLabel) {
        POSITION next = firstLabel;
        auto* label = static_cast<CEntity*>(body.list->GetNext(next));
        body.list->RemoveAt(firstLabel);
        delete label;
        firstLabel = next;
    }

    sym->ClearAttTextUsedFlag();
    sym->ClearAttTextSeeCheckedFlag();
    m_pSymbol = nullptr;

    if (sym->m_nSelect || sym->m_bSelChange)
        DrawSelectionMarks(dc, sym);
    // Color 10 is the erase pass: connection crosses touching the symbol must be repainted too.
    if (color == 10 && m_pView && !sym->m_ConnectList.IsEmpty())
        m_pView->InvalidateRenderConnectCrosses(&sym->m_ConnectList);
}

// Follows DrawSymbol's placement, but a sign has no scale of its own and no selection, ticks or
// operand labels. If the symbol cannot be found or loaded, it returns before any renderer state is
// changed.
void CEntityRenderer::DrawSignSymbol(CDC* dc, const CString& libraryPath, const CString& valueText,
                                     KvSignPlacement& sign, WORD number, const CDoublePoint& offset, int angle,
                                     const CDoublePoint& rotationOrigin, double scale,
                                     const CDoublePoint& scaleOrigin, int color)
{
    sign.angle = NormalizeSymbolAngle(sign.angle);

    CSymbolServices& services = KvSymbolServices();
    KvCachedSymbol entry;
    bool hit = services.FindCachedSignSymbol(libraryPath, number, entry);
    if (!hit) {
        KvCachedSymbol loaded;
        if (services.LoadSignSymbol(libraryPath, number, loaded))
            hit = services.FindCachedSignSymbol(libraryPath, number, entry);
    }
    if (!hit || !entry.entities)
        return;
    CDoublePoint base;
    if (entry.header232) {
        SymHeader header{};
        CSymHeaderImage::Read(entry.header232, header);
        base = CDoublePoint(header.symbolValues[0], header.symbolValues[1]);
    }

    // A sign has no CSymbol entity, yet its texts need m_pSymbol set to be placed as attribute
    // texts. This one lives on the stack, so m_pSymbol must be cleared before the function
    // returns.
    CSymbol carrier;
    carrier.m_nLst = 0;
    m_pSymbol = &carrier;
    m_dSymAngle = angle * kSymbolDegree;
    m_ptSymRotOrigin = rotationOrigin;
    m_dSymScale = scale;
    m_ptSymScaleOrigin = scaleOrigin;
    CDoublePoint memberOffset(sign.position.x - base.x + offset.x, sign.position.y - base.y + offset.y);
    CDoublePoint insertion(sign.position.x + offset.x, sign.position.y + offset.y);
    if (m_dSymAngle != 0.0)
        insertion.Rotate(m_dSymAngle, m_ptSymRotOrigin);
    insertion.Scaling(m_ptSymScaleOrigin, m_dSymScale);

    // The cached symbol keeps the date until it is dropped from the cache below.
    if (CText* date = FindSignDateText(entry.entities))
        date->SetText(valueText);

    CDoublePoint walkOrigin = insertion, walkScaleOrigin = insertion;
    DrawEntityListTransformed(dc, entry.entities, &memberOffset, SymbolDrawAngle(sign.angle), &walkOrigin, 1.0,
                              &walkScaleOrigin, color);

    m_pSymbol = nullptr;
    // Dropping the entry makes the next sign load afresh, with its "*SD" text in place; otherwise
    // FindSignDateText would no longer find it. The entity list must not be used after this.
    services.RemoveCachedSignSymbol(libraryPath, number);
}

// Returns the first match, still owned by the list, or null. The search goes by the placeholder
// string, so it works only until the date has been written over it.
CText* FindSignDateText(const CObList* list)
{
    if (list == nullptr)
        return nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* text = dynamic_cast<CText*>(static_cast<CObject*>(list->GetNext(pos)));
        if (text && text->m_nType == ENTITY_TEXT && text->m_Text == L"*SD")
            return text;
    }
    return nullptr;
}

// Picks the nearest "*cf" symbol above the given point, at most 2.0 to either side. For (100, 50),
// one at (103, 60) is too far aside, and of (101, 80) and (100, 120) the first wins. On FALSE the
// block is left untouched.
BOOL CEntityRenderer::FindFunctionBlockHead(const CObList* list, const CDoublePoint& at, KvFunctionBlock& block)
{
    if (!list)
        return FALSE;
    const CSymbol* head = nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(list->GetNext(pos));
        if (!e || e->m_nType != ENTITY_SYMBOL)
            continue;
        const auto* candidate = static_cast<const CSymbol*>(e);
        // A symbol at the same height is excluded, so one standing at the point itself is never
        // its own head.
        if (std::fabs(candidate->m_ptOrigin.x - at.x) > 2.0 || candidate->m_ptOrigin.y <= at.y ||
            !candidate->HaveAttribute(L"*cf"))
            continue;
        // Strictly lower, so of two at the same height the earlier in the list stays.
        if (!head || candidate->m_ptOrigin.y < head->m_ptOrigin.y)
            head = candidate;
    }
    if (!head)
        return FALSE;
    // Required by the scan but not used; only the block is wanted.
    CString operands;
    COperandList::ScanAttributes(*head, operands, block);
    return TRUE;
}

// Does nothing without a document and a view. A missing page only means that no block head is
// found, since a null list is accepted.
void CEntityRenderer::DrawFunctionOperandLabels(CDC* dc, CSymbol* symbol, const CDoublePoint& offset, int angle,
                                                const CDoublePoint& origin, double scale, int color)
{
    if (!m_pDocument || !m_pView)
        return;
    const int plcClass = CPcTable::GetType(m_pDocument->m_ZbnHeader.plcType);
    CDataContainer* page = m_pView->GetRenderPage();
    const CObList* list = page ? page->m_pList : nullptr;
    COperandList::DrawOperandList(
        *this, dc, symbol, plcClass,
        [list](CSymbol& s, KvFunctionBlock& block) { return FindFunctionBlockHead(list, s.m_ptOrigin, block); },
        [&](CDC* d, CText& text) {
            // The list stands at the symbol's own position: the symbol's
            // turn and scale about its insertion point, the page's offset.
            CDoublePoint o = offset, r = origin, so = origin;
            // DrawSymbol makes this call before it clears m_pSymbol, so these texts are placed as
            // the symbol's attribute texts.
            DrawTextEntity(d, &text, &o, angle, &r, scale, &so, color);
        });
}
