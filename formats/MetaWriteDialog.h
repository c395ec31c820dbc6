#pragma once
// "Create Meta File" (template 378): the file a page is exported to as an
// enhanced metafile, in black or in colour, with or without the page's
// format. Its file chooser opens by itself when the dialog comes up.

#include "platform/win/Dialog.h"

struct KvMetafileChoice;

class CMetaWriteDialog : public CDialog {
public:
    explicit CMetaWriteDialog(CWnd* parent = nullptr);
    CString m_strPath;
    int m_bAllBlack = 1;
    int m_bAttachFormat = 1;
    int m_bSelectionOnly = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnChooseFile();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()
};

// The view's Create Meta File asks here: TRUE after Create, with the choice.
BOOL KvAskMetafile(BOOL selectionOnly, KvMetafileChoice& choice);
