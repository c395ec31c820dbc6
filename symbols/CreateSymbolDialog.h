#pragma once
// "Create New Symbol File" (template 314): file name and folder of a new
// symbol or sign-symbol library; the frame's commands create the file.

#include "platform/win/Dialog.h"

class CCreateSymbolDialog : public CDialog {
public:
    explicit CCreateSymbolDialog(CWnd* parent = nullptr);
    CString m_strFileName;  // at most 48 characters, without folder and extension
    CString m_strLocation;  // the folder
    int m_bSignSymbol = 0;  // a sign-symbol library ("SSW"), else "STL"

    CString Extension() const { return m_bSignSymbol ? L"SSW" : L"STL"; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnRefer();
    DECLARE_MESSAGE_MAP()
};

// The name dialog of the new-library commands: TRUE after OK with the
// folder and the name.
BOOL KvAskSymbolFile(BOOL sign, CString& folder, CString& name);
