#include "platform/afx/MRCMDIFrameWndSizeDock.h"

IMPLEMENT_DYNCREATE(CMRCMDIFrameWndSizeDock, CMDIFrameWnd)

CMRCMDIFrameWndSizeDock::CMRCMDIFrameWndSizeDock() = default;
CMRCMDIFrameWndSizeDock::~CMRCMDIFrameWndSizeDock() = default;

// The sizable bars keep their sizes in their own entries (SaveBarExtra).
void CMRCMDIFrameWndSizeDock::LoadSizeBarState(LPCTSTR profile) { LoadBarState(profile); }

void CMRCMDIFrameWndSizeDock::SaveSizeBarState(LPCTSTR profile) { SaveBarState(profile); }
