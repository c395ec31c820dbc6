#pragma once
// CEmptyDataAreaDialog ("Warning", template 600): shown while a drawing
// opens whose data area is nearly full. It offers to enlarge the area and
// lets the user switch the warning off for good.

#include "platform/win/Dialog.h"
#include "platform/win/StaticFilespec.h"

#define IDD_EMPTY_DATAAREA 600

class CEmptyDataAreaDialog : public CDialog {
public:
    explicit CEmptyDataAreaDialog(CWnd* pParent = nullptr);
    ~CEmptyDataAreaDialog() override;

    int m_bNotDisplay = 0;     // "Don't display this message from now on"
    int m_bOptimize = 1;       // "Optimize the Drawing File"
    CString m_strPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Writes ALERT/DISABLE_DATAAREA from the first check; Escape writes nothing.
    void OnOK() override;

    CStaticFilespec m_PathStatic;
};
