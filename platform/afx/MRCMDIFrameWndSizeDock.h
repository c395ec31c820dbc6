#pragma once
// CMRCMDIFrameWndSizeDock: an MDI main frame whose bar state includes the
// sizes of its sizable bars. The state lies in the profile as
// "<name>-Summary" (Bars: the number of entries) and "<name>-Bar<n>"
// (BarID and the rest; a floating dock bar, BarID 59423, lists its bars
// under Bars and Bar#<k>).

#include "platform/afx/MDIFrameWnd.h"

class CMRCMDIFrameWndSizeDock : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMRCMDIFrameWndSizeDock)
public:
    CMRCMDIFrameWndSizeDock();
    ~CMRCMDIFrameWndSizeDock() override;

    void LoadSizeBarState(LPCTSTR lpszProfileName);
    void SaveSizeBarState(LPCTSTR lpszProfileName);
};
