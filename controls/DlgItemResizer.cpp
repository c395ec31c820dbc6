/*
 * Moves and stretches a page's controls as its client area changes. Add stores each control's
 * rectangle and the reference size; Resize works out the anchored edges from these stored values,
 * not from the last layout, so repeated resizing adds up no drift. Until a control has been added
 * there is no reference size and Resize does nothing.
 */
#include "controls/DlgItemResizer.h"

#include "platform/win/WinApi.h"

CDlgItemResizer::CDlgItemResizer() = default;
CDlgItemResizer::~CDlgItemResizer() = default;

void CDlgItemResizer::Add(CWnd* pCtrl, UINT flags)
{
    if (flags == 0 || pCtrl == nullptr || pCtrl->GetSafeHwnd() == nullptr)
        return;
    CWnd* pParent = pCtrl->GetParent();
    if (pParent == nullptr)
        return;
    auto info = std::make_unique<ItemInfo>();
    info->flags = flags;
    info->hWnd = pCtrl->GetSafeHwnd();
    pCtrl->GetWindowRect(&info->rect);
    pParent->ScreenToClient(&info->rect);
    m_items.push_back(std::move(info));
    // Taken once, but tried again with the next control while the page still has no size. Controls
    // should be added at one page size, since all are measured against this one.
    if (m_sizeRef.cx == 0 || m_sizeRef.cy == 0) {
        CRect client;
        pParent->GetClientRect(&client);
        m_sizeRef = CSize(client.Width(), client.Height());
    }
}

namespace {
// One direction: both anchors stretch, the far anchor alone moves, the near
// one alone (or none) keeps the control where it is.
void Place(bool nearEdge, bool farEdge, LONG storedLow, LONG storedHigh, LONG clientFar, LONG refSize, LONG& low,
           LONG& high)
{
    // The present extent, not the stored one, so a control resized elsewhere keeps its new size
    // when it is only moved.
    const LONG extent = high - low;
    if (nearEdge && farEdge) {
        low = storedLow;
        // With a stored span of 10 to 190, a reference of 200 and a client size of 300, the far
        // edge goes to 290 and the near one stays at 10. With the far anchor alone, 150 to 190
        // becomes 250 to 290.
        high = clientFar + storedHigh - refSize;
    } else if (farEdge) {
        high = clientFar + storedHigh - refSize;
        low = high - extent;
    } else if (nearEdge) {
        low = storedLow;
        high = low + extent;
    }
}
}  // namespace

void CDlgItemResizer::Resize(CWnd* pDlg)
{
    if (pDlg == nullptr || pDlg->GetSafeHwnd() == nullptr || m_sizeRef.cx == 0 || m_sizeRef.cy == 0)
        return;
    // A minimized page has no useful client size to lay controls out by.
    if ((pDlg->GetStyle() & WS_MINIMIZE) != 0 || pDlg->IsIconic())
        return;
    CRect client;
    pDlg->GetClientRect(&client);
    for (const auto& info : m_items) {
        // Only handles are stored, so a control destroyed since Add is passed over.
        if (!::IsWindow(info->hWnd))
            continue;
        CRect r;
        ::GetWindowRect(info->hWnd, &r);
        pDlg->ScreenToClient(&r);
        // Marks the old place for repainting before the control leaves it.
        pDlg->InvalidateRect(&r, TRUE);
        Place((info->flags & kLeft) != 0, (info->flags & kRight) != 0, info->rect.left, info->rect.right,
              client.right, m_sizeRef.cx, r.left, r.right);
        Place((info->flags & kTop) != 0, (info->flags & kBottom) != 0, info->rect.top, info->rect.bottom,
              client.bottom, m_sizeRef.cy, r.top, r.bottom);
        ::MoveWindow(info->hWnd, r.left, r.top, r.Width(), r.Height(), TRUE);
    }
}
