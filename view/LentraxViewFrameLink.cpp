// What the main frame and the commands ask of the view by message: the
// page's scale text, fitting the page again, and the two-corner zoom the
// area-zoom command ends with.
#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "document/DataContainer.h"
#include "view/ViewMessages.h"

#include <cwchar>

LRESULT CLentraxView::OnPageScaleText(WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<wchar_t*>(wParam);
    if (buffer == nullptr || GetDocKind() != 1 || m_pPage == nullptr || m_bCloseRequest)
        return 0;
    // Senders pass 256 characters; a given length can only shorten that.
    size_t room = 256;
    if (lParam > 0 && static_cast<size_t>(lParam) < room)
        room = static_cast<size_t>(lParam);
    std::wcsncpy(buffer, m_pPage->m_PageInfo.m_strScale.GetString(), room - 1);
    buffer[room - 1] = L'\0';
    return 1;
}

LRESULT CLentraxView::OnZoomToCorners(WPARAM wParam, LPARAM lParam)
{
    const auto* a = reinterpret_cast<const CDoublePoint*>(wParam);
    const auto* b = reinterpret_cast<const CDoublePoint*>(lParam);
    if (a == nullptr || b == nullptr || m_pPage == nullptr)
        return 0;
    const CDoubleRect rect(a->x < b->x ? a->x : b->x, a->y < b->y ? a->y : b->y, a->x < b->x ? b->x : a->x,
                           a->y < b->y ? b->y : a->y);
    // A refused zoom (too small a window) has beeped; the answer is 1 all the same.
    ZoomToWorldRect(&rect, FALSE, TRUE);
    return 1;
}

void CLentraxView::OnFitWholePage()
{
    if (m_pPage == nullptr || m_bCloseRequest)
        return;
    InitPageWindow(m_pPage, FALSE);
    m_bLButtonArmed = 0;
    m_bSkipNextMove = 1;
    Invalidate(TRUE);
    ReportVisibleArea();
}
