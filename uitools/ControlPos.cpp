/*
 * Shifts or stretches registered windows by the change in the parent's client size since the last
 * recorded one. SetParent records the starting size, AddControl stores a handle and flags in a
 * heap entry, and MoveControls applies the difference and then records the new size for the next
 * call. The entries belong to the array and are freed by Remove and ResetControls; the windows
 * themselves are not destroyed here.
 */
#include "uitools/ControlPos.h"

#include "platform/win/Wnd.h"

#include <algorithm>

namespace {

// Holds the handle and not the CWnd pointer, because GetDlgItem may return a temporary object that
// does not outlive the current message.
struct ControlEntry : public CObject {
    HWND hwnd = nullptr;
    DWORD flags = 0;
};

}  // namespace

// Stores the pointer without measuring. The recorded sizes stay 0 until SetParent runs, and a
// MoveControls before that would take the whole client size as growth.
CControlPos::CControlPos(CWnd* parent) : m_pParent(parent) {}

CControlPos::~CControlPos()
{
    ResetControls();
}

void CControlPos::SetParent(CWnd* parent)
{
    m_pParent = parent;
    if (m_pParent != nullptr && m_pParent->GetSafeHwnd() != nullptr) {
        CRect r;
        m_pParent->GetClientRect(&r);
        m_nOriginalParentWidth = r.Width();
        m_nOriginalParentHeight = r.Height();
    }
    UpdateParentSize();
}

BOOL CControlPos::AddControl(const UINT& id, const DWORD& flags)
{
    if (m_pParent == nullptr)
        return FALSE;
    CWnd* control = m_pParent->GetDlgItem(static_cast<int>(id));
    if (control == nullptr)
        return FALSE;
    return AddControl(control, flags);
}

BOOL CControlPos::AddControl(CWnd* control, const DWORD& flags)
{
    if (control == nullptr || m_pParent == nullptr)
        return FALSE;
    auto* entry = new ControlEntry;
    entry->hwnd = control->GetSafeHwnd();
    entry->flags = flags;
    m_awndControls.Add(entry);
    return TRUE;
}

BOOL CControlPos::Remove(HWND hwnd)
{
    for (INT_PTR i = 0; i < m_awndControls.GetSize(); ++i) {
        auto* entry = static_cast<ControlEntry*>(m_awndControls.GetAt(i));
        if (entry->hwnd == hwnd) {
            m_awndControls.RemoveAt(i);
            delete entry;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CControlPos::RemoveControl(const UINT& id)
{
    if (m_pParent == nullptr)
        return FALSE;
    CWnd* control = m_pParent->GetDlgItem(static_cast<int>(id));
    return control != nullptr ? Remove(control->GetSafeHwnd()) : FALSE;
}

BOOL CControlPos::RemoveControl(CWnd* control)
{
    return control != nullptr ? Remove(control->GetSafeHwnd()) : FALSE;
}

void CControlPos::ResetControls()
{
    while (m_awndControls.GetSize() > 0) {
        // Taking entries from the end avoids shifting the rest.
        const INT_PTR last = m_awndControls.GetSize() - 1;
        delete static_cast<ControlEntry*>(m_awndControls.GetAt(last));
        m_awndControls.RemoveAt(last);
    }
}

void CControlPos::MoveControls()
{
    if (m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr)
        return;
    CRect client;
    m_pParent->GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    int dw = w - m_nOldParentWidth;
    int dh = h - m_nOldParentHeight;
    // With an original width of 400, going from 380 to 420 gives max(420, 400) - max(380, 400) =
    // 20, so only the part above 400 counts.
    if (!m_bNegativeMoves) {
        // Nothing moves while the dialog is smaller than it started.
        dw = std::max(w, m_nOriginalParentWidth) - std::max(m_nOldParentWidth, m_nOriginalParentWidth);
        dh = std::max(h, m_nOriginalParentHeight) - std::max(m_nOldParentHeight, m_nOriginalParentHeight);
    }
    for (INT_PTR i = 0; i < m_awndControls.GetSize(); ++i) {
        const auto* entry = static_cast<const ControlEntry*>(m_awndControls.GetAt(i));
        CWnd* control = CWnd::FromHandle(entry->hwnd);
        if (control == nullptr)
            continue;
        CRect r;
        control->GetWindowRect(&r);
        // Resizing moves one edge and moving shifts both, so a control with both flags for one
        // axis has its far edge moved twice.
        if ((entry->flags & CP_RESIZE_VERTICAL) != 0)
            r.bottom += dh;
        if ((entry->flags & CP_RESIZE_HORIZONTAL) != 0)
            r.right += dw;
        if ((entry->flags & CP_MOVE_VERTICAL) != 0) {
            r.top += dh;
            r.bottom += dh;
        }
        if ((entry->flags & CP_MOVE_HORIZONTAL) != 0) {
            r.left += dw;
            r.right += dw;
        }
        // GetWindowRect gives screen coordinates, but MoveWindow expects a child's position in its
        // parent's client area.
        m_pParent->ScreenToClient(&r);
        control->MoveWindow(&r, TRUE);
    }
    // Must come last, since the next call measures its change from this size.
    UpdateParentSize();
}

void CControlPos::UpdateParentSize()
{
    if (m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr)
        return;
    CRect r;
    m_pParent->GetClientRect(&r);
    m_nOldParentWidth = r.Width();
    m_nOldParentHeight = r.Height();
}
