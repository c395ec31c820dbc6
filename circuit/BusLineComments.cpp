#include "circuit/BusLineComments.h"

#include "common/AutoAttributes.h"
#include "common/LadderRows.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Symbol.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <vector>

namespace kvbuslines {
constexpr UINT IDS_ADJUST_ASK = 24875;
constexpr int kErase = 10;
constexpr int kDraw = -1;
} // namespace kvbuslines

int KvAdjustBusLineComments(CLentraxDoc& doc, int page)
{
    using namespace kvbuslines;
    CDataContainer* c = page > 0 ? doc.GetPageData(page) : nullptr;
    if (c == nullptr || c->m_pList == nullptr)
        return -1;
    if (AfxMessageBox(IDS_ADJUST_ASK, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return -1;
    CWaitCursor wait;
    // Collected first: each replacement changes the list being walked.
    std::vector<CSymbol*> symbols;
    for (POSITION pos = c->m_pList->GetHeadPosition(); pos;)
        if (auto* s = dynamic_cast<CSymbol*>(c->m_pList->GetNext(pos)))
            symbols.push_back(s);
    int changed = 0;
    for (CSymbol* s : symbols) {
        // The figure the symbol draws with: one that carries its own figure is
        // judged by that, not by a library figure it does not show.
        const int commentOnly = s->m_bOwn ? IsCommentOnlyFigure(s->m_pOwnList)
                                          : IsCommentOnlySymbol(c->m_PageInfo.m_strSymbolLibrary, s->m_nSymNo);
        if (commentOnly == 0)
            continue;
        const double offset = GetParallelLineOffset(c->m_pList, c->m_PageInfo, s->m_ptOrigin);
        if (offset == s->m_dParallelOffset)
            continue;
        auto* copy = static_cast<CSymbol*>(s->Duplicate());
        if (copy == nullptr)
            continue;
        copy->m_dParallelOffset = offset;
        doc.PaintEntityInViews(page, s, kErase);
        if (!doc.RemoveEntity(page, s, FALSE)) {
            delete copy;
            continue;
        }
        doc.AddEntity(page, copy, FALSE, FALSE);
        doc.PaintEntityInViews(page, copy, kDraw);
        ++changed;
    }
    // Nothing moved, nothing to undo.
    if (changed > 0)
        doc.CommitUndo(page);
    return changed;
}
