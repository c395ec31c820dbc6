#pragma once
// CResizingDialog: the base of the program's resizable dialogs. A size grip
// sits in the bottom-right corner, the window never gets smaller than it
// was at initialisation, and each registered control is fixed, stretched or
// moved with the window by its own rule.

#include "platform/gdi/Bitmap.h"
#include "platform/win/Dialog.h"
#include "platform/win/Static.h"

#include <vector>

class CResizingDialog : public CDialog {
public:
    // Modes of one direction: the control keeps its place, its far edge
    // follows the window, or both edges follow the window.
    enum { kFixed = 0, kStretch = 1, kMove = 2 };
    static constexpr int kGripId = 17733;

    struct ControlInfo {
        int nID = 0;
        int nHorz = kFixed;
        int nVert = kFixed;
        CRect rect;  // in the dialog's client coordinates
        bool bExcludeErase = false;
    };

    explicit CResizingDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
    ~CResizingDialog() override;

    BOOL OnInitDialog() override;
    void SetControlInfo(int nID, int nHorz, int nVert, BOOL bExcludeErase);
    void HideSizeGrip();

    const std::vector<ControlInfo>& GetControlInfos() const { return m_controls; }
    CSize GetMinSize() const { return m_sizeMin; }
    CStatic& GetSizeGrip() { return m_grip; }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    std::vector<ControlInfo> m_controls;
    CRect m_rectLast;  // window rectangle at the last layout
    CSize m_sizeMin;
    CBitmap m_bmpGrip;
    CStatic m_grip;
    BOOL m_bInitialized = FALSE;
};
