#pragma once
// "Create New Format File" (template 312): file name, folder, format name
// and paper of a new format file; the frame's New Format writes the file.

#include "platform/win/Dialog.h"

class CCreateFormatDialog : public CDialog {
public:
    explicit CCreateFormatDialog(CWnd* parent = nullptr);
    CString m_strFileName;    // at most 48 characters, set by the caller
    CString m_strLocation;    // the folder, set by the caller
    CString m_strFormatName;  // at most 40 characters
    int m_nPaper = 0;
    // The extension the new file takes (the overwrite question looks for it).
    CString m_strExtension = L"FTL";

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnRefer();
    DECLARE_MESSAGE_MAP()
};

// The name dialog of New Format: TRUE after OK with the four values.
BOOL KvAskFormatFile(CString& folder, CString& name, CString& formatName, int& paper);
