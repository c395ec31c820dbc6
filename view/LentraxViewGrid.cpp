// The two grids of a page as snap candidates and circuit-grid services: the
// lines of the page grid around the pointer, the nearest node of the
// circuit grid, the node test, the scroll by whole pitches and the circuit
// line under the pointer. The arithmetic is GridGeometry's.

#include "view/LentraxView.h"

#include "common/PageGrid.h"
#include "document/DataContainer.h"
#include "view/ViewQueryMessages.h"
#include "view/ViewState.h"

KvPageGrid CLentraxView::PageGridGeometry()
{
    KvPageGrid grid;
    if (m_pPage == nullptr)
        return grid;
    int size[2] = {0, 0};
    GetPaperSize(m_pPage->m_PageInfo.paperKind, size);
    grid.paperWidth = size[0];
    grid.paperHeight = size[1];
    grid.offset = m_dGridOriginOffset;
    const double s = TheViewState().currentScale10;
    grid.pitchX = m_dGridPitchX * s;
    grid.pitchY = m_dGridPitchY * s;
    // The origin as the view answers it to everybody.
    SendMessage(VM_QUERY_GRID_ORIGIN, reinterpret_cast<WPARAM>(&grid.origin), 0);
    return grid;
}

int CLentraxView::GetGridSnapLines(CPoint client, CDoubleLine lines[4])
{
    if (!m_bGrid || m_pPage == nullptr)
        return 0;
    const CDoublePoint w = DeviceToWorld(ClientToScrolled(client));
    return KvGridSnapLines(PageGridGeometry(), w, lines);
}

int CLentraxView::FindCircuitGridPoint(CPoint client, CDoublePoint& node, int* indices)
{
    if (!HasCircuitGrid())
        return 0;
    const CDoublePoint w = DeviceToWorld(ClientToScrolled(client));
    KvNearestCircuitNode(KvCircuitGridOf(m_pPage->m_PageInfo), TheViewState().circuitGridDivision, w, node, indices);
    return 1;
}

int CLentraxView::IsOnGridNode(const CDoublePoint& p)
{
    if (GetDocKind() != 1 || m_pPage == nullptr || m_pPage->m_PageInfo.pageKind >= 7)
        return 0;
    return KvIsCircuitNode(KvCircuitGridOf(m_pPage->m_PageInfo), TheViewState().circuitGridDivision, p);
}

int CLentraxView::ScrollByPitchesToShow(const CDoublePoint& p)
{
    if (m_pPage == nullptr || GetSafeHwnd() == nullptr)
        return 0;
    const CPageInfo& info = m_pPage->m_PageInfo;
    CDoubleRect visible;
    GetClientWorldRect(visible);
    const int rowStep = WorldLengthToDevice(info.rowPitch) + 1;
    const int columnStep = WorldLengthToDevice(info.columnPitch);
    int dx = 0;
    int dy = 0;
    if (!KvPitchScrollFor(visible, p, info.rowPitch, info.columnPitch, rowStep, columnStep, dx, dy))
        return 0;
    const CPoint before = GetScrollPosition();
    ScrollToPosition(CPoint(before.x + dx, before.y + dy));
    if (GetScrollPosition() == before)
        return 0;
    ReportVisibleArea();
    return 1;
}

int CLentraxView::GetLineIndexAtPointer() const
{
    const BOOL vertical = m_pPage != nullptr && m_pPage->m_PageInfo.m_nDirection == 1 ? TRUE : FALSE;
    return KvCircuitLineIndex(m_nGridColumn, m_nGridRow, vertical, TheViewState().circuitGridDivision);
}
