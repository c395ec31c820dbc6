/*
 * Sets the entity type and compares two records by type code and byte content, without
 * interpreting the bytes.
 */
#include "outside/entcore/KeptRecord.h"

IMPLEMENT_DYNCREATE(CKeptRecord, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CKeptRecord, CEntity)

CKeptRecord::CKeptRecord()
{
    m_nType = ENTITY_KEPTRECORD;
}

bool CKeptRecord::operator==(const CKeptRecord& other) const
{
    return m_nRecordType == other.m_nRecordType && m_Bytes == other.m_Bytes;
}
