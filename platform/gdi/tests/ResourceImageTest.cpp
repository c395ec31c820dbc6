// Pictures of the resources: bitmaps, mapped bitmaps, the size grip, icons
// and cursors of the test modules (resources/en/platformtest*_images.rc).
#include "Canvas.h"

#include "platform/core/LastError.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ResourceImage.h"

#include <gtest/gtest.h>

namespace {

// "platformtest" stands for the application, "platformtestlib" for a
// library whose resources are switched in.
class ResourceImageTest : public ::testing::Test {
protected:
    // Both calls set state that lives outside the fixture, so a test would otherwise inherit it
    // from the one before. With the handle cleared, a lookup starts at the application.
    void SetUp() override
    {
        KvSetApplicationModule(L"platformtest");
        AfxSetResourceHandle(nullptr);
    }
    void TearDown() override { AfxSetResourceHandle(nullptr); }

    HINSTANCE app = KvModuleHandle(L"platformtest");
    HINSTANCE lib = KvModuleHandle(L"platformtestlib");
};

// The colour of the top-left pixel of a bitmap, and its size.
struct Look {
    int width = 0, height = 0;
    // CLR_INVALID and size 0 remain when the bitmap cannot be read; no pixel has that colour.
    COLORREF corner = CLR_INVALID;
};
// Selects the bitmap into a device of its own to read it and takes it out again before returning.
// A bitmap can be in one device at a time, so the caller must not have it selected.
Look LookAt(HBITMAP h)
{
    Look l;
    BITMAP bm{};
    if (h == nullptr || GetObject(h, sizeof bm, &bm) == 0)
        return l;
    l.width = bm.bmWidth;
    l.height = bm.bmHeight;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(h);
    l.corner = dc.GetPixel(0, 0);
    dc.SelectObject(old);
    return l;
}

TEST_F(ResourceImageTest, BitmapHasTheSizeAndPixelsOfItsPicture)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(100));
    BITMAP bm{};
    ASSERT_NE(bitmap.GetBitmap(&bm), 0);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    // The picture encodes its coordinates in its colours, so swapped axes or an upside-down image
    // would show: (3, 2) is RGB(180, 200, 200).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dc.GetPixel(x, y), RGB(x * 60, y * 100, 200)) << x << "," << y;
    dc.SelectObject(old);
}

