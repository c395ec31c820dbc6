#pragma once
// The option area setting list: a table of every option of a drawing (its
// ON/OFF mark, number, comments and the use places of its areas) laid out
// on pages of a paper size, column by column and page by page, and the
// document command that writes it onto the present page and the pages
// inserted behind it.

#include "outside/entcore/Entity.h"
#include "platform/core/MapStringToOb.h"
#include "platform/core/ObList.h"
#include "uitools/DoublePoint.h"

#include <memory>
#include <vector>

class CLentraxDoc;
class COptionData;

// One entity list per output page; the lists own their entities.
class KvOptionListPages {
public:
    KvOptionListPages() = default;
    ~KvOptionListPages() { Clear(); }
    KvOptionListPages(const KvOptionListPages&) = delete;
    KvOptionListPages& operator=(const KvOptionListPages&) = delete;

    CEntityList* Add();
    void Clear();
    int GetCount() const { return static_cast<int>(m_lists.size()); }
    CEntityList* Get(int i) const { return m_lists[static_cast<std::size_t>(i)].get(); }

private:
    std::vector<std::unique_ptr<CEntityList>> m_lists;
};

// The table's measures on a paper kind (world units, y up).
struct KvOptionListGeometry {
    double paperWidth = 0.0;
    double paperHeight = 0.0;
    double usePlaceWidth = 0.0;  // 600 on A3 landscape, else 1410
    double tableWidth = 0.0;     // 1225 + use-place width
    double left = 0.0;           // top-left start point
    double top = 0.0;
    double rightLimit = 0.0;
    double bottomLimit = 600.0;
};
KvOptionListGeometry KvOptionListGeometryOf(int paperKind);

// Lays out every option reference (COptionReference, in their order) whose
// number the map holds; the number of pages made.
int LayoutOptionAreaList(const CMapStringToOb* map, const CObList* references, KvOptionListPages& pages,
                         int paperKind);
void DrawOptionListHeader(CEntityList* list, CDoublePoint& point, double usePlaceWidth);
void DrawOptionListEmptyRow(CEntityList* list, const CDoublePoint& point, double usePlaceWidth);

// Edit > Import > Option Area Setting List (33632) on a page of the drawing:
// refused below A3, asked first; the pages written. The number of pages
// written, 0 when refused, declined or nothing could be written.
int KvImportOptionAreaList(CLentraxDoc& doc, int page);
