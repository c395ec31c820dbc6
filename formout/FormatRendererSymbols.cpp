// Symbols placed on a format: the figure is read from the page's symbol
// library for every placement and drawn with the renderer's own walk under
// the symbol's placement, with the row of reference marks its layout text
// asks for.

#include "formout/FormatRenderer.h"

#include "common/AppShell.h"
#include "common/MarkText.h"
#include "document/DataContainer.h"
#include "formout/FormatPrt.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"

#include <memory>
#include <vector>

namespace {

constexpr double kSymbolDegree = 0.017453292;
// Deeper than any real nesting; a library whose symbol places itself stops here.
constexpr int kSymbolDepthLimit = 8;

} // namespace

void CFormatRenderer::DrawSymbol(CDC* pDC, CSymbol* symbol, const FormatPlacement& place)
{
    if (m_nSymbolDepth >= kSymbolDepthLimit)
        return;
    CString library;
    if (m_pPageInfo != nullptr && !m_pPageInfo->m_strSymbolLibrary.IsEmpty())
        library = KvAppShell().GetSymbolFilePath(m_pPageInfo->m_strSymbolLibrary);
    std::unique_ptr<CDataContainer> figure(m_pOwner->ReadSymbolDataContainer(library, symbol->m_nSymNo));
    if (figure == nullptr || figure->m_pList == nullptr)
        return;
    CObList* list = figure->m_pList;

    // A symbol drawn inside another one comes back to the outer placement.
    CSymbol* const outerSymbol = m_pSymbol;
    const double outerAngle = m_dSymbolAngle;
    const CDoublePoint outerRotate = m_ptSymbolRotate;
    const double outerScale = m_dSymbolScale;
    const CDoublePoint outerScaleCentre = m_ptSymbolScale;
    m_pSymbol = symbol;
    ++m_nSymbolDepth;

    const CDoublePoint base(figure->m_SymHeader.symbolValues[0], figure->m_SymHeader.symbolValues[1]);

    // The reference marks: "*LC" copies of the layout text along its row or column.
    std::vector<POSITION> added;
    CamSwitchMark layout;
    if (CText* mark = FindMarkedTextEntity(list, layout)) {
        const bool column = layout.axis == 1;
        const double across = layout.h / 2.0 + 10.0;
        CDoublePoint at = column ? CDoublePoint(base.x + across, base.y - layout.axisNumber)
                                 : CDoublePoint(base.x + layout.axisNumber, base.y + across);
        for (int i = 0; i < symbol->m_nLineCount; ++i) {
            if (auto* copy = static_cast<CText*>(mark->Duplicate())) {
                copy->m_bVertical = 0;
                copy->m_nPosiH = column ? 1 : 0;
                copy->m_nPosiV = 2;
                copy->SetText(L"*LC");
                copy->m_ptOrigin = at;
                added.push_back(list->AddTail(copy));
            }
            if (column)
                at.y -= layout.p;
            else
                at.x += layout.p;
        }
    }

    m_dSymbolAngle = place.angle * kSymbolDegree;
    m_ptSymbolRotate = place.rotateCentre;
    m_dSymbolScale = place.scale;
    m_ptSymbolScale = place.scaleCentre;

    CDoublePoint placed(symbol->m_ptOrigin.x + place.offset.x, symbol->m_ptOrigin.y + place.offset.y);
    placed.Rotate(m_dSymbolAngle, m_ptSymbolRotate);
    placed.Scaling(m_ptSymbolScale, m_dSymbolScale);
    FormatPlacement inner;
    inner.offset = CDoublePoint(symbol->m_ptOrigin.x - base.x + place.offset.x,
                                symbol->m_ptOrigin.y - base.y + place.offset.y);
    inner.angle = static_cast<int>(symbol->m_dAngle);
    inner.rotateCentre = placed;
    inner.scale = symbol->m_dScale * 10.0;
    inner.scaleCentre = placed;
    inner.colorMode = place.colorMode;
    DrawEntities(pDC, list, inner);

    for (POSITION at : added) {
        delete list->GetAt(at);
        list->RemoveAt(at);
    }
    symbol->ClearAttTextUsedFlag();
    --m_nSymbolDepth;
    m_pSymbol = outerSymbol;
    m_dSymbolAngle = outerAngle;
    m_ptSymbolRotate = outerRotate;
    m_dSymbolScale = outerScale;
    m_ptSymbolScale = outerScaleCentre;
    figure.reset();
    MarksAfter(pDC, symbol);
}
