#pragma once
// The plain drawing calls (handles rather than classes), for the places
// the program uses them; the classes CDC, CPen ... sit on the same objects.

#include "platform/gdi/GdiTypes.h"

#include <string>

// Objects.
HGDIOBJ GetStockObject(int index);
// FALSE for stock objects, unknown handles and a bitmap selected into a
// device. A pen, brush, font or region still selected is freed once no
// device holds it any more.
BOOL DeleteObject(HGDIOBJ h);
int GetObject(HGDIOBJ h, int size, void* buffer);
inline int GetObjectW(HGDIOBJ h, int size, void* buffer) { return GetObject(h, size, buffer); }
DWORD GetObjectType(HGDIOBJ h);

// System colours: the classic scheme, fixed.
COLORREF GetSysColor(int index);
// Shared brushes of the system colours; never deleted.
HBRUSH GetSysColorBrush(int index);

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD count, const DWORD* entries);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
// The 50 % grey checker brush of drag frames and insert marks.
HBRUSH CreateHalftoneBrush();

HFONT CreateFontIndirectW(const LOGFONTW* lf);
inline HFONT CreateFontIndirect(const LOGFONTW* lf) { return CreateFontIndirectW(lf); }
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face);
// Face names of LOGFONTW are UTF-16; these convert and cut at 31 units.
void SetLogFontFaceName(LOGFONTW& lf, const wchar_t* face);
std::wstring GetLogFontFaceName(const LOGFONTW& lf);
// Field by field, face names as strings.
bool LogFontEqual(const LOGFONTW& a, const LOGFONTW& b);
// Lists the faces of the face table and the installed faces, each once, as
// TrueType; there are no raster and no "@" vertical faces here.
int EnumFontFamiliesExW(HDC dc, const LOGFONTW* lf, FONTENUMPROCW proc, LPARAM param, DWORD flags);
inline int EnumFontFamiliesEx(HDC dc, const LOGFONTW* lf, FONTENUMPROCW proc, LPARAM param, DWORD flags)
{
    return EnumFontFamiliesExW(dc, lf, proc, param, flags);
}

// Regions. Rectangles exclude their right and bottom edges.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* r);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* r);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode);
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* r);
BOOL EqualRgn(HRGN a, HRGN b);
int GetRgnBox(HRGN rgn, LPRECT r);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);

// Bitmaps. Colour bitmaps are 32 bits per pixel; monochrome ones 1.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// Copies rows of a bitmap out as a DIB of info's format (1, 4, 8, 24 or 32
// bits). With bits null, fills in the header (and colour table) only.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);

// Devices.
// "DISPLAY" gives a screen device for measuring (drawing on it goes
// nowhere). Any other device is a printer: a name of the print system, or
// the PDF pseudo-printer when the device is "PDF" or the output ends in
// ".pdf"; initData is a DEVMODEW or null.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* initData);
inline HDC CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* initData)
{
    return CreateDCW(driver, device, output, initData);
}
// New paper or orientation for the pages that follow; not while a page is
// open. The device's HORZRES/VERTRES follow the new paper.
HDC ResetDCW(HDC dc, const DEVMODEW* dm);
// Print preview: a device that answers as the printer does (its size,
// resolution and printed fonts) but paints one page into a picture of the
// printer's size times scale (0 < scale <= 1). Clear it before each page;
// KvPreviewDrawPage copies the picture onto another device, stretched.
HDC KvCreatePreviewDC(HDC printer, double scale);
BOOL KvPreviewClearPage(HDC preview);
SIZE KvPreviewPageSize(HDC preview);
BOOL KvPreviewDrawPage(HDC preview, HDC target, int x, int y, int cx, int cy);
inline HDC ResetDC(HDC dc, const DEVMODEW* dm) { return ResetDCW(dc, dm); }
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// For a process that ends at once, without deleting its devices: the
// unfinished files of the PDF documents still being written are removed.
void KvDiscardUnfinishedPrintFiles();
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
int GetDeviceCaps(HDC dc, int index);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);
int SetROP2(HDC dc, int rop2);
int GetROP2(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* tm);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
int FillRect(HDC dc, const RECT* r, HBRUSH brush);
int FrameRect(HDC dc, const RECT* r, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* r);
BOOL DrawFocusRect(HDC dc, const RECT* r);
BOOL DrawEdge(HDC dc, LPRECT r, UINT edge, UINT flags);
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT r, UINT format);
BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// Enhanced metafiles. The reference device is the 96 DPI screen when
// reference is null. path null keeps the metafile in memory.
HDC CreateEnhMetaFileW(HDC reference, LPCWSTR path, const RECT* frame, LPCWSTR description);
inline HDC CreateEnhMetaFile(HDC reference, LPCWSTR path, const RECT* frame, LPCWSTR description)
{
    return CreateEnhMetaFileW(reference, path, frame, description);
}
// Null when the file could not be written; no half-written file is left.
HENHMETAFILE CloseEnhMetaFile(HDC dc);
BOOL DeleteEnhMetaFile(HENHMETAFILE mf);
// The bytes of the metafile; with buffer null, its size.
UINT GetEnhMetaFileBits(HENHMETAFILE mf, UINT size, BYTE* buffer);
