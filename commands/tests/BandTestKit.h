#pragma once
// What the rubber-band tests draw with: a drawing view whose transform maps
// world (x, y) to client (x, 300 - y) on a 400 x 300 client area, a
// 32-bit memory bitmap to read pixels back from, and small readers of the
// calls a recording device kept.

#include "commands/RubberBand.h"
#include "commands/tests/CommandTestKit.h"
#include "outside/entcore/WofP.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/RecordingDC.h"
#include "render/RenderViewSource.h"
#include "settings/ProgramSettings.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A test view (View: a view class of the test kits) that is also the
// renderer's view source: a 400 x 300 client area showing world (x, y) at
// client (x, 300 - y).
template <class View>
class KvBandViewOf : public View, public CRenderViewSource {
public:
    KvBandViewOf()
    {
        m_wofp.cx = m_wofp.vx = 400;
        m_wofp.cy = m_wofp.vy = 300;
        m_wofp.right = 400.0;
        m_wofp.top = 300.0;
    }
    WofP* GetRenderWofP() override { return &m_wofp; }
    double GetRenderPaperWidth() const override { return 400.0; }
    double GetRenderPaperHeight() const override { return 300.0; }
    CDoublePoint GetRenderUserOrigin() const override { return CDoublePoint(); }
    CDataContainer* GetRenderPage() const override { return nullptr; }
    CPageInfo* GetRenderPageRecord() const override { return nullptr; }
    int GetRenderPageNumber() const override { return 1; }
    CLentraxDoc* GetRenderDocument() const override { return nullptr; }
    void GetRenderClientRect(CRect& rect) const override { rect.SetRect(0, 0, 400, 300); }
    CPoint GetScrollOrigin() const override { return m_scroll; }
    CWnd* GetRenderWnd() override { return this; }
    int GetRenderDocumentKind() override { return 1; }
    void InvalidateRenderRgn(CRgn*, BOOL) override {}
    void InvalidateRenderRect(const RECT*, BOOL) override {}

    WofP m_wofp;
    CPoint m_scroll{0, 0};
};

class CBandTestView : public KvBandViewOf<CCommandTestView> {};

inline CPoint BandClientOf(const CDoublePoint& w)
{
    return CPoint(static_cast<int>(w.x), static_cast<int>(300.0 - w.y));
}
inline CDoublePoint BandWorldOf(CPoint c) { return CDoublePoint(c.x, 300.0 - c.y); }

// A 400 x 300 memory bitmap filled with a pattern of colours, so that an
// exclusive-or drawing that does not undo itself shows in any pixel.
struct KvBandRaster {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    explicit KvBandRaster(bool plain = false)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(400, 300, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        for (int y = 0; y < 300; y += 10) {
            for (int x = 0; x < 400; x += 10) {
                dc.FillSolidRect(x, y, 10, 10,
                                 plain ? RGB(0, 0, 0) : RGB((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
            }
        }
    }
    ~KvBandRaster() { dc.SelectObject(old); }
    std::vector<DWORD> Pixels() const
    {
        std::vector<DWORD> bits(400 * 300);
        bitmap.GetBitmapBits(static_cast<DWORD>(bits.size() * 4), bits.data());
        return bits;
    }
    // KV_BAND_PICTURES=<folder> keeps a picture (PPM) for looking at.
    void Keep(const char* name) const
    {
        const char* folder = std::getenv("KV_BAND_PICTURES");
        if (folder == nullptr) {
            return;
        }
        const std::string path = std::string(folder) + "/" + name + ".ppm";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) {
            return;
        }
        std::fprintf(f, "P6\n400 300\n255\n");
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 400; ++x) {
                const COLORREF c = const_cast<CDC&>(dc).GetPixel(x, y);
                const unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
                std::fwrite(rgb, 1, 3, f);
            }
        }
        std::fclose(f);
    }
};

// The program settings the drawers read, put back when the test ends.
struct KvBandSettingsScope {
    CProgramSettings saved = TheProgramSettings();
    ~KvBandSettingsScope() { TheProgramSettings() = saved; }
};

inline std::vector<GdiCall> BandCalls(const CRecordingDC& dc, const char* name) { return dc.GetCalls(name); }

// The end points of the MoveTo/LineTo pairs, in order.
struct KvBandSegment {
    CPoint a, b;
};
inline std::vector<KvBandSegment> BandSegments(const CRecordingDC& dc)
{
    std::vector<KvBandSegment> out;
    CPoint at;
    for (const GdiCall& call : dc.GetCalls()) {
        if (call.name == "MoveTo") {
            at = CPoint(call.Arg(0), call.Arg(1));
        } else if (call.name == "LineTo") {
            const CPoint to(call.Arg(0), call.Arg(1));
            out.push_back({at, to});
            at = to;
        }
    }
    return out;
}
