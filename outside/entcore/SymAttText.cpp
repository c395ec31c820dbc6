/*
 * Builds, copies and compares a symbol's attribute text, with the pass flags, edit mark and font
 * treated as part of its value.
 */
#include "outside/entcore/SymAttText.h"

IMPLEMENT_DYNCREATE(CSymAttText, CObject)

CSymAttText::CSymAttText() = default;

// A null code or value becomes an empty text.
CSymAttText::CSymAttText(const wchar_t* code, const wchar_t* value)
    : m_Code(CString(code ? code : L"")), m_Value(CString(value ? value : L""))
{
}

// A new member has to be added here, in the assignment and in the comparison.
CSymAttText::CSymAttText(const CSymAttText& src)
    : CObject(), m_Code(src.m_Code), m_Value(src.m_Value), m_bUsed(src.m_bUsed), m_bSeeChecked(src.m_bSeeChecked),
      m_bEdit(src.m_bEdit), m_nHighlight(src.m_nHighlight), m_FontName(src.m_FontName), m_nCharSet(src.m_nCharSet),
      m_bVisible(src.m_bVisible)
{
}

CSymAttText& CSymAttText::operator=(const CSymAttText& src)
{
    m_Code = src.m_Code;
    m_Value = src.m_Value;
    m_bUsed = src.m_bUsed;
    m_bSeeChecked = src.m_bSeeChecked;
    m_bEdit = src.m_bEdit;
    m_nHighlight = src.m_nHighlight;
    m_FontName = src.m_FontName;
    m_nCharSet = src.m_nCharSet;
    m_bVisible = src.m_bVisible;
    return *this;
}

bool CSymAttText::operator==(const CSymAttText& o) const
{
    // The pass flags count too, so two equal texts differ once a lookup pass has marked one of
    // them.
    return m_Code == o.m_Code && m_Value == o.m_Value && m_bUsed == o.m_bUsed && m_bSeeChecked == o.m_bSeeChecked &&
           m_bEdit == o.m_bEdit && m_nHighlight == o.m_nHighlight && m_FontName == o.m_FontName &&
           m_nCharSet == o.m_nCharSet && m_bVisible == o.m_bVisible;
}
