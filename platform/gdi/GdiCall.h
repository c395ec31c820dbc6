#pragma once
// One call made on a drawing device, with its arguments and the state it was
// made in. The recording device keeps a list of these for tests of drawing
// code; the metafile writer turns them into records.

#include "platform/gdi/GdiTypes.h"

#include <string>
#include <vector>

struct GdiCall {
    std::string name;             // the member's name: "LineTo", "Rectangle", "TextOut" ...
    std::vector<int> args;        // numeric arguments in the order of the call (logical units)
    std::vector<POINT> points;    // point lists (Polyline, Polygon ...)
    std::vector<int> counts;      // polygon sizes of PolyPolygon
    std::wstring text;            // text of TextOut, ExtTextOut, DrawText
    std::vector<int> dx;          // character advances of a text call, device units

    // State at the call.
    LOGPEN pen{};                 // lopnStyle carries the full style bits of an extended pen
    std::vector<DWORD> penStyleEntries;
    LOGBRUSH brush{};
    LOGFONTW font{};
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = 0;
    int rop2 = 0;
    int polyFillMode = 0;
    UINT textAlign = 0;
    POINT windowOrg{};
    POINT viewportOrg{};
    bool clipped = false;         // a clip region was selected
    RECT clipBox{};               // its bounds, device units
    bool nested = false;          // part of a composite call (DrawText, Draw3dRect ...)

    int Arg(size_t i) const { return i < args.size() ? args[i] : 0; }
};
