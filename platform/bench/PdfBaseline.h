#pragma once
// The toolkit baseline of bench_kvptr: pages of lines and texts, already in
// device pixels, drawn with one QPainter onto a QPdfWriter. The header is
// plain C++ so the benchmark that starts the batch printer needs no toolkit.

#include <cstdint>
#include <string>
#include <vector>

struct KvPdfPage {
    struct Text {
        int x = 0, y = 0, height = 0;  // y of the baseline
        std::wstring text;
    };
    std::vector<int> lines;  // x1 y1 x2 y2 per line
    std::vector<Text> texts;
};

// Writes every page onto A3 landscape paper at dpi, one black cosmetic pen
// and one font; the file's size in bytes, 0 when it cannot be written.
std::uintmax_t KvWritePdfPages(const std::string& path, const std::vector<KvPdfPage>& pages, int dpi);
