#pragma once
// A cell matrix inside a shown top-level window, for the matrix tests, and
// a matrix that lets the tests see its scroll state and hold keys.

#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"
#include "uitools/MtxWnd.h"
#include "uitools/PageEdit.h"
#include "uitools/ScrollData.h"

#include <memory>
#include <string>

class CTestMtx : public CMtxWnd {
public:
    CTestMtx(int rows, int cols) : CMtxWnd(rows, cols, 0) {}
    CScrollData& Scroll() { return *m_pScroll; }
    const CRect& Active() const { return m_rcActive; }
    void SetResizing(bool on) { m_bResizing = on ? 1 : 0; }
    void SetCurrent(int row, int col)
    {
        m_nRowEx = m_nCurRow;
        m_nColEx = m_nCurCol;
        m_nCurRow = row;
        m_nCurCol = col;
        MarkActiveCell(true, true);
    }
    CFont* BoldFont() const { return m_pBoldFont; }
};

struct MtxHost {
    CWnd parent;
    std::unique_ptr<CTestMtx> mtx;

    // A matrix of rows x cols filling a client area of width x height.
    MtxHost(int rows, int cols, int width = 600, int height = 400, CTestMtx* custom = nullptr)
        : mtx(custom != nullptr ? custom : new CTestMtx(rows, cols))
    {
        parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"host", WS_POPUP, 0, 0, width + 40, height + 40,
                        nullptr, nullptr);
        parent.ShowWindow(SW_SHOW);
        mtx->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &parent, 1125);
        Settle();
    }
    ~MtxHost()
    {
        if (mtx->m_hWnd != nullptr)
            mtx->DestroyWindow();
        mtx.reset();
        parent.DestroyWindow();
    }
    CTestMtx& m() { return *mtx; }
    CPageEdit& edit() { return *mtx->GetEdit(); }
    static void Settle()
    {
        for (int i = 0; i < 4; ++i)
            CScriptedUser::Pump();
    }
    // A key pressed and released on the matrix, through the message pump's
    // PreTranslateMessage as the keyboard's would be.
    void Key(UINT vk) { KvUserKey(mtx->m_hWnd, vk); }
    // Shift and Ctrl held (MK_SHIFT, MK_CONTROL) as GetKeyState reads them.
    static void HoldKeys(UINT mk)
    {
        KvUserSetKeyDown(VK_SHIFT, (mk & MK_SHIFT) != 0);
        KvUserSetKeyDown(VK_CONTROL, (mk & MK_CONTROL) != 0);
    }
    // A point inside cell (row, col) as it is shown now.
    CPoint CellPoint(int row, int col)
    {
        int x = col == 0 ? 0 : mtx->GetCellWidth(0);
        for (int c = mtx->GetHScrollPos() + 1; c < col; ++c)
            x += mtx->GetCellWidth(c);
        const int y = row == 0 ? 0 : mtx->GetCellHeight() * (row - mtx->GetVScrollPos());
        return CPoint(x + mtx->GetCellWidth(col) / 2, y + mtx->GetCellHeight() / 2);
    }
    std::wstring Text(int row, int col)
    {
        const wchar_t* t = mtx->GetCellTextPtr(row, col);
        return t != nullptr ? std::wstring(t) : std::wstring(L"<null>");
    }
    std::wstring EditText()
    {
        CString s;
        edit().GetWindowText(s);
        return std::wstring(s.GetString());
    }
    bool Editing() { return edit().IsWindowVisible() != FALSE; }
};
