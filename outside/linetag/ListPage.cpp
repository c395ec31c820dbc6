/*
 * Picks the paper size of a list page and appends text and line entities to its entity list.
 */
#include "outside/linetag/ListPage.h"

#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"

void KvListPaperSize(const CPageInfo* info, double& width, double& height)
{
    static const int kSizes[7][2] = {{2100, 2970}, {2970, 2100}, {2970, 4200}, {4200, 2970},
                                     {5940, 4200}, {8400, 5940}, {11880, 8400}};
    // Kinds up to 6 index the table; anything else falls back to entry 3, 4200 by 2970.
    const int kind = info && info->paperKind <= 6 ? info->paperKind : 3;
    width = kSizes[kind][0];
    height = kSizes[kind][1];
    // Both sides must be positive: a width of 3000 with height 0 keeps the kind's size.
    if (info && info->m_bOwnPaperSize && info->m_nPaperWidth > 0 && info->m_nPaperHeight > 0) {
        width = info->m_nPaperWidth;
        height = info->m_nPaperHeight;
    }
}

CText* KvAddListText(CEntityList& page, const CString& text, double x, double y, double height, WORD horizontal)
{
    if (text.IsEmpty())
        return nullptr;
    auto* t = new CText;
    t->SetText(text);
    t->SetPoint(CDoublePoint(x, y));
    t->m_dHeight = height;
    t->m_dAngle = 0.0;
    t->m_nPosiH = horizontal;
    t->m_nPosiV = 1;
    page.AddTail(t);
    return t;
}

void KvAddListLine(CEntityList& page, const CDoublePoint& from, const CDoublePoint& to)
{
    // The line points to its pen, so the pen is made and added first.
    auto* pen = new CMovePen(from);
    page.AddTail(pen);
    auto* line = new CLine(to);
    line->m_pStart = pen;
    page.AddTail(line);
}
