#pragma once
// The working part of a tool bar, shared by CToolBarCtrl and the class
// library's CToolBar: the buttons, their layout (rows, wrapping, controls
// sitting in separator slots), hit testing, the TB_ messages, presses and
// hot tracking, and the default painting with its custom-draw stages.

#include <vector>

#include "platform/core/Rect.h"
#include "platform/core/String.h"
#include "platform/win/ToolBarDefs.h"

class CDC;
class CWnd;

class KvToolBarCore {
public:
    struct Button {
        TBBUTTON data;
        CRect rect;  // client coordinates, from the last layout
    };

    KvToolBarCore() = default;
    ~KvToolBarCore();
    KvToolBarCore(const KvToolBarCore&) = delete;
    KvToolBarCore& operator=(const KvToolBarCore&) = delete;

    std::vector<Button> m_buttons;
    std::vector<CString> m_strings;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    HIMAGELIST m_hImages = nullptr;
    bool m_bOwnsImages = false;
    // Space kept free around the buttons (the bar's borders and gripper).
    CRect m_margins{0, 0, 0, 0};
    // 0: no automatic wrapping; otherwise the width rows wrap at.
    int m_nWrapWidth = 0;
    // Docked left or right: one item per row.
    bool m_bVertical = false;
    int m_nHot = -1;
    int m_nPressed = -1;
    int m_nRows = 1;
    DWORD m_dwExStyle = 0;

    // Places every button; moves a control whose id a separator slot holds
    // onto that slot, so embedded controls follow a wrap.
    void Layout(HWND hWnd);
    CSize Extent() const;
    // Index of the button under pt; a separator slot or empty space gives a
    // negative number (-1 for empty space).
    int HitTest(POINT pt) const;
    int CommandToIndex(UINT id) const;
    void SetImageList(HIMAGELIST list, bool owns);
    // Registers a window class of that name (default procedure, double
    // clicks) unless one exists.
    static void EnsureClass(LPCWSTR name);

    // Handles a message of the bar window; false leaves it to the caller.
    bool Message(CWnd* self, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Default drawing: face, buttons, images and texts, with NM_CUSTOMDRAW
    // stages to the window that receives the bar's notifications.
    void Paint(CWnd* self, CDC* dc, const CRect& update);

private:
    HWND NotifyTarget(CWnd* self) const;
    LRESULT CustomDraw(CWnd* self, CDC* dc, DWORD stage, const CRect& rc, DWORD_PTR item, UINT state) const;
    void InvalidateButton(CWnd* self, int index) const;
    bool InsertButton(int index, const TBBUTTON& b);
};
