#pragma once
// CFont over LOGFONTW; the face name is looked up in the face table when the
// font is used.

#include "platform/gdi/GdiObject.h"

class CDC;

class CFont : public CGdiObject {
public:
    CFont() = default;
    static CFont* FromHandle(HFONT h);
    operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }

    BOOL CreateFontIndirect(const LOGFONTW* lf);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCTSTR face);
    // Size in tenths of a point, at the device's LOGPIXELSY (96 without one).
    BOOL CreatePointFont(int pointSize10, LPCTSTR face, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONTW* lf, CDC* dc = nullptr);
    int GetLogFont(LOGFONTW* lf) const;
};
