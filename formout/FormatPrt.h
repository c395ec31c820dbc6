#pragma once
// CFormatPrt: prints one format (title block) file onto a printer device
// context. The caller builds it between its own start and end of page, sets
// the platform class, calls PrintFormatData once and destroys it; fonts and
// pens stay cached for the object's life.

#include "outside/entcore/WofP.h"
#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "platform/gdi/GdiTypes.h"

class CDC;
class CDataContainer;
class CEntity;
class CFont;
class CPen;

namespace formout {

// One cached font. The record owns the font.
class CUseFont : public CObject {
public:
    CUseFont() = default;
    ~CUseFont() override;
    CUseFont(const CUseFont&) = delete;
    CUseFont& operator=(const CUseFont&) = delete;

    CFont* m_pFont = nullptr;
    int m_nHeight = 0;
    int m_nWidth = 0;
    int m_nEscapement = 0;
    int m_nOrientation = 0;
    int m_bBold = 0;
    BYTE m_nCharSet = 0;
    CString m_strFaceName;
};

// One cached pen. The record owns the pen; dash values are all zero when the
// pen has no user pattern.
class CUsePen : public CObject {
public:
    CUsePen() = default;
    ~CUsePen() override;
    CUsePen(const CUsePen&) = delete;
    CUsePen& operator=(const CUsePen&) = delete;

    CPen* m_pPen = nullptr;
    int m_nStyle = 0;
    int m_nWidth = 0;
    LOGBRUSH m_Brush{};
    int m_nDashCount = 0;
    DWORD m_Dashes[6] = {};
};

// Paper size (world units, tenths of a millimetre) of a paper code; unknown
// codes are A3 portrait.
void PaperSize(int paperCode, double& width, double& height);
// Codes 0 and 2 are the portrait papers; everything else counts as landscape.
inline bool IsPortraitPaper(int paperCode) { return paperCode == 0 || paperCode == 2; }
// Dash pattern of a line kind (0 to 7; others as 0) for a pen width: thin
// below 2, thick (three times as long) from 2. Fills six values (unused
// ones zero) and returns how many are used.
int LineKindDashes(int lineKind, int width, DWORD dashes[6]);
// The scales a print accepts: the window is W x (2 - scale) wide.
inline bool IsPrintableScale(double scale) { return scale > 0.0 && scale < 2.0; }

} // namespace formout

class CFormatPrt {
public:
    CFormatPrt();
    ~CFormatPrt();
    CFormatPrt(const CFormatPrt&) = delete;
    CFormatPrt& operator=(const CFormatPrt&) = delete;

    // Prints the format file the container's path names. 1 when it was read
    // and drawn; 0 when it could not be read or the scale is not in (0, 2),
    // and then nothing is drawn. Writes back into the container only the
    // page record's paper code and the embedded items' device rectangles.
    // The offsets are device pixels: hx, hy for landscape papers, vx, vy
    // for portrait ones.
    int PrintFormatData(CDC* pDC, CDataContainer* pContainer, double scale, int hx, int hy, int vx, int vy);
    // Fits the paper into the device's printable area and sets the window.
    void InitialSet(CDC* pDC, int paperCode, double scale);

    // Cached or new; the cache keeps ownership.
    CFont* GetUseFont(int height, int width, int escapement, int orientation, int bold, BYTE charSet,
                      const wchar_t* faceName);
    CPen* GetUsePen(int style, int width, const LOGBRUSH* brush, int dashCount, const DWORD* dashes);
    // Selects the pen of the line kind, width and colour; returns the pen
    // selected before.
    CPen* SetUsePen(CDC* pDC, int lineKind, int width, int dashCount, const DWORD* dashes, COLORREF color,
                    CEntity* entity);
    // A symbol of a library as a page of its own; null on failure. The
    // caller owns the result.
    CDataContainer* ReadSymbolDataContainer(const wchar_t* path, int symbolNumber);

    const WofP& GetTransform() const { return m_Wofp; }
    BOOL IsMonochrome() const { return m_bMonochrome != 0; }
    INT_PTR GetFontCount() const { return m_FontList.GetCount(); }
    INT_PTR GetPenCount() const { return m_PenList.GetCount(); }

    // The platform class the caller detected: 0 user-styled dashes, nonzero
    // the stock dash styles.
    int m_nOsPlatform = 0;

private:
    WofP m_Wofp;
    CObList m_FontList{10};
    CObList m_PenList{10};
    int m_bMonochrome = 1;
    CString m_strWork;
};
