// CEntityRenderer: option-area classification, the page background through
// the view's bitmap, circuit-comparison frames and the input-order numbers
// of a symbol's attribute texts.

#include "render/EntityRenderer.h"

#include "common/AttributeCodes.h"
#include "common/MarkText.h"
#include "document/DataContainer.h"
#include "outside/entcore/EntitySerial.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/SymAttTable.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "render/EntitySearchSymbols.h"
#include "render/PaintState.h"
#include "render/RenderViewSource.h"
#include "settings/ProgramSettings.h"

#include <algorithm>

// Tests entities against a selection area and paints three helper layers: the page background,
// comparison frames and attribute input numbers. The methods do not call one another; they share
// the renderer's view and its mapping to device points. The area test gives 3 for inside, 2 for
// partly inside and 0 for outside, and it breaks a symbol down into the elements of its
// definition. It borrows shared state, the texts of that definition and static members of CEntity,
// so each element has to be set up, tested and put back before the next.
int CEntityRenderer::ClassifyInOptionArea(CEntity* e, const CDoubleRect& area)
{
    if (!e)
        return 0;
    if (e->m_nType != ENTITY_SYMBOL) {
        if (e->m_nType == ENTITY_LINE) {
            // A line starts at the entity before it in the page.
            CDataContainer* page = m_pView ? m_pView->GetRenderPage() : nullptr;
            CEntity::SetMovePen(page ? page->GetPrevEntity(e) : nullptr);
        }
        return e->CanSee(area, nullptr, 0);
    }
    auto* symbol = static_cast<CSymbol*>(e);
    KvSearchSymbolDef def;
    const CString library = m_pPageInfo ? m_pPageInfo->m_strSymbolLibrary : CString();
    if (!KvFindSearchSymbolDef(*symbol, library, false, def) || !def.elements || def.elements->IsEmpty())
        return 0;
    int inside = 0, partly = 0, outside = 0;
    CEntity* before = nullptr;
    for (POSITION pos = def.elements->GetHeadPosition(); pos;) {
        auto* d = static_cast<CEntity*>(def.elements->GetNext(pos));
        CEntity* previous = before;
        // Recorded before any skip below, so a line following a skipped text or a move-pen element
        // still gets its true predecessor.
        before = d;
        CText* text = d->m_nType == ENTITY_TEXT ? static_cast<CText*>(d) : nullptr;
        CStringEx saved;
        if (text) {
            // The symbol's value stands in for the code of a definition text.
            saved = text->m_Text;
            CString value;
            if (symbol->GetAttText(CString(saved), value)) {
                // Attributes without a value do not count towards the result. The definition text
                // is still unchanged at this point, so leaving here needs no restore.
                if (value.IsEmpty())
                    continue;
                text->m_Text = value;
            } else if (IsSpecialMarkText(CString(saved))) {
                continue;
            }
        }
        if (d->m_nType == ENTITY_LINE)
            CEntity::SetMovePen(previous);
        KvSetSymbolPlacement(*symbol, def.base);
        const int r = d->CanSee(area, nullptr, 1);
        // Pairs with the placement call above; both run for each tested element.
        CEntity::CanSeeParamInitialize();
        // The definition's own text was overwritten for the test, so without this the value of
        // this symbol would stay in it.
        if (text)
            text->m_Text = saved;
        if (d->m_nType == ENTITY_MOVEPEN)
            continue;
        if (r == 3)
            ++inside;
        else if (r == 2)
            ++partly;
        else
            ++outside;
    }
    symbol->ClearAttTextUsedFlag();
    if (inside > 0 && partly == 0 && outside == 0)
        return 3;
    if (inside == 0 && partly == 0 && outside > 0)
        return 0;
    // Mixed results land here, such as two elements inside and one outside, and so does a
    // definition whose elements were all skipped.
    return 2;
}

