#pragma once
// The wires of one page: the conducting pieces of connect lines, power
// lines and OR branches, cut at the connection points of the symbols on
// them (the stretch between two points of one symbol is the symbol's own),
// joined where pieces meet or a piece's end lies on another, and the nets
// they form with the symbols' terminals. Private to the library.

#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <utility>
#include <vector>

class CSymbol;
class CSymbolPoints;

class CWireTracer {
public:
    // Distance within which points meet and a point lies on a piece.
    static constexpr double kTolerance = 3.5;

    struct Symbol {
        const CSymbol* symbol = nullptr;
        WORD second = 0;                    // place among the page's symbols, from 1
        std::vector<CDoublePoint> points;   // connection points
        std::vector<int> nets;              // net of each point, -1 when nothing reaches it
        BYTE direction = 1;                 // nonzero: its terminals lie on a horizontal line
    };

    // Traces the page's entities. Entities of the original drawing kept on
    // the page (m_bOriginal) take no part.
    CWireTracer(const CObList& entities, CSymbolPoints& definitions, const CString& library);

    const std::vector<Symbol>& Symbols() const { return m_symbols; }
    int NetCount() const { return m_netCount; }

private:
    struct Piece {
        CDoublePoint a, b;
        int segment;
    };
    struct Segment {
        CDoublePoint a, b;
    };
    void CollectSegments(const CObList& entities);
    void CollectSymbols(const CObList& entities, CSymbolPoints& definitions, const CString& library);
    void CutSegments(std::vector<std::pair<int, int>>& ends);
    void JoinPieces();
    void JoinTouchingTerminals();
    void NumberNets();

    int Find(int node);
    void Join(int a, int b);
    int TerminalNode(int symbol, int point) const { return m_terminalBase[symbol] + point; }

    std::vector<Segment> m_segments;
    std::vector<Symbol> m_symbols;
    std::vector<int> m_terminalBase;
    int m_terminalCount = 0;
    std::vector<Piece> m_pieces;
    std::vector<int> m_parent;   // terminals first, then pieces
    std::vector<bool> m_touched; // a terminal lies on a piece
    int m_netCount = 0;
};
