/*
 * Measures texts in half-width cells and packs names into lines greedily, in their given order.
 */
#include "outside/linetag/NameLines.h"

int LinetagTextCells(const CString& text)
{
    int cells = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        cells += (c < 0x100 || (c >= 0xFF61 && c <= 0xFF9F)) ? 1 : 2;
    }
    return cells;
}

std::vector<CString> LinetagNameLines(const std::vector<CString>& names, int width)
{
    std::vector<CString> lines;
    CString line;
    for (size_t i = 0; i < names.size(); ++i) {
        const CString piece = names[i] + (i + 1 < names.size() ? L"," : L"");
        // The 1 is the joining space; the comma already counts in the piece. At width 8, "AB," and
        // "CDEF" fit exactly: 3 + 1 + 4.
        if (!line.IsEmpty() && LinetagTextCells(line) + 1 + LinetagTextCells(piece) > width) {
            lines.push_back(line);
            line.Empty();
        }
        if (!line.IsEmpty())
            line += L" ";
        line += piece;
    }
    if (!line.IsEmpty() || lines.empty())
        lines.push_back(line);
    return lines;
}
