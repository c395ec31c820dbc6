/*
 * Hands out pens and fonts for drawing and creates one only when no held entry was made from the
 * same values. The getters share one path: bring the request into the form the entries compare,
 * search the list, else create the object, append its entry and trim the list from the front. The
 * cache keeps ownership of what it returns, so callers must not delete a handle, nor count on it
 * after later requests that may evict it. The flags m_bMetafileOutput and m_bWindows9x are read
 * during the calls and decide which kind of pen or slant is asked for.
 */
#include "app/AppDrawingCache.h"

#include "platform/core/Locale.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"

#include <algorithm>

namespace {

// Runs release on the front entry before erasing it, until keep entries are left. With keep 2 and
// a third pen just appended, the first one goes and the new one at the back stays.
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
    // Set before the early returns, so both outputs hold a value for each platform.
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
    // Version 6.2 gives 5, 10.0 with build 19045 gives 5 and with build 22000 gives 6. A version
    // that matches no branch, such as 5.2, keeps the 0 set above.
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

namespace {

// Clears the pointer after the delete, so the entry holds no dangling pointer when the list
// destroys it.
void DropPen(std::unique_ptr<CUsePen>& entry)
{
    delete entry->m_pPen;
    entry->m_pPen = nullptr;
}

void DropFont(std::unique_ptr<CUseFont>& entry)
{
    delete entry->m_pFont;
    entry->m_pFont = nullptr;
}

}  // namespace

// Releases the objects while their entries still exist, then empties the lists. Handles given out
// earlier must not be selected again after this.
void CAppDrawingCache::Clear()
{
    for (auto& e : m_extPens)
        DropPen(e);
    for (auto& e : m_simplePens)
        DropPen(e);
    for (auto& e : m_fonts)
        DropFont(e);
    m_extPens.clear();
    m_simplePens.clear();
    m_fonts.clear();
}

HPEN CAppDrawingCache::GetExtPen(DWORD style, DWORD width, COLORREF color, int dashCount, const DWORD* dashes)
{
    const LOGBRUSH brush{BS_SOLID, color, 0};
    // The entries compare six dash values; a shorter pattern is padded.
    DWORD six[CUsePen::kDashes] = {};
    // Keeps count between 0 and kDashes, and makes it 0 for a null pointer so that the copy below
    // reads nothing. Four dashes give count 4 and two trailing zeros; nine are cut to six.
    const int count = dashes != nullptr && dashCount > 0 ? std::min(dashCount, CUsePen::kDashes) : 0;
    std::copy(dashes, dashes + count, six);
    // GDI expects no dash array for a pen without PS_USERSTYLE, so an empty pattern is passed as
    // null, both to the comparison and to the creation.
    const DWORD* given = count > 0 ? six : nullptr;
    for (const auto& e : m_extPens)
        if (e->IsSameExtPen(static_cast<int>(style), static_cast<int>(width), brush, count, given) != 0)
            return static_cast<HPEN>(e->m_pPen->GetSafeHandle());
    auto pen = std::make_unique<CPen>();
    // On failure the unique_ptr frees the CPen and nothing is cached, so the next request tries
    // again.
    if (!pen->CreatePen(static_cast<int>(style), static_cast<int>(width), &brush, count, given))
        return nullptr;
    m_extPens.push_back(std::make_unique<CUsePen>(static_cast<int>(style), static_cast<int>(width), brush, count,
                                                  given, pen.release()));
    // The new entry sits at the back and trimming takes from the front, so this handle outlives
    // the trim.
    HPEN made = static_cast<HPEN>(m_extPens.back()->m_pPen->GetSafeHandle());
    TrimCacheFront(m_extPens, kPenCacheSize, DropPen);
    return made;
}

HPEN CAppDrawingCache::GetSimplePen(int lineStyle, int width, COLORREF color)
{
    // The search uses the converted pen style, so line styles that convert to the same one share a
    // pen.
    const int style = KvLineStylePenStyle(lineStyle);
    for (const auto& e : m_simplePens)
        if (e->IsSamePlainPen(style, width, color) != 0)
            return static_cast<HPEN>(e->m_pPen->GetSafeHandle());
    auto pen = std::make_unique<CPen>();
    if (!pen->CreatePen(style, width, color))
        return nullptr;
    m_simplePens.push_back(std::make_unique<CUsePen>(style, width, color, pen.release()));
    HPEN made = static_cast<HPEN>(m_simplePens.back()->m_pPen->GetSafeHandle());
    TrimCacheFront(m_simplePens, kPenCacheSize, DropPen);
    return made;
}

HFONT CAppDrawingCache::GetFont(int height, int width, int escapement, int orientation, BOOL bold, BYTE charSet,
                                const CString& face, BOOL italic)
{
    // The slant is part of the search key, so switching metafile output on or off cannot bring
    // back a font of the wrong slant. Outside a metafile, orientation 900 gives slant 1 even when
    // italic is FALSE.
    const int slant = m_bMetafileOutput ? (italic ? 1 : 0) : (orientation != 0 ? 1 : 0);
    const int heavy = bold ? 1 : 0;
    // Face names match whatever their letter case.
    for (const auto& e : m_fonts)
        if (e->IsSame(height, width, escapement, orientation, heavy, charSet, face, slant) != 0)
            return static_cast<HFONT>(e->m_pFont->GetSafeHandle());
    auto font = std::make_unique<CFont>();
    // Weight 700 is bold; 0 leaves the weight to the font mapper.
    if (!font->CreateFont(height, width, escapement, orientation, heavy ? 700 : 0, static_cast<BYTE>(slant), FALSE,
                          FALSE, charSet, 0, 0, 0, 0, face))
        return nullptr;
    m_fonts.push_back(std::make_unique<CUseFont>(height, width, escapement, orientation, heavy, charSet, face,
                                                 font.release(), slant));
    HFONT made = static_cast<HFONT>(m_fonts.back()->m_pFont->GetSafeHandle());
    TrimCacheFront(m_fonts, kFontCacheSize, DropFont);
    return made;
}

HPEN CAppDrawingCache::GetDrawPen(int lineStyle, int width, int dashCount, const DWORD* dashes, COLORREF color)
{
    if (m_bMetafileOutput)
        return GetSimplePen(lineStyle, width, color);
    const DWORD kind = (width >= 2 ? PS_GEOMETRIC : PS_COSMETIC) | PS_ENDCAP_FLAT;
    if (lineStyle == 0)
        return GetExtPen(kind | PS_SOLID, static_cast<DWORD>(width), color, 0, nullptr);
    // Windows 9x knows no PS_USERSTYLE, so the caller's dash array is not used on this path.
    if (m_bWindows9x)
        return GetExtPen(kind | static_cast<DWORD>(KvLineStylePenStyle(lineStyle)), static_cast<DWORD>(width), color, 0,
                         nullptr);
    return GetExtPen(kind | PS_USERSTYLE, static_cast<DWORD>(width), color, dashCount, dashes);
}

HGDIOBJ CAppDrawingCache::SelectDrawPen(HDC dc, int lineStyle, int width, int dashCount, const DWORD* dashes,
                                        COLORREF color)
{
    return SelectObject(dc, GetDrawPen(lineStyle, width, dashCount, dashes, color));
}
