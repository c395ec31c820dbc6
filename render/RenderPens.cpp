// The renderer's pen source: the default keeps every pen it made.

#include "render/RenderPens.h"

#include "platform/gdi/Pen.h"
#include "platform/gdi/Gdi.h"

#include <map>
#include <memory>
#include <tuple>

namespace {

// Codes outside 1 to 4 become solid pens, 5 to 7 included.
int RenderPenStyleOfLineStyle(int lineStyle)
{
    switch (lineStyle) {
    case 1: return PS_DASH;
    case 2: return PS_DOT;
    case 3: return PS_DASHDOT;
    case 4: return PS_DASHDOTDOT;
    default: return PS_SOLID;
    }
}

class CKeptRenderPens : public CRenderPenSource {
public:
    HPEN GetRenderPen(int lineStyle, int width, COLORREF color) override
    {
        // The lookup inserts an empty entry for a new key, which is filled once and reused
        // afterwards. Entries are not removed, so a handle given out earlier stays valid while
        // this source lives.
        auto& pen = m_pens[std::make_tuple(lineStyle, width, color)];
        if (!pen)
            pen = std::make_unique<CPen>(RenderPenStyleOfLineStyle(lineStyle), width, color);
        return static_cast<HPEN>(*pen);
    }

private:
    std::map<std::tuple<int, int, COLORREF>, std::unique_ptr<CPen>> m_pens;
};

CRenderPenSource* g_renderPenSource = nullptr;

class CForwardedRenderPens : public CKeptRenderPens {
public:
    HGDIOBJ SelectDrawPen(HDC dc, int lineStyle, int width, int dashCount, const DWORD* dashes, COLORREF color) override
    {
        if (m_select)
            return m_select(dc, lineStyle, width, dashCount, dashes, color);
        return CKeptRenderPens::SelectDrawPen(dc, lineStyle, width, dashCount, dashes, color);
    }
    KvRenderDrawPenFunction m_select;
};

CForwardedRenderPens& ForwardedRenderPens()
{
    // Built on first use and kept until the process ends, so the pointer put into
    // g_renderPenSource does not dangle while the program runs.
    static CForwardedRenderPens forwarded;
    return forwarded;
}

} // namespace

// The default ignores the dash pattern and relies on the pen style alone. The caller gets the
// previously selected object and needs it to restore the device.
HGDIOBJ CRenderPenSource::SelectDrawPen(HDC dc, int lineStyle, int width, int, const DWORD*, COLORREF color)
{
    return ::SelectObject(dc, GetRenderPen(lineStyle, width, color));
}

void KvSetRenderPenSource(CRenderPenSource* source)
{
    // The source is not owned: it must outlive its installation or be replaced before it is
    // destroyed.
    g_renderPenSource = source;
}

CRenderPenSource& KvRenderPenSource()
{
    static CKeptRenderPens kept;
    return g_renderPenSource ? *g_renderPenSource : kept;
}

void KvSetRenderDrawPenFunction(KvRenderDrawPenFunction function)
{
    CForwardedRenderPens& forwarded = ForwardedRenderPens();
    forwarded.m_select = std::move(function);
    // An empty function installs null, which also displaces a source set directly through
    // KvSetRenderPenSource.
    KvSetRenderPenSource(forwarded.m_select ? &forwarded : nullptr);
}

namespace {

KvRenderFontFunction& RenderFontFunction()
{
    static KvRenderFontFunction function;
    return function;
}

} // namespace

void KvSetRenderFontFunction(KvRenderFontFunction function)
{
    RenderFontFunction() = std::move(function);
}

HFONT KvRenderCachedFont(int height, int width, int escapement, int orientation, BOOL bold, BYTE charSet,
                         const CString& face, BOOL italic)
{
    const KvRenderFontFunction& function = RenderFontFunction();
    // Null tells the text drawer to make and keep the font itself.
    return function ? function(height, width, escapement, orientation, bold, charSet, face, italic) : nullptr;
}
