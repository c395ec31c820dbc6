/*
 * Connects the title-block keyword expander with a renderer and a document. KvSignDrawingOf
 * collects the page data in a KvSignDrawing, and KvExpandSignText wraps it with the renderer and
 * one text in a CRendererSignPage for a single Expand call. The highest change number goes back
 * through a pointer into the document, so it outlasts that call.
 */
#include "symbols/SignKeywordDrawing.h"

#include "common/MarkText.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "render/EntityRenderer.h"
#include "render/RenderViewSource.h"
#include "settings/AppSettingValues.h"
#include "symbols/SignKeyword.h"

#include <cwchar>

namespace {

// The page and the renderer that draws it, for one keyword text.
class CRendererSignPage : public CSignKeywordPage {
public:
    // Holds references to its arguments, so it must not outlive the call that made it.
    CRendererSignPage(CEntityRenderer& renderer, CDC* dc, CText& text, KvSignDrawing& drawing)
        : m_renderer(renderer), m_dc(dc), m_text(text), m_drawing(drawing)
    {
    }
    CString DrawingPath() override { return m_drawing.drawingPath; }
    int PageNumber() override { return m_drawing.page; }
    CString SignLibraryName() override { return m_drawing.signLibrary; }
    int DesignChangeRows() override { return m_drawing.rows; }
    // Without a counter from the document the number lives in this object, which still lets Expand
    // set and read it within one call.
    int HighestChangeNumber() override { return m_drawing.changeNumber ? *m_drawing.changeNumber : m_ownNumber; }
    void SetHighestChangeNumber(int number) override
    {
        (m_drawing.changeNumber ? *m_drawing.changeNumber : m_ownNumber) = number;
    }
    int CountChangeMarks(int changeNumber) override
    {
        int count = 0;
        if (!m_drawing.pageEntities)
            return 0;
        for (POSITION pos = m_drawing.pageEntities->GetHeadPosition(); pos;) {
            auto* symbol = dynamic_cast<CSymbol*>(m_drawing.pageEntities->GetNext(pos));
            CString value;
            // wcstol stops at the first character that is no digit, so "3A" counts for change 3.
            if (symbol && symbol->m_nType == ENTITY_SYMBOL && symbol->HaveAttribute(L"*CB", value) &&
                std::wcstol(value.GetString(), nullptr, 10) == changeNumber)
                ++count;
        }
        return count;
    }
    void DrawSignSymbol(const CString& libraryPath, int number, const CString& date) override
    {
        // The number is narrowed to a WORD below, where 65537 would wrap to 1, hence the limit of
        // 1 to 65535.
        if (!m_dc || number <= 0 || number > 0xFFFF)
            return;
        KvSignPlacement sign{m_text.m_ptOrigin, m_text.m_dAngle};
        m_renderer.DrawSignSymbol(m_dc, libraryPath, date, sign, static_cast<WORD>(number), CDoublePoint(), 0,
                                  m_text.m_ptOrigin, 1.0, m_text.m_ptOrigin, -1);
    }

private:
    CEntityRenderer& m_renderer;
    CDC* m_dc;
    CText& m_text;
    KvSignDrawing& m_drawing;
    int m_ownNumber = 0;
};

} // namespace

void CountDesignChangeRows(CObList* formatEntities, int& rows) { MaxDesignChangeNumberInTexts(formatEntities, rows); }

KvSignDrawing KvSignDrawingOf(CLentraxDoc& document, int page, CObList* pageEntities)
{
    KvSignDrawing d;
    d.drawingPath = document.GetPathName();
    d.signLibrary = ZbnText(document.m_ZbnHeader.signSymbolLibrary);
    d.signFolder = TheAppSettingValues().pathSignsymbol;
    d.page = page;
    d.rows = document.m_nDesignChangeRows;
    // A pointer into the document, not a copy: the document has to outlive the KvSignDrawing.
    d.changeNumber = &document.m_nPageChangeNumber;
    d.pageEntities = pageEntities;
    return d;
}

BOOL KvExpandSignText(CEntityRenderer& renderer, CDC* dc, CText& text, KvSignDrawing& drawing, CString& value)
{
    if (drawing.drawingPath.IsEmpty() || drawing.page <= 0)
        return FALSE;
    const CString own(text.m_Text);
    if (!IsSignKeyword(own))
        return FALSE;
    CRendererSignPage page(renderer, dc, text, drawing);
    CSignKeyword keyword(page, drawing.signFolder);
    CString out;
    if (keyword.Expand(own, out) == 0)
        return FALSE;
    // Written only when TRUE is returned; otherwise the caller's value is untouched.
    value = out;
    return TRUE;
}

BOOL KvRendererSignDrawing(CEntityRenderer& renderer, KvSignDrawing& drawing)
{
    CLentraxDoc* doc = renderer.m_pDocument;
    if (doc == nullptr || doc->m_nDocKind != 1 || renderer.m_nPageNumber <= 0)
        return FALSE;
    CObList* entities = nullptr;
    // Without a view or page the list stays null and CountChangeMarks answers 0, while the other
    // keywords still work.
    if (renderer.m_pView != nullptr)
        if (CDataContainer* page = renderer.m_pView->GetRenderPage())
            entities = page->m_pList;
    drawing = KvSignDrawingOf(*doc, renderer.m_nPageNumber, entities);
    return TRUE;
}
