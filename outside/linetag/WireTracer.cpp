#include "outside/linetag/WireTracer.h"

#include "outside/entcore/ElecLine.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Symbol.h"
#include "outside/linetag/SymbolPoints.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace {

bool Near(const CDoublePoint& p, const CDoublePoint& q)
{
    return std::fabs(p.x - q.x) <= CWireTracer::kTolerance && std::fabs(p.y - q.y) <= CWireTracer::kTolerance;
}

// Where p lies along a->b (0 at a, the length at b) and how far off it is.
void Project(const CDoublePoint& a, const CDoublePoint& b, const CDoublePoint& p, double& along, double& off)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length < 1e-9) {
        along = 0.0;
        off = std::sqrt((p.x - a.x) * (p.x - a.x) + (p.y - a.y) * (p.y - a.y));
        return;
    }
    along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length;
    off = std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

bool OnPiece(const CDoublePoint& a, const CDoublePoint& b, const CDoublePoint& p)
{
    double along = 0.0;
    double off = 0.0;
    Project(a, b, p, along, off);
    const double length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    return off <= CWireTracer::kTolerance && along >= -CWireTracer::kTolerance &&
           along <= length + CWireTracer::kTolerance;
}

bool CarriesWireNumber(const CSymbol& symbol)
{
    for (const wchar_t* code : {L"*ES", L"*EO", L"*EN", L"*IS", L"*ID"}) {
        CString value;
        if (symbol.HaveAttribute(code, value) && !value.IsEmpty())
            return true;
    }
    return false;
}

}  // namespace

CWireTracer::CWireTracer(const CObList& entities, CSymbolPoints& definitions, const CString& library)
{
    CollectSegments(entities);
    CollectSymbols(entities, definitions, library);
    m_touched.assign(static_cast<size_t>(m_terminalCount), false);
    std::vector<std::pair<int, int>> ends;
    CutSegments(ends);
    // Terminals first, then pieces.
    m_parent.resize(static_cast<size_t>(m_terminalCount) + m_pieces.size());
    std::iota(m_parent.begin(), m_parent.end(), 0);
    for (const auto& [piece, terminal] : ends) {
        m_touched[static_cast<size_t>(terminal)] = true;
        Join(m_terminalCount + piece, terminal);
    }
    JoinPieces();
    JoinTouchingTerminals();
    NumberNets();
}

void CWireTracer::CollectSegments(const CObList& entities)
{
    POSITION pos = entities.GetHeadPosition();
    while (pos) {
        const auto* e = static_cast<const CEntity*>(entities.GetNext(pos));
        if (e->m_bOriginal)
            continue;
        if (e->m_nType == ENTITY_ELECLINE) {
            CDoublePoint rows[10][2];
            const int n = static_cast<const CElecLine*>(e)->GetRealEdgePos(rows, 10);
            for (int i = 0; i < n; ++i)
                m_segments.push_back({rows[i][0], rows[i][1]});
        } else if (e->m_nType == ENTITY_OR) {
            const auto* branch = static_cast<const COR*>(e);
            CDoublePoint rows[10][4];
            const int n = branch->GetRealEdgePos(rows, 10);
            const int corners = std::min<int>(branch->m_nCount, 4);
            for (int i = 0; i < n; ++i)
                for (int k = 1; k < corners; ++k)
                    m_segments.push_back({rows[i][k - 1], rows[i][k]});
        }
    }
}

void CWireTracer::CollectSymbols(const CObList& entities, CSymbolPoints& definitions, const CString& library)
{
    WORD second = 0;
    POSITION pos = entities.GetHeadPosition();
    while (pos) {
        const auto* e = static_cast<const CEntity*>(entities.GetNext(pos));
        if (e->m_bOriginal || e->m_nType != ENTITY_SYMBOL)
            continue;
        Symbol s;
        s.symbol = static_cast<const CSymbol*>(e);
        s.second = ++second;
        s.points = definitions.Points(*s.symbol, library);
        // A wire-number mark drawn without a connection point sits on its
        // wire at its insertion point.
        if (s.points.empty() && CarriesWireNumber(*s.symbol))
            s.points.push_back(s.symbol->m_ptOrigin);
        s.nets.assign(s.points.size(), -1);
        if (s.points.size() >= 2) {
            const double dx = std::fabs(s.points[1].x - s.points[0].x);
            const double dy = std::fabs(s.points[1].y - s.points[0].y);
            s.direction = dy <= dx ? 1 : 0;
        }
        m_terminalBase.push_back(m_terminalCount);
        m_terminalCount += static_cast<int>(s.points.size());
        m_symbols.push_back(std::move(s));
    }
}

