#pragma once
// The measuring dialog (683): the frame creates it hidden only to read the
// dialog font for the screen scale; its Help button opens help context 98330.

#include "platform/win/Dialog.h"

class CTestHelpIdDialog : public CDialog {
public:
    enum : UINT { IDD = 683, IDC_HELP_BUTTON = 1388, kHelpContext = 98330 };

    explicit CTestHelpIdDialog(CWnd* parent = nullptr);

protected:
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()
};