void CEntityRenderer::DrawPageBackgroundBuffered(CDC* dc)
{
    CBitmap* bitmap = m_pView ? m_pView->GetRenderPageBitmap() : nullptr;
    if (!dc || !bitmap) {
        DrawPageBackground(dc);
        return;
    }
    const CPoint scroll = m_pView->GetScrollOrigin();
    m_pView->SetRenderBitmapScroll(scroll);
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) {
        DrawPageBackground(dc);
        return;
    }
    CBitmap* old = memory.SelectObject(bitmap);
    DrawPageBackground(&memory);
    // The bitmap holds only the visible window from its own corner 0,0, so the scroll origin
    // appears in the target position and not in the source.
    dc->BitBlt(scroll.x, scroll.y, m_rcClient.Width(), m_rcClient.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap comes from the view and must be deselected before the memory DC goes.
    memory.SelectObject(old);
    memory.DeleteDC();
}

void CEntityRenderer::DrawCompareFrame(CDC* dc, const CDoublePoint& first, const CDoublePoint& second, int mode,
                                       double widthExtension, double height)
{
    const CProgramSettings& s = TheProgramSettings();
    const int width = s.circuitcomp.framewidth;
    const int h2 = static_cast<int>(height) / 2;
    // The frame is inset to stay clear of its neighbors: with a frame width of 2, first.x 0,
    // second.x 100 and no extension it runs from 12 to 90.
    const CDoubleRect frame(first.x + 10 + width, first.y + h2, second.x + widthExtension - 10, second.y - h2);
    // Mode 10 only invalidates the outline and needs no DC, which is why it comes before the null
    // check.
    if (mode == 10) {
        InvalidateWorldRectOutline(frame, width);
        return;
    }
    if (!dc)
        return;
    const CDoublePoint corners[4] = {
        {frame.x1, frame.y1}, {frame.x2, frame.y1}, {frame.x2, frame.y2}, {frame.x1, frame.y2}};
    POINT outline[5];
    for (int i = 0; i < 4; ++i) {
        CPoint d;
        WorldToDevicePoint(&corners[i], d);
        outline[i] = d;
    }
    outline[4] = outline[0];
    CPen pen(PS_SOLID, width, static_cast<COLORREF>(s.circuitcomp.framecolor));
    CPen* old = dc->SelectObject(&pen);
    dc->Polyline(outline, 5);
    dc->SelectObject(old);
}

void CEntityRenderer::DrawAttributeInputOrder(CDC* dc, CObList* list)
{
    if (!dc || !list)
        return;
    CFont font;
    font.CreateFont(18, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, L"Courier New");
    CFont* oldFont = dc->SelectObject(&font);
    const COLORREF oldText = dc->SetTextColor(0x000000);
    const COLORREF oldBack = dc->GetBkColor();
    // The background color set for each label shows only in opaque mode.
    const int oldMode = dc->SetBkMode(OPAQUE);
    const std::set<unsigned long long>& taken = KvAttributeOrderTaken();
    int number = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(list->GetNext(pos));
        if (e->m_nType != ENTITY_TEXT)
            continue;
        auto* text = static_cast<CText*>(e);
        // Texts that take no input are passed over before counting, so the numbers run without
        // gaps in list order.
        if (!TheSymAttTable().IsCanInputAttribute(CString(text->m_Text)))
            continue;
        ++number;
        CString label;
        // The leading space brings single digits to the two-character width of the fixed-pitch
        // font.
        label.Format(number < 10 ? L" %d" : L"%d", number);
        // The serial is looked up only if some are recorded as taken; 0 stands for none and leaves
        // the label in the open color.
        const unsigned long long serial = taken.empty() ? 0 : KvFindEntitySerial(e);
        const BOOL done = serial != 0 && taken.count(serial) != 0 ? TRUE : FALSE;
        dc->SetBkColor(done ? 0xFFFF00 : 0xC080FF);
        CPoint d;
        WorldToDevicePoint(&text->m_ptOrigin, d);
        dc->TextOut(d.x - 6, d.y - 15, label);
    }
    // The DC gets its old state back, and the local font is deselected before it is destroyed.
    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
}
