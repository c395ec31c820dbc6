#include "outside/entcore/Marking.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CMarking, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CMarking, CEntity)

CMarking::CMarking()
{
    m_nType = ENTITY_MARKING;
}

CMarking::CMarking(const CMarking& src) = default;
CMarking& CMarking::operator=(const CMarking& src) = default;

void CMarking::SetText(const wchar_t* text)
{
    size_t n = text ? std::wcslen(text) : 0;
    if (n > static_cast<size_t>(TEXT_LENGTH))
        n = TEXT_LENGTH;
    if (n)
        std::wmemcpy(m_szText, text, n);
    m_szText[n] = 0;
}

bool CMarking::operator==(const CMarking& o) const
{
    return m_ptTopLeft == o.m_ptTopLeft && m_ptBottomRight == o.m_ptBottomRight &&
           std::wcsncmp(m_szText, o.m_szText, TEXT_LENGTH + 1) == 0 && m_strLabel == o.m_strLabel &&
           m_Strokes == o.m_Strokes;
}
