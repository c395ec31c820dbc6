/*
 * Looks up a line style in one constant table, for a stock pen style or a dash array. Both lookups
 * check the index before touching the table.
 */
#include "controls/LineStyleDashes.h"

#include "platform/gdi/Gdi.h"

namespace {

struct KvLineStyleRow {
    int penStyle;
    int count;
    DWORD thin[6];
    DWORD thick[6];
};

const KvLineStyleRow kLineStyles[8] = {
    {PS_SOLID, 1, {1}, {1}},
    {PS_DOT, 2, {1, 1}, {3, 3}},
    {PS_DASH, 2, {2, 2}, {6, 6}},
    {PS_DASH, 2, {4, 4}, {12, 12}},
    {PS_DASHDOT, 4, {5, 1, 1, 1}, {15, 3, 3, 3}},
    {PS_DASHDOT, 4, {10, 2, 3, 2}, {30, 6, 9, 6}},
    {PS_DASHDOTDOT, 6, {5, 1, 1, 1, 1, 1}, {15, 3, 3, 3, 3, 3}},
    {PS_DASHDOTDOT, 6, {10, 2, 3, 2, 3, 2}, {30, 6, 9, 6, 9, 6}},
};

}  // namespace

int KvLineStylePenStyle(int lineStyle)
{
    return lineStyle >= 0 && lineStyle < 8 ? kLineStyles[lineStyle].penStyle : PS_SOLID;
}

const DWORD* KvLineStyleDashes(int lineStyle, int& count, int width)
{
    if (lineStyle < 0 || lineStyle >= 8) {
        count = 0;
        return nullptr;
    }
    // Style 4 gives the count 4 with 5, 1, 1, 1 at width 1 and 15, 3, 3, 3 at width 2.
    count = kLineStyles[lineStyle].count;
    return width < 2 ? kLineStyles[lineStyle].thin : kLineStyles[lineStyle].thick;
}
