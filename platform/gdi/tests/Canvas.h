#pragma once
// A memory device with a colour bitmap, for pixel tests.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"

#include <string>
#include <vector>

struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    int w, h;

    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : w(width), h(height)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(w, h, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, fill);
    }
    ~Canvas() { dc.SelectObject(old); }

    // A busy background, so that raster operations show on every bit.
    void Scramble()
    {
        std::vector<BYTE> bits(static_cast<size_t>(w * h * 4));
        unsigned v = 12345;
        for (BYTE& b : bits) {
            v = v * 1103515245u + 12345u;
            b = static_cast<BYTE>(v >> 16);
        }
        bitmap.SetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    }
    std::vector<BYTE> Bytes() const
    {
        std::vector<BYTE> bits(static_cast<size_t>(w * h * 4));
        bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
        return bits;
    }
    COLORREF At(int x, int y) const
    {
        std::vector<BYTE> b = Bytes();
        const size_t i = static_cast<size_t>((y * w + x) * 4);
        return RGB(b[i + 2], b[i + 1], b[i]);
    }
    bool Ink(int x, int y, COLORREF background = RGB(255, 255, 255)) const { return At(x, y) != background; }
    // The pixels as they are now, for loops over many of them.
    struct Snap {
        std::vector<BYTE> b;
        int w;
        COLORREF At(int x, int y) const
        {
            const size_t i = static_cast<size_t>((y * w + x) * 4);
            return RGB(b[i + 2], b[i + 1], b[i]);
        }
        bool Ink(int x, int y) const { return At(x, y) != RGB(255, 255, 255); }
    };
    Snap Take() const { return Snap{Bytes(), w}; }
    // The row as '#' (not the background) and '.', for readable failures.
    std::string Row(int y, COLORREF background = RGB(255, 255, 255)) const
    {
        std::vector<BYTE> b = Bytes();
        std::string s;
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>((y * w + x) * 4);
            s += RGB(b[i + 2], b[i + 1], b[i]) != background ? '#' : '.';
        }
        return s;
    }
    std::string Column(int x, COLORREF background = RGB(255, 255, 255)) const
    {
        std::string s;
        for (int y = 0; y < h; ++y)
            s += At(x, y) != background ? '#' : '.';
        return s;
    }
    // Bounds of everything not the background; empty when nothing.
    RECT InkBox(COLORREF background = RGB(255, 255, 255)) const
    {
        std::vector<BYTE> b = Bytes();
        RECT r{w, h, -1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>((y * w + x) * 4);
                if (RGB(b[i + 2], b[i + 1], b[i]) != background) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
            }
        return r;
    }
};

// Lengths of the runs of one character in a row string, starting with
// the first run of '#'.
inline std::vector<int> Runs(const std::string& row)
{
    std::vector<int> out;
    size_t i = row.find('#');
    while (i != std::string::npos && i < row.size()) {
        size_t j = i;
        while (j < row.size() && row[j] == row[i])
            ++j;
        out.push_back(static_cast<int>(j - i));
        i = j;
    }
    return out;
}
