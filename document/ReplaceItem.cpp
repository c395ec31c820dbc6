#include "document/ReplaceItem.h"

CReplaceItem::~CReplaceItem() = default;

CString ReplaceItemDeviceCode(const CReplaceItem& item)
{
    POSITION pos = item.m_Texts.GetHeadPosition();
    if (pos == nullptr)
        return CString();
    item.m_Texts.GetNext(pos);
    return pos != nullptr ? item.m_Texts.GetAt(pos) : CString();
}

namespace {

// Moves every item of from that matches into to, keeping the order of both.
template <class Pred>
void MoveReplaceItems(ReplaceItems& from, ReplaceItems& to, Pred match)
{
    ReplaceItems rest;
    for (auto& item : from) {
        if (match(*item))
            to.push_back(std::move(item));
        else
            rest.push_back(std::move(item));
    }
    from = std::move(rest);
}

}  // namespace

ReplaceItems SortReplaceItemsByDevice(ReplaceItems rows, const int slots[8], int nullOption)
{
    std::vector<CString> codes;
    for (const auto& item : rows) {
        const CString code = ReplaceItemDeviceCode(*item);
        if (code.IsEmpty())
            continue;
        bool known = false;
        for (const CString& c : codes)
            if (c == code) {
                known = true;
                break;
            }
        if (!known)
            codes.push_back(code);
    }

    ReplaceItems result;
    auto noCode = [](const CReplaceItem& item) { return ReplaceItemDeviceCode(item).IsEmpty(); };
    if (nullOption == 0)
        MoveReplaceItems(rows, result, noCode);
    for (const CString& code : codes) {
        ReplaceItems group;
        MoveReplaceItems(rows, group, [&](const CReplaceItem& item) { return ReplaceItemDeviceCode(item) == code; });
        for (int s = 0; s < 8; ++s) {
            const int v = slots[s];
            if (v <= 0)
                continue;
            // The icon stands for the kind only while the page's original
            // drawing was never set; other icons (10 and above) match no
            // slot and follow the matched pages.
            MoveReplaceItems(group, result, [&](const CReplaceItem& item) { return item.m_nIcon + 1 == v; });
        }
        for (auto& item : group)
            result.push_back(std::move(item));
    }
    if (nullOption != 0)
        MoveReplaceItems(rows, result, noCode);
    // Nothing else is left: every row either has no code or one of the codes.
    for (auto& item : rows)
        result.push_back(std::move(item));
    return result;
}
