#pragma once
// Pictures of the resources: the bitmaps, icons and cursors a module's
// resource scripts name (`id BITMAP "file"` ...). The files are our own
// drawings under resources/images/, embedded with the scripts at build time
// (cmake/KvEmbedRc.cpp). PNG, BMP and ICO files decode; SVG does not (the
// toolkit's SVG module is not part of the build).
//
// A picture is looked up in the module asked for, then in the application
// module, then in "platform"; with no module, in the current resource
// module (AfxGetResourceHandle), the application module, "platform".
// A picture that is not found, or does not decode, gives null with
// ERROR_RESOURCE_NAME_NOT_FOUND or ERROR_INVALID_DATA as the last error.

#include "platform/gdi/GdiTypes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class KvImageKind { Bitmap, Icon, Cursor };

// Called by the generated registration code of each module; data stays
// valid for the life of the process.
void KvRegisterResourceImage(const wchar_t* module, KvImageKind kind, UINT id, const unsigned char* data,
                             std::size_t size);
// The bytes of a picture by the lookup order above; empty when there is
// none. foundIn, when given, receives the module that had it.
std::string_view KvFindResourceImage(HINSTANCE module, KvImageKind kind, UINT id, HINSTANCE* foundIn = nullptr);

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) (reinterpret_cast<const wchar_t*>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(p) ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)
#endif

// The system's own bitmaps, loaded with a null module: only the size grip
// is drawn here.
#define OBM_SIZE 32766

struct COLORMAP {
    COLORREF from;
    COLORREF to;
};
using LPCOLORMAP = COLORMAP*;
#define CMB_MASKED 0x02

// DrawIconEx flags.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008

// Icons and cursors are loaded at the system size, 32 x 32.
constexpr int kIconSize = 32;

// A colour bitmap of the picture (its transparency is dropped), or with a
// null module and OBM_SIZE, the size grip. Names that are not numbers are
// not supported: ERROR_RESOURCE_NAME_NOT_FOUND.
HBITMAP LoadBitmap(HINSTANCE module, LPCWSTR name);
// The bitmap with its black, dark grey, light grey and white mapped to the
// button text, shadow, face and highlight colours, or by map when given
// (exact colours). CMB_MASKED is not supported.
HBITMAP CreateMappedBitmap(HINSTANCE module, INT_PTR id, UINT flags, LPCOLORMAP map, int count);

// Icons and cursors are shared, as those the system loads: loading one
// again gives the same handle, and they live until the process ends.
HICON LoadIcon(HINSTANCE module, LPCWSTR name);
// The window layer's LoadCursor owns the standard cursors; the program's
// own come from here: the picture and its hot spot (a PNG text entry
// "hotspot" of "x,y", else the top-left corner).
HCURSOR KvLoadResourceCursor(HINSTANCE module, LPCWSTR name);
struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;   // monochrome: white where the picture lets the background through
    HBITMAP hbmColor;  // the picture, black where it is clear
};
using PICONINFO = ICONINFO*;
// New bitmaps the caller deletes; an icon's hot spot is its centre.
BOOL GetIconInfo(HICON icon, PICONINFO info);
// TRUE for an icon or cursor of this layer (shared ones stay), FALSE with
// ERROR_INVALID_HANDLE for anything else.
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// cx, cy 0: the icon's own size, or the system size with DI_DEFAULTSIZE.
// A flicker brush fills the area before the icon is drawn on it.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerBrush, UINT flags);
