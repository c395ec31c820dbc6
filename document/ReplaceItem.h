#pragma once
// CReplaceItem: one row of a page list taken out while the rows are sorted
// by device code: the texts of its columns 0..2, its icon and its page
// number.

#include "platform/core/Object.h"
#include "platform/core/StringList.h"

#include <memory>
#include <vector>

class CReplaceItem : public CObject {
public:
    CReplaceItem() = default;
    ~CReplaceItem() override;

    CStringList m_Texts;   // columns 0, 1 and 2
    int m_nIcon = 0;
    int m_nPage = 0;       // the row's item data
};

using ReplaceItems = std::vector<std::unique_ptr<CReplaceItem>>;

// The device code of an item: its second text.
CString ReplaceItemDeviceCode(const CReplaceItem& item);

// Sorts rows (in list order) by device code. With nullOption 0 the rows
// without a device code come first, otherwise last. The device codes form
// groups in the order they first appear (compared exactly, case included);
// inside a group the pages whose icon is named by slots[0..7] (v > 0 means
// icon v - 1, the picture of page kind v - 1) come first, slot by slot, then
// the rest in their old order.
ReplaceItems SortReplaceItemsByDevice(ReplaceItems rows, const int slots[8], int nullOption);
