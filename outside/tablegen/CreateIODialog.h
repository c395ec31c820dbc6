#pragma once
// "I/O Allocation Table" (template IDD_TABLEGEN_CREATE): which addresses
// to list and where the pages go.

#include "platform/win/Dialog.h"

class CCreateIODialog : public CDialog {
public:
    explicit CCreateIODialog(CWnd* parent = nullptr);

    int m_nTable = 0;  // 0 inputs and outputs, 1 inputs, 2 outputs
    int m_nMode = 1;   // 0 replace the present page, 1 after it, 2 at the end

    BOOL OnInitDialog() override;
    void OnOK() override;
};
