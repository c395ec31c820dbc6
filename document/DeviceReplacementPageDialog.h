#pragma once
// CDeviceReplacementPageDialog ("Rearrange by Device Code", template 493):
// the rearrange dialog with an automatic order: pages grouped by device
// code, inside a group ordered along up to eight chosen page kinds. The
// kinds and where pages without a code go can be saved to and loaded from
// a DSS file.

#include "document/DeviceSortSetting.h"
#include "document/PageComboBox.h"
#include "document/ReplacementPageDialog.h"
#include "platform/win/ButtonST.h"

#define IDD_DEVICE_REPLACEMENT_PAGE 493

class CDeviceReplacementPageDialog : public CReplacementPageDialog {
public:
    static constexpr int IDC_LOAD = 1214;
    static constexpr int IDC_SAVE = 1215;
    static constexpr int IDC_FIRST_SLOT = 1791;
    static constexpr int IDC_NULL_OPTION = 1800;
    static constexpr int IDC_SORT = 1799;
    static constexpr UINT IDS_FIRST_NULL_OPTION = 28020;   // "Move null pages to the head", "... end"

    CDeviceReplacementPageDialog(const CString& path, CWnd* pParent = nullptr);
    ~CDeviceReplacementPageDialog() override;

    CDeviceSortSetting m_Setting;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void PrepareControls() override;

    afx_msg void OnSort();
    afx_msg void OnLoad();
    afx_msg void OnSave();
    afx_msg LRESULT OnSlotSelected(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CButtonST m_btnLoad;
    CButtonST m_btnSave;
    CPageComboBox m_Slots[CDeviceSortSetting::kSlots];
};