TEST_F(ResourceImageTest, MissingPicturesFailWithTheReason)
{
    static const unsigned char kNotAPicture[] = "not a picture at all";
    // The lookup of 900 succeeds, so the error comes from decoding the bytes: invalid data, not a
    // missing name.
    KvRegisterResourceImage(L"platformtestlib", KvImageKind::Bitmap, 900, kNotAPicture, sizeof kNotAPicture);
    struct Case {
        const char* what;
        HGDIOBJ (*load)(HINSTANCE, LPCWSTR);
        LPCWSTR name;
        DWORD error;
    };
    const auto bitmap = [](HINSTANCE m, LPCWSTR n) { return static_cast<HGDIOBJ>(LoadBitmap(m, n)); };
    const auto icon = [](HINSTANCE m, LPCWSTR n) { return static_cast<HGDIOBJ>(LoadIcon(m, n)); };
    const auto cursor = [](HINSTANCE m, LPCWSTR n) { return static_cast<HGDIOBJ>(KvLoadResourceCursor(m, n)); };
    // Numbers belong to a kind of picture: 110 is an icon and 100 a bitmap, and neither is found
    // when asked for as another kind.
    const Case cases[] = {
        {"no such bitmap", bitmap, MAKEINTRESOURCE(999), ERROR_RESOURCE_NAME_NOT_FOUND},
        {"a name, not a number", bitmap, L"GRID", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"an icon's number as a bitmap", bitmap, MAKEINTRESOURCE(110), ERROR_RESOURCE_NAME_NOT_FOUND},
        {"a bitmap's number as an icon", icon, MAKEINTRESOURCE(100), ERROR_RESOURCE_NAME_NOT_FOUND},
        {"an icon's number as a cursor", cursor, MAKEINTRESOURCE(110), ERROR_RESOURCE_NAME_NOT_FOUND},
        {"bytes that are no picture", bitmap, MAKEINTRESOURCE(900), ERROR_INVALID_DATA},
    };
    for (const Case& c : cases) {
        // A code left by the case before must not pass for this one.
        SetLastError(0);
        EXPECT_EQ(c.load(lib, c.name), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    CBitmap missing;
    SetLastError(0);
    EXPECT_FALSE(missing.LoadBitmap(999));
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(missing.GetSafeHandle(), nullptr);
    EXPECT_FALSE(missing.LoadOEMBitmap(32767));
}

TEST_F(ResourceImageTest, LookupGoesFromTheModuleToTheApplicationToThePlatform)
{
    // A platform picture under a number no test module uses.
    const std::string_view green = KvFindResourceImage(app, KvImageKind::Bitmap, 300);
    ASSERT_FALSE(green.empty());
    // The bytes of the application's picture 300 serve again under 302 in the platform module, so
    // the last step of the lookup has something to find.
    KvRegisterResourceImage(L"platform", KvImageKind::Bitmap, 302,
                            reinterpret_cast<const unsigned char*>(green.data()), green.size());
    const HINSTANCE platform = KvModuleHandle(L"platform");

    struct Case {
        const char* what;
        HINSTANCE current;  // the resource handle
        HINSTANCE asked;    // the module passed
        UINT id;
        HINSTANCE expected;
    };
    // With no module passed, the order is current module, application, platform. Passing one puts
    // it in place of the current module: 301 asked of the application finds nothing although the
    // library is current.
    const Case cases[] = {
        {"current module first", lib, nullptr, 300, lib},
        {"then the application", lib, nullptr, 100, app},
        {"then the platform", lib, nullptr, 302, platform},
        {"nowhere", lib, nullptr, 999, nullptr},
        {"a module asked for comes first", lib, app, 300, app},
        {"and the current module is not asked then", lib, app, 301, nullptr},
        {"the library asked for", nullptr, lib, 300, lib},
        {"no current module: the application", nullptr, nullptr, 300, app},
    };
    for (const Case& c : cases) {
        AfxSetResourceHandle(c.current);
        // A handle that is no module, so the nowhere case proves that null is written and not just
        // left over.
        HINSTANCE found = reinterpret_cast<HINSTANCE>(1);
        const std::string_view bytes = KvFindResourceImage(c.asked, KvImageKind::Bitmap, c.id, &found);
        EXPECT_EQ(found, c.expected) << c.what;
        EXPECT_EQ(bytes.empty(), c.expected == nullptr) << c.what;
    }

    // The loaded bitmaps tell the modules apart: the library's is blue.
    AfxSetResourceHandle(lib);
    CBitmap fromLib, fromApp;
    ASSERT_TRUE(fromLib.LoadBitmap(300));
    EXPECT_EQ(LookAt(fromLib).corner, RGB(0, 0, 255));
    HBITMAP h = LoadBitmap(app, MAKEINTRESOURCE(300));
    EXPECT_EQ(LookAt(h).corner, RGB(0, 255, 0));
    DeleteObject(h);
}

TEST_F(ResourceImageTest, MappedBitmapMapsTheGreysOnce)
{
    // The picture: black, dark grey, light grey, white, red.
    CBitmap standard;
    // With no map given, black, the two greys and white turn into button colours; red matches no
    // entry and stays.
    ASSERT_TRUE(standard.LoadMappedBitmap(101));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&standard);
    EXPECT_EQ(dc.GetPixel(0, 0), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(dc.GetPixel(1, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(dc.GetPixel(2, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(dc.GetPixel(3, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(dc.GetPixel(4, 0), RGB(255, 0, 0));

    // Light grey goes to dark grey, which goes on to another colour: each
    // pixel moves once.
    COLORMAP map[] = {{RGB(0, 0, 0), RGB(1, 2, 3)},
                      {RGB(192, 192, 192), RGB(128, 128, 128)},
                      {RGB(128, 128, 128), RGB(9, 9, 9)}};
    CBitmap custom;
    ASSERT_TRUE(custom.LoadMappedBitmap(101, 0, map, 3));
    dc.SelectObject(&custom);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(9, 9, 9));
    EXPECT_EQ(dc.GetPixel(2, 0), RGB(128, 128, 128));
    EXPECT_EQ(dc.GetPixel(3, 0), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(4, 0), RGB(255, 0, 0));
    // The device outlives custom, which must not be selected when it is destroyed.
    dc.SelectObject(old);

    CBitmap masked;
    EXPECT_FALSE(masked.LoadMappedBitmap(101, CMB_MASKED));
}

TEST_F(ResourceImageTest, SizeGripIsDrawnInTheButtonColours)
{
    CBitmap grip;
    ASSERT_TRUE(grip.LoadOEMBitmap(OBM_SIZE));
    // This comes before the grip is selected below, since LookAt selects the bitmap itself.
    Look l = LookAt(grip);
    EXPECT_EQ(l.width, l.height);
    EXPECT_GE(l.width, 12);
    EXPECT_EQ(l.corner, GetSysColor(COLOR_BTNFACE));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&grip);
    bool light = false, shadow = false;
    for (int x = 0; x < l.width; ++x) {
        light |= dc.GetPixel(x, l.height - 1) == GetSysColor(COLOR_BTNHIGHLIGHT);
        shadow |= dc.GetPixel(x, l.height - 1) == GetSysColor(COLOR_BTNSHADOW);
    }
    dc.SelectObject(old);
    EXPECT_TRUE(light);
    EXPECT_TRUE(shadow);
}

TEST_F(ResourceImageTest, DrawIconDrawsAtThePositionAndLetsTheBackgroundThrough)
{
    // The icon: clear, with a red square at 8..15 and one half-clear blue
    // pixel at 20,20.
    HICON icon = LoadIcon(app, MAKEINTRESOURCE(110));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(app, MAKEINTRESOURCE(110)), icon);  // shared

    Canvas c(64, 64);
    ASSERT_TRUE(c.dc.DrawIcon(10, 20, icon));
    const Canvas::Snap s = c.Take();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Back to picture coordinates: the icon was drawn at (10, 20), so its red square 8 to
            // 15 covers x 18 to 25 and y 28 to 35.
            const int ix = x - 10, iy = y - 20;
            if (ix >= 8 && ix < 16 && iy >= 8 && iy < 16) {
                EXPECT_EQ(s.At(x, y), RGB(255, 0, 0)) << x << "," << y;
            } else if (ix == 20 && iy == 20) {
                // Half-clear blue over white keeps about half of the white in red and green, near
                // 127, while blue is 255 in both colours and stays exact.
                const COLORREF blend = s.At(x, y);
                EXPECT_NEAR(GetRValue(blend), 127, 2);
                EXPECT_NEAR(GetGValue(blend), 127, 2);
                EXPECT_EQ(GetBValue(blend), 255);
            } else {
                ASSERT_EQ(s.At(x, y), RGB(255, 255, 255)) << x << "," << y;
            }
        }

    // A 16 x 16 picture is loaded at the system size: its opaque left half
    // covers 16 columns.
    Canvas small(40, 40);
    ASSERT_TRUE(DrawIcon(small.dc, 2, 3, LoadIcon(app, MAKEINTRESOURCE(111))));
    // The 16 x 16 picture grows to 32 x 32, so its 8 opaque columns become 16: right is 2 + 16 =
    // 18 and bottom 3 + 32 = 35.
    const RECT box = small.InkBox();
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 3);
    EXPECT_EQ(box.right, 18);
    EXPECT_EQ(box.bottom, 35);

    // Stretched, on a flicker-free brush.
    Canvas ex(40, 40);
    CBrush green;
    green.CreateSolidBrush(RGB(0, 255, 0));
    // Drawing 32 pixels into 16 halves the positions: the red square 8 to 15 shrinks to 4 to 7.
    // The brush fills the clear parts within the 16 x 16 area, and (16, 16) is already outside it.
    ASSERT_TRUE(DrawIconEx(ex.dc, 0, 0, icon, 16, 16, 0, green, DI_NORMAL));
    EXPECT_EQ(ex.At(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(ex.At(4, 4), RGB(255, 0, 0));
    EXPECT_EQ(ex.At(8, 8), RGB(0, 255, 0));
    EXPECT_EQ(ex.At(16, 16), RGB(255, 255, 255));

    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(&c)));
    EXPECT_FALSE(c.dc.DrawIcon(0, 0, nullptr));
}

TEST_F(ResourceImageTest, CursorCarriesItsHotSpot)
{
    HCURSOR cursor = KvLoadResourceCursor(app, MAKEINTRESOURCE(120));
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 3u);
    EXPECT_EQ(info.yHotspot, 5u);
    // The picture is a black diagonal on clear ground.
    EXPECT_EQ(LookAt(info.hbmColor).corner, RGB(0, 0, 0));
    // The mask is black where the picture is opaque and white where it is clear: (0, 0) and (7, 7)
    // are on the diagonal, (1, 0) is beside it.
    EXPECT_EQ(LookAt(info.hbmMask).corner, RGB(0, 0, 0));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(info.hbmMask);
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(7, 7), RGB(0, 0, 0));
    dc.SelectObject(old);
    // GetIconInfo makes two bitmaps that belong to the caller; the mask can be deleted only after
    // it has left the device.
    EXPECT_TRUE(DeleteObject(info.hbmColor));
    EXPECT_TRUE(DeleteObject(info.hbmMask));

    ICONINFO iconInfo{};
    ASSERT_TRUE(GetIconInfo(LoadIcon(app, MAKEINTRESOURCE(110)), &iconInfo));
    EXPECT_TRUE(iconInfo.fIcon);
    // With no hot spot of its own, an icon reports its centre: 32 / 2 = 16.
    EXPECT_EQ(iconInfo.xHotspot, 16u);
    DeleteObject(iconInfo.hbmColor);
    DeleteObject(iconInfo.hbmMask);
}

}  // namespace
