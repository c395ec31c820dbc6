#pragma once
// "External / Relay Terminal" (template IDD_SHEETKIT_TERMINAL): which list
// to make and where its pages go.

#include "platform/win/Dialog.h"

class CTerminalDialog : public CDialog {
public:
    explicit CTerminalDialog(CWnd* parent = nullptr);

    int m_nKind = 0;   // 0 external terminals, 1 relay terminals
    int m_nMode = 0;   // 0 replace the present page, 1 after it, 2 at the end

    BOOL OnInitDialog() override;
    void OnOK() override;
};
