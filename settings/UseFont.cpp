/*
 * Compares a font request with the values one cached font was made from. The constructor copies
 * those values and the face name but keeps only a pointer to the font, and IsSame answers from the
 * copies without touching the font.
 */
#include "settings/UseFont.h"

CUseFont::CUseFont(int height, int width, int escapement, int orientation, int bold, int charSet,
                   const wchar_t* faceName, CFont* font, int italic)
    : m_pFont(font),
      m_nHeight(height),
      m_nWidth(width),
      m_nEscapement(escapement),
      m_nOrientation(orientation),
      m_nBold(bold),
      m_nCharSet(charSet),
      m_strFaceName(faceName != nullptr ? faceName : L""),
      m_nItalic(italic)
{
}

CUseFont::~CUseFont() = default;

int CUseFont::IsSame(int height, int width, int escapement, int orientation, int bold, int charSet,
                     const wchar_t* faceName, int italic) const
{
    if (height != m_nHeight || width != m_nWidth || escapement != m_nEscapement || bold != m_nBold ||
        orientation != m_nOrientation || italic != m_nItalic)
        return 0;
    // A character set is a byte; whatever sits above it is noise.
    if ((charSet & 0xFF) != (m_nCharSet & 0xFF))
        return 0;
    // A null face name counts as an empty one, as in the constructor.
    return m_strFaceName.CompareNoCase(faceName != nullptr ? faceName : L"") == 0 ? 1 : 0;
}
