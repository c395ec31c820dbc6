#pragma once
// Shared by the road tests that read a page's coil table: each row as
// "coil: page kind ...", a contact's kind as "a" or "b".

#include "document/Contactor.h"
#include "document/DataContainer.h"
#include "document/RefTable.h"

#include <string>
#include <vector>

inline std::vector<std::wstring> KvRoadCoilRows(const CDataContainer* page)
{
    std::vector<std::wstring> out;
    for (POSITION pos = page->m_RefTables.GetHeadPosition(); pos;) {
        const auto* row = static_cast<const CRefTable*>(page->m_RefTables.GetNext(pos));
        std::wstring line = static_cast<const wchar_t*>(CString(row->m_pReference->Name));
        line += L":";
        for (POSITION c = row->m_ContactList.GetHeadPosition(); c;) {
            const auto* contact = static_cast<const CContactor*>(row->m_ContactList.GetNext(c));
            line += L" " + std::to_wstring(contact->m_nPage) + (contact->m_nKind ? L"b" : L"a");
        }
        out.push_back(line);
    }
    return out;
}
