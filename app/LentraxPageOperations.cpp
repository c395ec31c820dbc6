/*
 * Checks each page request the frame's document link passes on, then hands it to the document,
 * side-data, option-area or batch-edit code that does the work.
 */
#include "app/LentraxPageOperations.h"

#include "document/DataContainer.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "document/OptionReferenceAdr.h"
#include "files/DocumentBatchEdits.h"
#include "files/OptionAreas.h"
#include "view/LentraxView.h"

void KvShowOptionPlaceOf(CLentraxDoc& doc, const COptionReferenceAdr& place)
{
    // A place without a page leads nowhere.
    if (place.m_nPage < 1)
        return;
    ShowOptionPlace(doc, place);
}

void KvApplyOldFormatOption(CLentraxDoc& doc, int option)
{
    if (doc.m_nDocKind != 1 || doc.m_bOldHeader == 0)
        return;
    // Set before the rebuilds below, so both run with the new value already in the header.
    doc.m_ZbnHeader.hidePunctuation = option;
    CDrawingSideData& side = DrawingSideData();
    side.BuildManagedTables(doc, doc.GetPathName(), 0);
    side.UpdateAllCoilReferences(doc);
}

void KvReloadViewOleItems(CLentraxDoc& doc, CView* view)
{
    auto* drawing = dynamic_cast<CLentraxView*>(view);
    // The view must belong to this document, since its page and format are handed to doc; a null
    // view fails the cast above and ends here.
    if (doc.m_nDocKind != 1 || drawing == nullptr || drawing->GetDocument() != &doc ||
        drawing->GetRenderPage() == nullptr)
        return;
    doc.ReloadOleItems(drawing->GetRenderPage(), drawing->m_pFormat);
}

BOOL KvReplaceSearchHit(CLentraxDoc& doc, const CTextSearch& hit, wchar_t* output)
{
    // The size is a constant, not measured, so a shorter buffer goes unnoticed here.
    return output != nullptr ? CDocumentBatchEdits::ReplaceFoundText(doc, hit, output, kReplaceOutputSize) : FALSE;
}
