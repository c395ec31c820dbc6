/*
 * Wraps font creation and read-back in a class whose handle lives in its CGdiObject base. Creation
 * ends in Attach, whose result is returned; the point-size forms first turn tenths of a point into
 * a pixel height.
 */
#include "platform/gdi/Font.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"

CFont* CFont::FromHandle(HFONT h)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(h));
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* lf) { return Attach(::CreateFontIndirectW(lf)); }

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR face)
{
    return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                charSet, outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

BOOL CFont::CreatePointFont(int pointSize10, LPCTSTR face, CDC* dc)
{
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // Still tenths of a point here; CreatePointFontIndirect converts it to pixels.
    lf.lfHeight = pointSize10;
    SetLogFontFaceName(lf, face);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* lfIn, CDC* dc)
{
    if (lfIn == nullptr)
        return FALSE;
    LOGFONTW lf = *lfIn;
    const int dpi = dc != nullptr && dc->GetSafeHdc() != nullptr ? dc->GetDeviceCaps(LOGPIXELSY) : kScreenDpi;
    // 720 is 72 points per inch times ten, so 90 at 96 DPI gives 12. The sign given is dropped and
    // the result made negative, because a negative lfHeight means character height, not cell
    // height.
    const int h = MulDiv(dpi, lf.lfHeight, 720);
    lf.lfHeight = -(h < 0 ? -h : h);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONTW* lf) const
{
    return ::GetObject(m_hObject, sizeof(LOGFONTW), lf);
}
