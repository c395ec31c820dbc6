#pragma once
// What the circuit tests share: symbols with attribute texts, page records
// with a layout, and the entries of the model read back.

#include "document/LentraxDoc.h"
#include "document/MapIndex.h"
#include "document/RefManager.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"

#include <string>
#include <utility>
#include <vector>

// A symbol at (x, y) with the attribute texts (code, value) given.
inline CSymbol* CircuitSymbol(double x, double y, std::vector<std::pair<const wchar_t*, const wchar_t*>> texts)
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_nSymNo = 1;
    for (const auto& [code, value] : texts)
        s->m_AttList.AddTail(new CSymAttText(code, value));
    return s;
}

inline CPageInfo CircuitPage(WORD kind = 1, WORD layout = 0, const wchar_t* deviceCode = L"")
{
    CPageInfo info = KvPageRecord(L"page", kind, deviceCode);
    info.gridLayout = layout;
    return info;
}

// An entity list that deletes its entities.
struct CircuitList {
    CEntityList list;
    CircuitList() = default;
    explicit CircuitList(std::vector<CEntity*> entities)
    {
        for (CEntity* e : entities)
            list.AddTail(e);
    }
    ~CircuitList()
    {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
};

// Names of a page record's entries in list order.
inline std::vector<std::wstring> EntryNames(const CRefManager* record)
{
    std::vector<std::wstring> out;
    if (record == nullptr)
        return out;
    for (POSITION pos = record->m_RefList.GetHeadPosition(); pos;)
        out.emplace_back(static_cast<const wchar_t*>(static_cast<CReference*>(record->m_RefList.GetNext(pos))->Name));
    return out;
}

// "page:name" of each entry filed under key, in the map's order; empty
// when the key is not in the map.
inline std::vector<std::wstring> KeyEntries(const CLentraxDoc& doc, const wchar_t* key)
{
    std::vector<std::wstring> out;
    CObject* value = nullptr;
    if (doc.m_pRefNameMap == nullptr || !doc.m_pRefNameMap->Lookup(key, value) || value == nullptr)
        return out;
    const auto* index = static_cast<CMapIndex*>(value);
    for (POSITION pos = index->m_RefList.GetHeadPosition(); pos;) {
        const auto* r = static_cast<CReference*>(index->m_RefList.GetNext(pos));
        out.push_back(std::to_wstring(r->Page) + L":" + static_cast<const wchar_t*>(r->Name));
    }
    return out;
}
