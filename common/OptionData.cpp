/*
 * Writes an option record to an archive and reads it back in the same order, the flag passing
 * through a 32-bit value.
 */
#include "common/OptionData.h"

#include "platform/core/files/Archive.h"

IMPLEMENT_SERIAL(COptionData, CObject, 1)

COptionData::~COptionData() = default;

void COptionData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strOptionNo << m_strMainComment << m_strSubComment << static_cast<LONG>(m_bEnable);
        return;
    }
    LONG enable = 0;
    ar >> m_strOptionNo >> m_strMainComment >> m_strSubComment >> enable;
    m_bEnable = enable;
}
