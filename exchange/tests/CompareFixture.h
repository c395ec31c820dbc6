#pragma once
// Figures and circuit pages for the comparison tests: a 10 x 10 grid on A3
// landscape whose cell (r, c) holds the point CellPoint(r, c).

#include "outside/entcore/Option.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "platform/core/CodePage.h"
#include "platform/core/ObList.h"
#include "platform/core/ResourceTable.h"

#include <string>
#include <utility>
#include <vector>

// The comparisons' messages and log texts in a language of the interface
// for as long as it lives (Japanese: the comparisons' own texts, word for
// word).
struct KvCompareTextsIn {
    explicit KvCompareTextsIn(LANGID language) { KvSetResourceLanguage(language); }
    ~KvCompareTextsIn() { KvSetResourceLanguage(0); }
    KvCompareTextsIn(const KvCompareTextsIn&) = delete;
    KvCompareTextsIn& operator=(const KvCompareTextsIn&) = delete;
};

inline CPageInfo KvCircuitPage(const wchar_t* device, WORD kind = 0)
{
    CPageInfo info;
    info.m_strPageName = L"page";
    info.m_strDeviceCode = device;
    info.pageKind = kind;
    info.paperKind = 3;  // A3 landscape, 2970 high
    info.gridOriginX = 200;
    info.gridOriginY = 200;
    info.rowCount = 10;
    info.columnCount = 10;
    info.rowPitch = 200;
    info.columnPitch = 300;
    return info;
}

inline CDoublePoint KvCellPoint(int row, int column)
{
    return CDoublePoint(200 + 300 * column + 10, 2770 - 200 * row - 10);
}

inline CSymbol* KvSymbolAt(int number, CDoublePoint at,
                           std::vector<std::pair<const wchar_t*, const wchar_t*>> texts = {})
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = static_cast<WORD>(number);
    symbol->m_ptOrigin = at;
    for (const auto& [code, value] : texts)
        symbol->m_AttList.AddTail(new CSymAttText(code, value));
    return symbol;
}

inline CText* KvTextAt(const wchar_t* wording, CDoublePoint at, WORD h = 1, WORD v = 2)
{
    auto* text = new CText;
    text->SetText(wording);
    text->m_ptOrigin = at;
    text->m_nPosiH = h;
    text->m_nPosiV = v;
    return text;
}

// An owning entity list for tests.
struct KvFigures {
    CObList list;
    KvFigures() = default;
    KvFigures(std::initializer_list<CEntity*> entities)
    {
        for (CEntity* e : entities)
            list.AddTail(e);
    }
    ~KvFigures()
    {
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
};

// The lines of a code page 932 log, CR LF removed.
inline std::vector<std::wstring> KvLogLines(const std::string& bytes)
{
    std::vector<std::wstring> lines;
    const std::wstring text = Cp932ToWide(bytes);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}
