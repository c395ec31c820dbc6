#pragma once
// CBitmap: device-dependent bitmaps, 32-bit colour or monochrome.

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/ResourceImage.h"

class CDC;

class CBitmap : public CGdiObject {
public:
    CBitmap() = default;
    static CBitmap* FromHandle(HBITMAP h);
    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }

    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateBitmapIndirect(const BITMAP* bm);
    // Like the device's current bitmap: a fresh memory DC holds a monochrome
    // one, so a bitmap made compatible with it is monochrome, as on Windows.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateDiscardableBitmap(CDC* dc, int width, int height) { return CreateCompatibleBitmap(dc, width, height); }
    // From the resources: the current resource module, the application,
    // "platform" (ResourceImage.h).
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCTSTR name);
    // The 3-D greys, black and white mapped to the current system colours,
    // or by map when given.
    BOOL LoadMappedBitmap(UINT id, UINT flags = 0, LPCOLORMAP map = nullptr, int mapSize = 0);
    // OBM_SIZE only.
    BOOL LoadOEMBitmap(UINT id);
    int GetBitmap(BITMAP* bm) const;
    DWORD GetBitmapBits(DWORD size, void* bits) const;
    DWORD SetBitmapBits(DWORD size, const void* bits);
    CSize SetBitmapDimension(int width, int height);
    CSize GetBitmapDimension() const { return m_dimension; }

private:
    CSize m_dimension;
};
