#include "app/AppDrawingCache.h"

#include "platform/core/Locale.h"

#include <algorithm>

namespace {

template <typename List, typename Release>
void TrimCacheFront(List& list, size_t keep, Release release)
{
    while (list.size() > keep) {
        release(list.front());
        list.erase(list.begin());
    }
}

}  // namespace

void KvClassifyWindows(DWORD platformId, DWORD major, DWORD minor, DWORD build, int& platformClass,
                       int& windowsClass)
{
    windowsClass = 0;
    if (platformId == VER_PLATFORM_WIN32_WINDOWS) {
        platformClass = 1;
        return;
    }
    if (platformId != VER_PLATFORM_WIN32_NT) {
        platformClass = -1;
        return;
    }
    platformClass = 0;
    if (major == 5 && minor == 1)
        windowsClass = 1;
    else if (major == 6 && minor == 0)
        windowsClass = 2;
    else if (major == 6 && minor == 1)
        windowsClass = 3;
    else if (major > 6 || (major == 6 && minor >= 2))
        windowsClass = build >= 22000 ? 6 : 5;
}

CAppDrawingCache::~CAppDrawingCache() { Clear(); }

void CAppDrawingCache::Clear()
{
    for (auto& e : m_extPens)
        DeleteObject(e.pen);
    for (auto& e : m_simplePens)
        DeleteObject(e.pen);
    for (auto& e : m_fonts)
        DeleteObject(e.font);
    m_extPens.clear();
    m_simplePens.clear();
    m_fonts.clear();
}

HPEN CAppDrawingCache::GetExtPen(DWORD style, DWORD width, COLORREF color, int dashCount, const DWORD* dashes)
{
    std::vector<DWORD> pattern;
    if (dashes != nullptr && dashCount > 0)
        pattern.assign(dashes, dashes + dashCount);
    for (const auto& e : m_extPens)
        if (e.style == style && e.width == width && e.color == color && e.dashes == pattern)
            return e.pen;
    LOGBRUSH brush{BS_SOLID, color, 0};
    HPEN pen = ExtCreatePen(style, width, &brush, static_cast<DWORD>(pattern.size()),
                            pattern.empty() ? nullptr : pattern.data());
    if (pen == nullptr)
        return nullptr;
    m_extPens.push_back({style, width, color, std::move(pattern), pen});
    TrimCacheFront(m_extPens, kPenCacheSize, [](ExtPen& e) { DeleteObject(e.pen); });
    return pen;
}

HPEN CAppDrawingCache::GetSimplePen(int lineStyle, int width, COLORREF color)
{
    const int style = KvLineStylePenStyle(lineStyle);
    for (const auto& e : m_simplePens)
        if (e.style == style && e.width == width && e.color == color)
            return e.pen;
    HPEN pen = CreatePen(style, width, color);
    if (pen == nullptr)
        return nullptr;
    m_simplePens.push_back({style, width, color, pen});
    TrimCacheFront(m_simplePens, kPenCacheSize, [](SimplePen& e) { DeleteObject(e.pen); });
    return pen;
}

HFONT CAppDrawingCache::GetFont(int height, int width, int escapement, int orientation, BOOL bold, BYTE charSet,
                                const CString& face, BOOL italic)
{
    const BOOL slant = m_bMetafileOutput ? (italic ? TRUE : FALSE) : (orientation != 0 ? TRUE : FALSE);
    const BOOL heavy = bold ? TRUE : FALSE;
    for (const auto& e : m_fonts)
        if (e.height == height && e.width == width && e.escapement == escapement && e.orientation == orientation &&
            e.bold == heavy && e.charSet == charSet && e.face == face && e.italic == slant)
            return e.font;
    HFONT font = CreateFontW(height, width, escapement, orientation, heavy ? 700 : 0, slant, FALSE, FALSE, charSet,
                             0, 0, 0, 0, face);
    if (font == nullptr)
        return nullptr;
    m_fonts.push_back({height, width, escapement, orientation, heavy, charSet, face, slant, font});
    TrimCacheFront(m_fonts, kFontCacheSize, [](Font& e) { DeleteObject(e.font); });
    return font;
}

HGDIOBJ CAppDrawingCache::SelectDrawPen(HDC dc, int lineStyle, int width, int dashCount, const DWORD* dashes,
                                        COLORREF color)
{
    HPEN pen = nullptr;
    if (m_bMetafileOutput) {
        pen = GetSimplePen(lineStyle, width, color);
    } else {
        const DWORD kind = (width >= 2 ? PS_GEOMETRIC : PS_COSMETIC) | PS_ENDCAP_FLAT;
        if (lineStyle == 0)
            pen = GetExtPen(kind | PS_SOLID, width, color, 0, nullptr);
        else if (m_bWindows9x)
            pen = GetExtPen(kind | static_cast<DWORD>(KvLineStylePenStyle(lineStyle)), width, color, 0, nullptr);
        else
            pen = GetExtPen(kind | PS_USERSTYLE, width, color, dashCount, dashes);
    }
    return SelectObject(dc, pen);
}
