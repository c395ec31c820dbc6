// What the pointer looks like over the started program: the cursor last set,
// compared with one of the program's cursor pictures by the picture itself.
#pragma once

#include "platform/afx/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

// The picture's hot spot and its mask at the hot spot (ink there, not clear
// ground), and that the cursor shown is that picture and not the arrow.
inline void KvExpectShownCursor(UINT resource, POINT hot, const char* what)
{
    const HCURSOR shown = ::GetCursor();
    const HCURSOR own = AfxGetApp()->LoadCursor(resource);
    ASSERT_NE(own, nullptr) << what << ": no cursor picture " << resource;
    EXPECT_NE(shown, ::LoadCursor(nullptr, IDC_ARROW)) << what;
    EXPECT_EQ(shown, own) << what;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(shown, &info)) << what;
    EXPECT_EQ(info.xHotspot, static_cast<DWORD>(hot.x)) << what;
    EXPECT_EQ(info.yHotspot, static_cast<DWORD>(hot.y)) << what;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(info.hbmMask);
    EXPECT_EQ(dc.GetPixel(hot.x, hot.y), RGB(0, 0, 0)) << what << ": clear ground under the hot spot";
    dc.SelectObject(old);
    old = dc.SelectObject(info.hbmColor);
    EXPECT_EQ(dc.GetPixel(hot.x, hot.y), RGB(0, 0, 0)) << what;
    dc.SelectObject(old);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}
