#pragma once
// CInputBaseNameDialog ("Input Basic Drawing Number", template 570): the
// basic drawing number for copied pages that have none. An empty number is
// accepted only after the user confirms it.

#include "platform/win/Dialog.h"

#define IDD_INPUT_BASE_NAME 570

class CInputBaseNameDialog : public CDialog {
public:
    explicit CInputBaseNameDialog(CWnd* pParent = nullptr);
    ~CInputBaseNameDialog() override;

    static constexpr int kMaxLength = 40;
    CString m_strBaseName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
