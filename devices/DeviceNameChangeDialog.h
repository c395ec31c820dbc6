#pragma once
// CDeviceNameChangeDialog ("Batch Alteration for Device Name", template
// 576): the external device name that the view's command writes into the
// *KP and *KN texts of the selected symbols.

#include "platform/core/String.h"
#include "platform/win/Dialog.h"

class CDeviceNameChangeDialog : public CDialog {
public:
    enum { IDD = 576, IDC_NAME = 1068 };
    explicit CDeviceNameChangeDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
