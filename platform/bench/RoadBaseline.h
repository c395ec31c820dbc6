#pragma once
// The toolkit baselines of bench_road: the primitives a page paint draws,
// already in device pixels, drawn with one QPainter onto a 32-bit image.
// The header is plain C++ so the benchmark beside the view needs no toolkit.

#include <string>
#include <vector>

struct KvRoadPrimitives {
    struct Text {
        int x = 0, y = 0, height = 0;
        std::wstring text;
    };
    std::vector<int> lines;                   // x1 y1 x2 y2 per line
    std::vector<std::vector<int>> polylines;  // x y pairs per run
    std::vector<int> ellipses;                // left top width height
    std::vector<int> arcs;                    // left top width height start span (1/16 degree)
    std::vector<Text> texts;
    void Clear()
    {
        lines.clear();
        polylines.clear();
        ellipses.clear();
        arcs.clear();
        texts.clear();
    }
};

class KvRoadCanvas {
public:
    KvRoadCanvas(int width, int height);
    ~KvRoadCanvas();
    KvRoadCanvas(const KvRoadCanvas&) = delete;
    KvRoadCanvas& operator=(const KvRoadCanvas&) = delete;

    // The primitives in black with a one-pixel pen, the image first filled
    // white when erase is set (as a paint erases the background).
    void Draw(const KvRoadPrimitives& p, bool erase);
    // What was drawn, for a look (PNG).
    bool Save(const char* path) const;

private:
    struct Impl;
    Impl* m_impl;
};

// A window as it is shown (its backing and children), for a look (PNG).
bool KvRoadSaveWindow(void* hwnd, const char* path);
// The client area as the screen holds it (the toolkit's copy, on a display
// what the display shows), after the pending paints.
bool KvRoadSaveScreen(void* hwnd, const char* path);
