#pragma once
// The renderer's pens and fonts (the eight line styles' dash patterns come
// from controls/LineStyleDashes.h): three small caches of the objects most
// recently created (two extended pens, two simple pens, twenty fonts). A
// hit leaves the order as it is; the oldest entry goes first. An evicted object that a
// device still holds is freed by the drawing layer once it is deselected.

#include "controls/LineStyleDashes.h"
#include "platform/core/String.h"
#include "platform/gdi/Gdi.h"
#include "settings/UseFont.h"
#include "settings/UsePen.h"

#include <memory>
#include <vector>

// The Windows class of a system version: 1 NT 5.1, 2 6.0, 3 6.1, 5 6.2 and
// later below build 22000, 6 from build 22000; 0 otherwise. The platform
// class: 1 Windows 9x, 0 NT, -1 other.
void KvClassifyWindows(DWORD platformId, DWORD major, DWORD minor, DWORD build, int& platformClass,
                       int& windowsClass);

class CAppDrawingCache {
public:
    CAppDrawingCache() = default;
    ~CAppDrawingCache();
    CAppDrawingCache(const CAppDrawingCache&) = delete;
    CAppDrawingCache& operator=(const CAppDrawingCache&) = delete;

    HPEN GetExtPen(DWORD style, DWORD width, COLORREF color, int dashCount, const DWORD* dashes);
    HPEN GetSimplePen(int lineStyle, int width, COLORREF color);
    // Italic follows the caller only while a metafile is drawn; otherwise a
    // font is italic exactly when its orientation is not 0.
    HFONT GetFont(int height, int width, int escapement, int orientation, BOOL bold, BYTE charSet,
                  const CString& face, BOOL italic);

    // The pen a line of the style, width and colour is drawn with: flat
    // caps, geometric from width 2, solid for style 0 and the dash pattern
    // as user style for the others (table styles on Windows 9x); a simple
    // pen while a metafile is drawn.
    HPEN GetDrawPen(int lineStyle, int width, int dashCount, const DWORD* dashes, COLORREF color);
    // Selects the pen of a line style and width into the device and returns
    // the pen selected before.
    HGDIOBJ SelectDrawPen(HDC dc, int lineStyle, int width, int dashCount, const DWORD* dashes, COLORREF color);

    // Deletes every cached object.
    void Clear();

    BOOL m_bMetafileOutput = FALSE;
    BOOL m_bWindows9x = FALSE;

    size_t ExtPenCount() const { return m_extPens.size(); }
    size_t SimplePenCount() const { return m_simplePens.size(); }
    size_t FontCount() const { return m_fonts.size(); }

    static constexpr size_t kPenCacheSize = 2;
    static constexpr size_t kFontCacheSize = 20;

private:
    // The entries keep the values their objects were made from; the cache
    // owns the objects and deletes them with the entries it drops.
    std::vector<std::unique_ptr<CUsePen>> m_extPens;
    std::vector<std::unique_ptr<CUsePen>> m_simplePens;
    std::vector<std::unique_ptr<CUseFont>> m_fonts;
};
