#pragma once
// The program's answers to the commands: the drawing view's side
// (CViewCommandHost) and the frame's numeric-input bar, a CInputBase
// (CInputBarCommandHost).
// Header only: the application alone includes it.

#include "app/MainFrame.h"
#include "devices/AutoCountupDialog.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "view/InputBarCommandHost.h"

class CAppCommandHost : public CInputBarCommandHost {
public:
    int RunAutoCountupDialog(CView* view) override
    {
        CAutoCountupDialog dialog(view);
        return static_cast<int>(dialog.DoModal());
    }
    // The connect-line bar's shape boxes go back to the shapes the
    // selection command remembered.
    void RestoreBarComboSelections() override
    {
        if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            frame->RestoreBarComboSelections();
    }
};
