/*
 * Owns a block of raw bytes and copies, replaces and compares it. Each way of setting the block
 * goes through CopyBytes and keeps size 0 together with a null pointer.
 */
#include "outside/entcore/OleObject.h"

#include <cstring>

IMPLEMENT_DYNCREATE(COleObject, CEntity)
KV_ENTITY_COPY_IMPLEMENT(COleObject, CEntity)

namespace {
BYTE* CopyBytes(const BYTE* data, DWORD size)
{
    if (!data || size == 0)
        return nullptr;
    BYTE* copy = new BYTE[size];
    std::memcpy(copy, data, size);
    return copy;
}
} // namespace

COleObject::COleObject()
{
    m_nType = ENTITY_OLEOBJECT;
}

COleObject::COleObject(const COleObject& src) : CEntity(src), m_pData(CopyBytes(src.m_pData, src.m_nSize))
{
    m_nSize = m_pData ? src.m_nSize : 0;
}

COleObject::~COleObject()
{
    delete[] m_pData;
}

COleObject& COleObject::operator=(const COleObject& src)
{
    if (this != &src) {
        // Copying comes before deleting, so if new throws, the old payload is still whole.
        BYTE* copy = CopyBytes(src.m_pData, src.m_nSize);
        CEntity::operator=(src);
        delete[] m_pData;
        m_pData = copy;
        m_nSize = copy ? src.m_nSize : 0;
    }
    return *this;
}

void COleObject::SetData(const BYTE* data, DWORD size)
{
    // The copy is made first, so data may point into the present payload.
    BYTE* copy = CopyBytes(data, size);
    delete[] m_pData;
    m_pData = copy;
    m_nSize = copy ? size : 0;
}

bool COleObject::operator==(const COleObject& o) const
{
    if (m_nSize != o.m_nSize)
        return false;
    // The size test keeps null pointers of empty payloads away from memcmp.
    return m_nSize == 0 || std::memcmp(m_pData, o.m_pData, m_nSize) == 0;
}
