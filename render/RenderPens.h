#pragma once
// Where the renderer takes its pens: the application's pen cache, installed
// by the program at start-up. The default keeps its own pens for the whole
// process (a few dozen distinct styles, widths and colours at most).

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <functional>

class CRenderPenSource {
public:
    virtual ~CRenderPenSource() = default;
    // A pen of the line style (0 solid .. 7), width in pixels and colour;
    // it stays valid while it is selected into a device.
    virtual HPEN GetRenderPen(int lineStyle, int width, COLORREF color) = 0;
    // Selects the pen of a line style, width, dash pattern (the table's thin
    // or thick one for the width) and colour into the device and answers the
    // pen selected before.
    virtual HGDIOBJ SelectDrawPen(HDC dc, int lineStyle, int width, int dashCount, const DWORD* dashes,
                                  COLORREF color);
};

// Null puts the default back.
void KvSetRenderPenSource(CRenderPenSource* source);
CRenderPenSource& KvRenderPenSource();
// Installs the application's pen selection, with which the renderer draws
// every entity's line; an empty function puts the default back.
using KvRenderDrawPenFunction =
    std::function<HGDIOBJ(HDC dc, int lineStyle, int width, int dashCount, const DWORD* dashes, COLORREF color)>;
void KvSetRenderDrawPenFunction(KvRenderDrawPenFunction function);

// Where the text drawer takes its fonts: the application's font cache,
// installed by the program at start-up. Without one the drawer keeps the
// fonts it makes by their values. An empty function puts that back.
using KvRenderFontFunction = std::function<HFONT(int height, int width, int escapement, int orientation, BOOL bold,
                                                 BYTE charSet, const CString& face, BOOL italic)>;
void KvSetRenderFontFunction(KvRenderFontFunction function);
// The cached font of these values; null when no cache is installed.
HFONT KvRenderCachedFont(int height, int width, int escapement, int orientation, BOOL bold, BYTE charSet,
                         const CString& face, BOOL italic);
