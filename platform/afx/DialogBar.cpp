/*
 * Builds a control bar whose child controls come from a dialog template resource. Create loads the
 * template, turns its dialog units into pixels, makes the bar window and then one child window for
 * each item. The template's pixel size stays in m_sizeDefault, from which CalcFixedLayout later
 * answers, so Create has to run before the bar is laid out.
 */
#include "platform/afx/DialogBar.h"

#include "platform/afx/FrameWnd.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CDialogBar, CControlBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDialogBar::CDialogBar()
{
    SetBorders(0, 0, 0, 0);
}

CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* parent, LPCTSTR name, UINT style, UINT id)
{
    // Only numeric resources are accepted: the pointer then carries the number itself, and a real
    // string name is refused.
    if (!IS_INTRESOURCE(name))
        return FALSE;
    return Create(parent, static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)), style, id);
}

BOOL CDialogBar::Create(CWnd* parent, UINT idTemplate, UINT style, UINT id)
{
    CDialogTemplate t;
    if (!t.Load(idTemplate))
        return FALSE;
    const CRect size = t.DialogUnitsToPixels(0, 0, t.m_cx, t.m_cy);
    m_sizeDefault = CSize(size.Width(), size.Height());
    // Of the caller's window style only the visible bit is kept; the CBRS_ALL bits are added in
    // the call below.
    const DWORD windowStyle = (style & WS_VISIBLE) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!CreateBarWindow(nullptr, windowStyle | (style & CBRS_ALL), parent, id, CRect(0, 0, m_sizeDefault.cx, m_sizeDefault.cy)))
        return FALSE;
    if (!t.m_caption.IsEmpty())
        SetWindowText(t.m_caption);
    for (const KvDialogItem& item : t.m_items) {
        const CRect r = t.DialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
        const HWND c = ::CreateWindowEx(item.exStyle, item.className, item.text, item.style | WS_CHILD, r.left, r.top,
                                        r.Width(), r.Height(), m_hWnd,
                                        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), nullptr, nullptr);
        if (c == nullptr) {
            // One control that fails undoes the whole bar, so the caller is not left with a
            // half-filled one.
            DestroyWindow();
            return FALSE;
        }
    }
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    CSize s = m_sizeDefault;
    return stretch ? StretchedOverParent(s, horz) : s;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disable)
{
    // The controls follow update handlers of their ids through the frame.
    if (target != nullptr)
        UpdateDialogControls(target, disable);
}

void CDialogBar::OnPaint()
{
    CPaintDC dc(this);
    EraseBackground(&dc);
}
