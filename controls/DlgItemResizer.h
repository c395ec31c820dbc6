#pragma once
// CDlgItemResizer: re-lays a page's controls by anchor flags whenever the
// page is resized. Each control keeps its distances to the anchored edges
// as they were at the reference size, the client size of the page when the
// first control was registered.

#include "platform/win/Wnd.h"

#include <memory>
#include <vector>

class CDlgItemResizer {
public:
    enum : UINT { kLeft = 0x01, kRight = 0x02, kTop = 0x04, kBottom = 0x08 };

    struct ItemInfo {
        UINT flags = 0;
        HWND hWnd = nullptr;
        CRect rect;  // in the parent's client coordinates at registration
    };

    CDlgItemResizer();
    virtual ~CDlgItemResizer();
    CDlgItemResizer(const CDlgItemResizer&) = delete;
    CDlgItemResizer& operator=(const CDlgItemResizer&) = delete;

    void Add(CWnd* pCtrl, UINT flags);
    void Resize(CWnd* pDlg);

    int GetCount() const { return static_cast<int>(m_items.size()); }
    CSize GetReferenceSize() const { return m_sizeRef; }

private:
    std::vector<std::unique_ptr<ItemInfo>> m_items;
    CSize m_sizeRef{0, 0};
};
