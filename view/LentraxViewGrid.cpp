// The two grids of a page as snap candidates: the lines of the page grid
// around the pointer and the nearest node of the circuit grid.

#include "view/LentraxView.h"

#include "common/PageGrid.h"
#include "document/DataContainer.h"
#include "view/ViewState.h"

#include <cmath>

namespace {

// a less the whole pitches it holds, as the grid counts from its origin.
double GridRemainder(double a, double p)
{
    return a - std::trunc(a / p) * p;
}

} // namespace

int CLentraxView::GetGridSnapLines(CPoint client, CDoubleLine lines[4])
{
    if (!m_bGrid || m_pPage == nullptr)
        return 0;
    const CDoublePoint w = DeviceToWorld(ClientToScrolled(client));
    int size[2] = {0, 0};
    GetPaperSize(m_pPage->m_PageInfo.paperKind, size);
    const double P = size[0];
    const double Q = size[1];
    const double g = m_dGridOriginOffset;
    const double s = TheViewState().currentScale10;
    const double px = m_dGridPitchX * s;
    const double py = m_dGridPitchY * s;
    if (px <= 0.0 || py <= 0.0)
        return 0;
    // The grid origin, as message 32893 answers it.
    CDoublePoint o(P / 2.0, Q / 2.0);
    if (m_nGridOriginMode == 1)
        o = CDoublePoint(g, g);
    else if (m_nGridOriginMode == 2)
        o = m_gridOrigin;
    const double x0 = g + GridRemainder(o.x - g, px);
    const double y0 = g + GridRemainder(o.y - g, py);
    const double rx = x0 + std::trunc((P - g - x0) / px) * px;
    const double ry = y0 + std::trunc((Q - g - y0) / py) * py;
    const double left = g;
    const double right = P - g;
    const double bottom = g;
    const double top = Q - g;

    int n = 0;
    auto vertical = [&](double x) { lines[n++] = CDoubleLine(CDoublePoint(x, bottom), CDoublePoint(x, top)); };
    auto horizontal = [&](double y) { lines[n++] = CDoubleLine(CDoublePoint(left, y), CDoublePoint(right, y)); };

    if (w.x < left) {
        vertical(left);
    } else if (w.x > right) {
        vertical(right);
    } else if (w.x < x0 && (w.y >= bottom && w.y <= top)) {
        vertical(left);
        vertical(x0);
    } else if (w.x > rx && (w.y >= bottom && w.y <= top)) {
        vertical(right);
        vertical(rx);
    } else {
        const double k = std::trunc((w.x - x0) / px);
        vertical(x0 + k * px);
        vertical(x0 + (k + 1) * px);
    }
    if (w.y < bottom) {
        horizontal(bottom);
    } else if (w.y > top) {
        horizontal(top);
    } else if (w.y < y0 && (w.x >= left && w.x <= right)) {
        horizontal(bottom);
        horizontal(y0);
    } else if (w.y > ry && (w.x >= left && w.x <= right)) {
        horizontal(top);
        horizontal(ry);
    } else {
        const double k = std::trunc((w.y - y0) / py);
        horizontal(y0 + k * py);
        horizontal(y0 + (k + 1) * py);
    }
    return n;
}

int CLentraxView::FindCircuitGridPoint(CPoint client, CDoublePoint& node, int* indices)
{
    if (!HasCircuitGrid())
        return 0;
    const CPageInfo& info = m_pPage->m_PageInfo;
    const CDoublePoint w = DeviceToWorld(ClientToScrolled(client));
    int size[2] = {0, 0};
    GetPaperSize(info.paperKind, size);
    const int d = TheViewState().circuitGridDivision < 1 ? 1 : TheViewState().circuitGridDivision;
    const int columns = info.columnCount * d - d + 1;
    const int rows = info.rowCount * d - d + 1;
    const int firstColumnRows = info.leftRows * d - d + 1;
    const double dx = static_cast<double>(info.columnPitch) / d;
    const double dy = static_cast<double>(info.rowPitch) / d;
    const double startY = size[1] - static_cast<double>(info.gridOriginY);
    double rowX = info.gridOriginX;
    double y = startY;
    bool found = false;
    double best = 0.0;
    for (int r = 0; r < rows; ++r) {
        if (info.gridLayout == 2 && r == firstColumnRows) {
            // The second column starts again at the top, further right.
            rowX += info.rightOffset;
            y = startY;
        }
        for (int c = 0; c < columns; ++c) {
            const CDoublePoint p(rowX + c * dx, y);
            const double dist = std::hypot(p.x - w.x, p.y - w.y);
            if (!found || dist < best) {
                found = true;
                best = dist;
                node = p;
                if (indices != nullptr) {
                    indices[0] = c;
                    indices[1] = r;
                }
            }
        }
        y -= dy;
    }
    return 1;
}
