#pragma once
// CResizableSheet: a property sheet the user can size. The tab strip and
// the pages stretch with it; the buttons keep their distance to the
// bottom-right corner; the sheet does not shrink below its first size.

#include <vector>

#include "platform/win/PropertySheet.h"

class CResizableSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CResizableSheet)
public:
    CResizableSheet();
    explicit CResizableSheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CResizableSheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CResizableSheet() override;

    BOOL OnInitDialog() override;

protected:
    // How a child follows the client size: the share (0 or 100) of the
    // width and height change its top-left and bottom-right corners take.
    struct Anchor {
        HWND hWnd;
        CRect rect;
        int tlx, tly, brx, bry;
    };
    std::vector<Anchor> m_anchors;
    CSize m_sizeInit{0, 0};
    CSize m_sizeMinTrack{0, 0};
    CRect m_pageRectInit;
    BOOL m_bLayoutReady = FALSE;

    void ArrangeLayout();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    DECLARE_MESSAGE_MAP()
};
