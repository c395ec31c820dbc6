#pragma once
// CClipSaveDialog ("Save As Clip File", template 336): confirms or changes
// the name of the clip file File > Save As Clip File writes.

#include "platform/win/Dialog.h"

#define IDD_CLIP_SAVE 336

class CClipSaveDialog : public CDialog {
public:
    explicit CClipSaveDialog(CWnd* pParent = nullptr);
    ~CClipSaveDialog() override;

    CString m_strClipPath;   // set by the caller, read after IDOK
    CString m_strFolder;     // where the browse dialog starts
    int m_bFirstPaint = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnBrowse();
    afx_msg void OnHelp();
    afx_msg void OnPaint();
    // Posted by the first paint: tells the user when the active drawing is
    // of the newest file version.
    afx_msg void OnCheckNewestFormat();
    DECLARE_MESSAGE_MAP()
};
