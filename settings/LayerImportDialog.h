#pragma once
// CLayerImportDialog ("Import Layer Setting"): which fields of the chosen
// layer file to read. The older layout has no line styles.

#include "platform/win/Dialog.h"

class CLayerImportDialog : public CDialog {
public:
    // kind: 1 layer table file, 2 older layer file.
    CLayerImportDialog(int kind, const wchar_t* path, CWnd* parent = nullptr);

    CString m_strFile;
    CString m_strNote;
    BOOL m_bReadNames = TRUE;
    BOOL m_bReadColors = TRUE;
    BOOL m_bReadWidths = TRUE;
    BOOL m_bReadStyles = TRUE;
    int m_nKind = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