// Cuts every segment at the symbol points on it; ends receives (piece,
// terminal) for each symbol point at a piece's end.
void CWireTracer::CutSegments(std::vector<std::pair<int, int>>& ends)
{
    struct Stop {
        double along;
        int symbol;   // -1: an end of the segment
        int point;
        int rank;     // at one place: the segment's start, its points, its far end
    };
    for (size_t si = 0; si < m_segments.size(); ++si) {
        const Segment& seg = m_segments[si];
        const double length = std::sqrt((seg.b.x - seg.a.x) * (seg.b.x - seg.a.x) + (seg.b.y - seg.a.y) * (seg.b.y - seg.a.y));
        std::vector<Stop> stops;
        stops.push_back({0.0, -1, -1, 0});
        // A point on the segment lies within its box widened by the
        // tolerance (see JoinPieces); one surely outside is passed by
        // without the projection. Comparisons with a coordinate that is no
        // number are false, so such a point is projected as before.
        const double left = std::min(seg.a.x, seg.b.x) - 2 * kTolerance;
        const double right = std::max(seg.a.x, seg.b.x) + 2 * kTolerance;
        const double bottom = std::min(seg.a.y, seg.b.y) - 2 * kTolerance;
        const double top = std::max(seg.a.y, seg.b.y) + 2 * kTolerance;
        for (size_t k = 0; k < m_symbols.size(); ++k) {
            const Symbol& s = m_symbols[k];
            for (size_t j = 0; j < s.points.size(); ++j) {
                const CDoublePoint& p = s.points[j];
                if (p.x < left || p.x > right || p.y < bottom || p.y > top)
                    continue;
                if (!OnPiece(seg.a, seg.b, s.points[j]))
                    continue;
                double along = 0.0;
                double off = 0.0;
                Project(seg.a, seg.b, s.points[j], along, off);
                stops.push_back({std::clamp(along, 0.0, length), static_cast<int>(k), static_cast<int>(j), 1});
            }
        }
        stops.push_back({length, -1, -1, 2});
        // A point at the far end stands before that end, as one at the start
        // stands after the start: either way it ends the piece along the
        // line, not an empty piece of its own that no other piece joins.
        std::stable_sort(stops.begin(), stops.end(), [](const Stop& l, const Stop& r) {
            if (l.along != r.along)
                return l.along < r.along;
            if (l.rank != r.rank)
                return l.rank < r.rank;
            return l.symbol < r.symbol;
        });
        auto at = [&](double along) {
            if (length < 1e-9)
                return seg.a;
            return CDoublePoint(seg.a.x + (seg.b.x - seg.a.x) * along / length,
                                seg.a.y + (seg.b.y - seg.a.y) * along / length);
        };
        for (size_t i = 0; i + 1 < stops.size(); ++i) {
            const Stop& from = stops[i];
            const Stop& to = stops[i + 1];
            // Between two points of one symbol lies the symbol itself.
            if (from.symbol >= 0 && from.symbol == to.symbol)
                continue;
            const int piece = static_cast<int>(m_pieces.size());
            m_pieces.push_back({at(from.along), at(to.along), static_cast<int>(si)});
            for (const Stop* stop : {&from, &to})
                if (stop->symbol >= 0)
                    ends.emplace_back(piece, TerminalNode(stop->symbol, stop->point));
        }
    }
}

