#pragma once
// CTableImportDialog (template 735): the question before a CSV file
// replaces the table, with the choice to read its first line as item
// names. Its caption is the application's name.

#include "platform/win/Dialog.h"

class CTableImportDialog : public CDialog {
public:
    enum { IDD = 735 };
    enum { IDC_MESSAGE = 1445, IDC_FIRST_LINE_NAMES = 2451 };

    explicit CTableImportDialog(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;

    CString m_strMessage;
    int m_bFirstLineItemNames = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
