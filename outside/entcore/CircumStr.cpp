#include "outside/entcore/CircumStr.h"

IMPLEMENT_DYNCREATE(CCircumStr, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CCircumStr, CEntity)

CCircumStr::CCircumStr()
{
    m_nType = ENTITY_CIRCUMSTR;
    m_dHeight = GetCurrentTextSize();
    m_dSlant = GetCurrentTextSlant();
    m_bBold = GetCurrentTextBold();
    m_FontName = GetCurrentTextFontName();
    m_nCharSet = GetCurrentTextCharSet();
    m_dWratio = GetCurrentTextWratio();
}

CCircumStr::CCircumStr(const CCircumStr& src) = default;
CCircumStr& CCircumStr::operator=(const CCircumStr& src) = default;

bool CCircumStr::operator==(const CCircumStr& o) const
{
    return m_Text == o.m_Text && m_bInner == o.m_bInner && m_ptCenter == o.m_ptCenter && m_dRadius == o.m_dRadius &&
           m_dStartAngle == o.m_dStartAngle && m_dSweepAngle == o.m_dSweepAngle && m_dHeight == o.m_dHeight &&
           m_dSlant == o.m_dSlant && m_bBold == o.m_bBold && m_FontName == o.m_FontName &&
           m_nCharSet == o.m_nCharSet && m_dWratio == o.m_dWratio && m_dIntervalRatio == o.m_dIntervalRatio &&
           m_dLfInterval == o.m_dLfInterval;
}
