#include "outside/entcore/Text.h"

IMPLEMENT_DYNCREATE(CText, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CText, CEntity)

CText::CText()
{
    m_nType = ENTITY_TEXT;
    m_nPosiH = GetCurrentTextPosiH();
    m_nPosiV = GetCurrentTextPosiV();
    m_dLineSpace = GetCurrentTextPitch();
    m_dHeight = GetCurrentTextSize();
    m_dAngle = GetCurrentTextAngle();
    m_dSlant = GetCurrentTextSlant();
    m_bBold = GetCurrentTextBold();
    m_dWratio = GetCurrentTextWratio();
    m_dPitch = GetCurrentTextPratio();
    m_bUnderLine = GetCurrentTextUnderLine() ? 1 : 0;
    m_FontName = GetCurrentTextFontName();
    m_nCharSet = GetCurrentTextCharSet();
}

CText::CText(const CText& src) = default;
CText& CText::operator=(const CText& src) = default;

bool CText::operator==(const CText& o) const
{
    return m_nAreaKind == o.m_nAreaKind && m_rcArea.x1 == o.m_rcArea.x1 && m_rcArea.y1 == o.m_rcArea.y1 &&
           m_rcArea.x2 == o.m_rcArea.x2 && m_rcArea.y2 == o.m_rcArea.y2 && m_ptOrigin == o.m_ptOrigin &&
           m_bVertical == o.m_bVertical && m_nPosiH == o.m_nPosiH && m_nPosiV == o.m_nPosiV &&
           m_dLineSpace == o.m_dLineSpace && m_dHeight == o.m_dHeight && m_dAngle == o.m_dAngle &&
           m_dSlant == o.m_dSlant && m_bBold == o.m_bBold && m_dWratio == o.m_dWratio && m_dPitch == o.m_dPitch &&
           m_nLayoutMode == o.m_nLayoutMode && m_bUnderLine == o.m_bUnderLine && m_Text == o.m_Text &&
           m_FontName == o.m_FontName && m_nCharSet == o.m_nCharSet && m_nVertLineDir == o.m_nVertLineDir &&
           m_nLineFactor == o.m_nLineFactor && m_nOldFontKind == o.m_nOldFontKind && m_bOwnFont == o.m_bOwnFont &&
           m_nOrder == o.m_nOrder && m_bImported == o.m_bImported && m_bProportional == o.m_bProportional &&
           m_dIntervalRatio == o.m_dIntervalRatio && m_dLfInterval == o.m_dLfInterval &&
           m_nLeMethod == o.m_nLeMethod && m_bLfLeft == o.m_bLfLeft && m_strTag == o.m_strTag &&
           m_nTagValue == o.m_nTagValue;
}
