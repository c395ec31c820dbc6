#pragma once
// CUseFont: one entry of the application's font cache. It remembers the
// values its font was made from, so a later request with the same values
// can take the same font object instead of making a new one.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CFont;

class CUseFont : public CObject {
public:
    CUseFont(int height, int width, int escapement, int orientation, int bold, int charSet, const wchar_t* faceName,
             CFont* font, int italic);
    ~CUseFont() override;

    // 1 when a request with these values can use this entry's font.
    int IsSame(int height, int width, int escapement, int orientation, int bold, int charSet,
               const wchar_t* faceName, int italic) const;

    // Not owned: the cache that drops the entry deletes the font.
    CFont* m_pFont = nullptr;
    int m_nHeight = 0;
    int m_nWidth = 0;
    int m_nEscapement = 0;
    int m_nOrientation = 0;
    int m_nBold = 0;
    int m_nCharSet = 0;
    CString m_strFaceName;
    int m_nItalic = 0;
};
