#pragma once
// The connection points of placed symbols in page coordinates: the
// connection-point entities (kind 21) of the symbol's definition, moved by
// the insertion point less the definition's origin, turned about the
// insertion point by the symbol's angle and scaled about it by ten times
// its scale; points within 0.01 of an earlier one count once. Library
// definitions are read once per build and kept.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <map>
#include <utility>
#include <vector>

class CSymbol;

class CSymbolPoints {
public:
    // folder: the symbol folder; drawingType: the drawing's coding, which
    // chooses the library extension when the name has none.
    CSymbolPoints(const wchar_t* folder, int drawingType);

    // The symbol's points; empty when its definition cannot be read.
    // library: the page's symbol library (the symbol's own name when empty).
    std::vector<CDoublePoint> Points(const CSymbol& symbol, const CString& library);

private:
    struct Definition {
        bool read = false;
        CDoublePoint origin;
        std::vector<CDoublePoint> points;
    };
    const Definition& Library(const CString& library, WORD number);
    CString LibraryPath(const CString& library) const;

    // By name, then number. A plain pair would order its names through
    // their pointer conversion, by address, and find no kept definition.
    struct KeyLess {
        bool operator()(const std::pair<CString, WORD>& a, const std::pair<CString, WORD>& b) const
        {
            if (a.first != b.first)
                return a.first < b.first;
            return a.second < b.second;
        }
    };

    CString m_folder;
    int m_drawingType;
    std::map<std::pair<CString, WORD>, Definition, KeyLess> m_cache;
    std::map<CString, CString> m_paths;
};
