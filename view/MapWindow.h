#pragma once
// The map window: a small child window of the main frame showing the whole
// active page, with the part the active view shows framed over it; a press
// or a drag with the left button centres the active view there. The frame
// keeps at most one, through CMapWindowLink.

#include "platform/win/Dialog.h"
#include "uitools/DoubleRect.h"

class CLentraxView;
class CPagePreview;

constexpr UINT IDD_MAP_WINDOW = 518;
constexpr UINT ID_TOOL_MAP_WINDOW = 33517;     // 0x82ED: opens or closes it
constexpr UINT ID_MAP_WINDOW_CLOSE = 33519;    // 0x82EF: "Close" of its context menu
constexpr UINT FM_ACTIVE_PAGE_CHANGED = 33520; // 0x82F0: (path, page number)
constexpr UINT ID_MAP_WINDOW_CLOSED = 33801;   // 0x8409: posted once it closed itself
constexpr int kMapMinTrack = 100;
constexpr int kMapMaxTrackX = 1024;
constexpr int kMapMaxTrackY = 1280;

class CSkyDialog : public CDialog {
public:
    explicit CSkyDialog(CWnd* pParent = nullptr);
    ~CSkyDialog() override;
    CSkyDialog(const CSkyDialog&) = delete;
    CSkyDialog& operator=(const CSkyDialog&) = delete;

    void SetDrawing(const CString& path, int page);
    void Refresh();
    BOOL OnInitDialog() override;

    CPagePreview* m_pPreview = nullptr;  // owned
    CString m_strPath;
    int m_nPage = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnVisibleArea(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// What the main frame does for its map window: the Map Window command,
// the context menu's Close, the closing notice, and the active page and
// visible area passed on.
class CMapWindowLink {
public:
    CMapWindowLink() = default;
    ~CMapWindowLink();
    CMapWindowLink(const CMapWindowLink&) = delete;
    CMapWindowLink& operator=(const CMapWindowLink&) = delete;

    // Closes an open map window; else opens one for the active view when
    // its document is a drawing, format, symbol or sign-symbol library.
    void ToggleMapWindow(CWnd* frame, CLentraxView* activeView);
    // The context menu's Close: the window goes with its object.
    void CloseMapWindow();
    // The window closed itself: its object goes.
    void OnMapWindowClosed();
    void OnActivePage(const CString& path, int page);
    void OnVisibleArea(const CDoubleRect* area);
    CSkyDialog* Window() const { return m_pMap; }

private:
    CSkyDialog* m_pMap = nullptr;  // owned
};
