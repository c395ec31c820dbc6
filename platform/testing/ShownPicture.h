#pragma once
// CShownPicture: a window as it shows on the screen, taken at one moment:
// its own drawing with every child control on top, in the window's client
// coordinates. A test reads where the user looks: a control that paints
// nothing or a child that covers the others shows here as it does there.
//
//   CShownPicture shown(dialog->GetSafeHwnd());
//   EXPECT_GT(shown.Ink(okButtonRect), 0);

#include "platform/core/Rect.h"
#include "platform/win/WinStructs.h"

#include <memory>

class CShownPicture {
public:
    explicit CShownPicture(HWND window);
    ~CShownPicture();
    CShownPicture(const CShownPicture&) = delete;
    CShownPicture& operator=(const CShownPicture&) = delete;

    bool IsValid() const;
    int Width() const;
    int Height() const;
    // The colour at a client point; black outside the picture.
    COLORREF Pixel(int x, int y) const;
    // The pixels of the client rectangle (cut to the picture) whose colour
    // is not the rectangle's most common one: 0 for a uniform box.
    int Ink(const RECT& client) const;
    // The rectangle of a child window (any depth) in this window's client
    // coordinates.
    CRect ChildRect(HWND child) const;
    // As a binary PPM picture, to look at.
    bool Write(const char* path) const;

private:
    struct Image;
    HWND m_hwnd;
    std::unique_ptr<Image> m_image;
};
