#pragma once
// CPreviewWnd: print preview of a view. Each page is drawn by the view's own
// OnPrepareDC and OnPrint on a device that answers as the job's printer, so
// the preview shows what printing gives, page for page. It stands in the
// main frame in place of its pane while open. A row of buttons
// steps the pages, zooms, prints and closes; the window deletes itself when
// it closes.

#include "platform/afx/PrintInfo.h"
#include "platform/gdi/DC.h"
#include "platform/win/Button.h"
#include "platform/win/Wnd.h"

#include <memory>

class CView;

class CPreviewWnd : public CWnd {
public:
    // Prepares the job as printing does (the application's printer, no
    // dialog), counts its pages and shows the first. Null when the job
    // could not be prepared.
    static CPreviewWnd* Open(CView* view);

    UINT GetPageCount() const { return m_pageCount; }
    // The job's number of the page shown.
    UINT GetCurrentPage() const { return m_page; }
    // 0 the whole page, 1 twice that, 2 four times.
    int GetZoom() const { return m_zoom; }
    BOOL ShowPage(UINT page);
    BOOL SetZoom(int zoom);
    // The device the pages are drawn on (at the size shown).
    CDC* GetPreviewDC() { return &m_previewDC; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CPreviewWnd() = default;
    CView* View() const;
    CRect PageArea() const;
    // Makes the preview device for the current zoom and window size and
    // draws the page on it.
    void RenderPage();
    void UpdateControls();
    void Scroll(int bar, UINT code, UINT pos);

    HWND m_viewWnd = nullptr;
    HWND m_hostFrame = nullptr;   // the frame whose pane the preview took
    HWND m_hiddenPane = nullptr;  // that pane, hidden meanwhile
    CView* m_view = nullptr;
    std::unique_ptr<CPrintInfo> m_info;
    CDC m_previewDC;
    double m_fitScale = 0.0;
    UINT m_firstPage = 1;
    UINT m_pageCount = 0;
    UINT m_page = 1;
    int m_zoom = 0;
    CPoint m_scroll;
    bool m_began = false;
    CButton m_buttons[6];
};
