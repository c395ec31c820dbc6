#include "outside/entcore/Tachiage.h"

IMPLEMENT_DYNCREATE(CTachiage, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CTachiage, CEntity)

CTachiage::CTachiage()
{
    m_nType = ENTITY_TACHIAGE;
}

CTachiage::CTachiage(const CTachiage& src) = default;
CTachiage& CTachiage::operator=(const CTachiage& src) = default;

bool CTachiage::operator==(const CTachiage& other) const
{
    return m_rcBox.x1 == other.m_rcBox.x1 && m_rcBox.y1 == other.m_rcBox.y1 && m_rcBox.x2 == other.m_rcBox.x2 &&
           m_rcBox.y2 == other.m_rcBox.y2 && m_nMarkKind == other.m_nMarkKind && m_strLabel == other.m_strLabel &&
           m_ptLabel == other.m_ptLabel && m_nLabelPosH == other.m_nLabelPosH && m_nLabelPosV == other.m_nLabelPosV &&
           m_nValue2 == other.m_nValue2;
}
