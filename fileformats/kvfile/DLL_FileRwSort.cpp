// Grid order of a page's placed records: symbol placements and placed items
// go to the front of the list, cell by cell, ahead of everything else.

#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/RecordList.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// Sheet heights by paper kind, in drawing units.
constexpr double kSheetHeights[] = {4215, 2975, 4215, 5950, 8415, 2975, 2100};

// A cell coordinate cut toward zero, or -1 when it has no 16-bit value.
short CellOf(double value)
{
    if (!std::isfinite(value))
        return -1;
    const double cut = std::trunc(value);
    if (cut < -32768.0 || cut > 32767.0)
        return -1;
    return static_cast<short>(cut);
}

bool FirstPointOf(const entity* r, double point[2])
{
    switch (r->type) {
    case kRecSymbol: {
        const auto* s = static_cast<const SymbolRecord*>(r);
        point[0] = s->x;
        point[1] = s->y;
        return true;
    }
    case kRecPlacedItemA: {
        const auto* a = static_cast<const PlacedItemARecord*>(r);
        point[0] = a->values[0];
        point[1] = a->values[1];
        return true;
    }
    case kRecPlacedItemB: {
        const auto* b = static_cast<const PlacedItemBRecord*>(r);
        point[0] = b->values[0];
        point[1] = b->values[1];
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

void CDLL_FileRw::LogicToMatrixPoint(const DataInfo* info, const double* point, short* cell)
{
    cell[0] = -1;
    cell[1] = -1;
    // A paper kind without a known sheet or a zero pitch places nothing.
    if (!info || info->paperKind < 0 || info->paperKind >= static_cast<int>(std::size(kSheetHeights))
        || info->columnPitch == 0 || info->rowPitch == 0)
        return;
    const double height = kSheetHeights[info->paperKind];
    cell[0] = CellOf((point[0] - info->originX) / info->columnPitch);
    cell[1] = CellOf((height - point[1] - info->originY) / info->rowPitch);
}

void CDLL_FileRw::DataSort(unsigned count)
{
    const DataInfo& info = PageInfo;
    if (count == 0 || info.gridValue1 <= 0 || info.gridValue2 <= 0 || !RecordHead)
        return;
    const long long rows = info.gridValue1;
    const long long columns = info.gridValue2;
    long long cells = rows * columns;
    if (info.pageByte12 != 0 && info.layoutCode == 3)
        cells *= 2;

    struct Placed {
        long long index;
        entity* record;
    };
    std::vector<Placed> placed;
    std::vector<entity*> others;
    for (entity* r = RecordHead; r; r = r->next) {
        double point[2];
        if (FirstPointOf(r, point)) {
            short cell[2];
            LogicToMatrixPoint(&info, point, cell);
            const long long column = cell[0];
            const long long row = cell[1];
            // A negative column or row has no cell: such records keep their
            // place among the others. Any other index below the cell count
            // is placed by its index alone.
            const bool placeable = column >= 0 && row >= 0;
            const long long index = info.layoutCode == 1 ? column * rows + row : row * columns + column;
            if (placeable && index < cells) {
                placed.push_back({index, r});
                continue;
            }
        }
        others.push_back(r);
    }
    if (placed.empty())
        return;
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.index < b.index; });

    std::vector<entity*> order;
    order.reserve(placed.size() + others.size());
    for (const Placed& p : placed)
        order.push_back(p.record);
    order.insert(order.end(), others.begin(), others.end());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i]->prev = i == 0 ? ListHeadMark() : order[i - 1];
        order[i]->next = i + 1 < order.size() ? order[i + 1] : nullptr;
    }
    RecordHead = order.front();
    RecordTail = order.back();
}
