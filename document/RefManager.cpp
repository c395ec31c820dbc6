#include "document/RefManager.h"

#include "platform/core/files/Archive.h"

#include <memory>

IMPLEMENT_SERIAL(CRefManager, CObject, 1)

CRefManager::CRefManager() : m_RefList(10) {}

CRefManager::~CRefManager() { DeleteReferences(); }

void CRefManager::DeleteReferences()
{
    while (!m_RefList.IsEmpty())
        delete static_cast<CReference*>(m_RefList.RemoveHead());
}

void CRefManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_RefList.GetCount());
        for (POSITION pos = m_RefList.GetHeadPosition(); pos;)
            static_cast<CReference*>(m_RefList.GetNext(pos))->Serialize(ar);
        return;
    }
    DeleteReferences();
    DWORD count = 0;
    ar >> count;
    // A short or damaged archive throws while reading; what was read so far
    // stays owned by the list.
    for (DWORD i = 0; i < count; ++i) {
        auto entry = std::make_unique<CReference>();
        entry->Serialize(ar);
        m_RefList.AddTail(entry.release());
    }
}