void CWireTracer::JoinPieces()
{
    auto tryJoin = [this](size_t i, size_t j) {
        const Piece& p = m_pieces[i];
        const Piece& q = m_pieces[j];
        // Pieces of one segment meet only at the symbol points between them.
        if (p.segment == q.segment)
            return;
        const bool meet = OnPiece(q.a, q.b, p.a) || OnPiece(q.a, q.b, p.b) || OnPiece(p.a, p.b, q.a) ||
                          OnPiece(p.a, p.b, q.b);
        if (meet)
            Join(m_terminalCount + static_cast<int>(i), m_terminalCount + static_cast<int>(j));
    };
    // Pieces that meet have boxes that overlap once widened by the
    // tolerance (a point within it of a piece lies within its box widened by
    // the tolerance times the square root of two), so only pairs whose boxes
    // do are tested, swept from left to right: a ladder page of thousands of
    // pieces was compared pair by pair. Which pieces join does not depend on
    // the order of the tests.
    constexpr double kMargin = 2 * kTolerance;
    struct Box {
        double left, right, bottom, top;
        size_t piece;
    };
    std::vector<Box> boxes;
    std::vector<size_t> unboxed;
    boxes.reserve(m_pieces.size());
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        const Piece& p = m_pieces[i];
        // A coordinate that is no number has no box (and could not be
        // sorted): such a piece is tested against every other.
        if (!std::isfinite(p.a.x) || !std::isfinite(p.a.y) || !std::isfinite(p.b.x) || !std::isfinite(p.b.y)) {
            unboxed.push_back(i);
            continue;
        }
        boxes.push_back({std::min(p.a.x, p.b.x), std::max(p.a.x, p.b.x), std::min(p.a.y, p.b.y),
                         std::max(p.a.y, p.b.y), i});
    }
    std::sort(boxes.begin(), boxes.end(), [](const Box& l, const Box& r) { return l.left < r.left; });
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& bi = boxes[i];
        for (size_t j = i + 1; j < boxes.size() && boxes[j].left <= bi.right + kMargin; ++j) {
            const Box& bj = boxes[j];
            if (bj.bottom <= bi.top + kMargin && bi.bottom <= bj.top + kMargin)
                tryJoin(bi.piece, bj.piece);
        }
    }
    for (size_t k = 0; k < unboxed.size(); ++k)
        for (size_t j = 0; j < m_pieces.size(); ++j)
            if (j != unboxed[k] && std::find(unboxed.begin(), unboxed.begin() + static_cast<std::ptrdiff_t>(k), j) ==
                                       unboxed.begin() + static_cast<std::ptrdiff_t>(k))
                tryJoin(unboxed[k], j);
}

// Symbols set end to end meet at their points without a line between them.
void CWireTracer::JoinTouchingTerminals()
{
    for (size_t k = 0; k < m_symbols.size(); ++k)
        for (size_t j = 0; j < m_symbols[k].points.size(); ++j)
            for (size_t l = k + 1; l < m_symbols.size(); ++l)
                for (size_t m = 0; m < m_symbols[l].points.size(); ++m)
                    if (Near(m_symbols[k].points[j], m_symbols[l].points[m])) {
                        const int a = TerminalNode(static_cast<int>(k), static_cast<int>(j));
                        const int b = TerminalNode(static_cast<int>(l), static_cast<int>(m));
                        m_touched[static_cast<size_t>(a)] = true;
                        m_touched[static_cast<size_t>(b)] = true;
                        Join(a, b);
                    }
}

void CWireTracer::NumberNets()
{
    std::map<int, int> numbers;
    for (size_t k = 0; k < m_symbols.size(); ++k) {
        Symbol& s = m_symbols[k];
        for (size_t j = 0; j < s.points.size(); ++j) {
            const int node = TerminalNode(static_cast<int>(k), static_cast<int>(j));
            if (!m_touched[static_cast<size_t>(node)])
                continue;
            const int root = Find(node);
            auto found = numbers.find(root);
            if (found == numbers.end())
                found = numbers.emplace(root, m_netCount++).first;
            s.nets[j] = found->second;
        }
        // A one-point symbol takes the direction of the wire it sits on.
        if (s.points.size() == 1) {
            for (const Piece& p : m_pieces) {
                if (p.a.IsSame(s.points[0], kTolerance) || p.b.IsSame(s.points[0], kTolerance)) {
                    const Segment& seg = m_segments[static_cast<size_t>(p.segment)];
                    s.direction = std::fabs(seg.b.y - seg.a.y) <= std::fabs(seg.b.x - seg.a.x) ? 1 : 0;
                    break;
                }
            }
        }
    }
}

int CWireTracer::Find(int node)
{
    while (m_parent[static_cast<size_t>(node)] != node) {
        m_parent[static_cast<size_t>(node)] = m_parent[static_cast<size_t>(m_parent[static_cast<size_t>(node)])];
        node = m_parent[static_cast<size_t>(node)];
    }
    return node;
}

void CWireTracer::Join(int a, int b)
{
    a = Find(a);
    b = Find(b);
    if (a != b)
        m_parent[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
}
