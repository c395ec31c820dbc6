#pragma once
// CPageInfoDispSetDialog ("Display Setting of Page Information", template
// 496): the two page texts the project tree shows beside each page. Both
// combos offer 0 "Skip", 1 "Page name", 2..6 "Comment 1".."Comment 5",
// 7 "Sheet name".

#include "platform/win/Dialog.h"

#define IDD_PAGE_INFO_DISP_SET 496

class CPageInfoDispSetDialog : public CDialog {
public:
    explicit CPageInfoDispSetDialog(CWnd* pParent = nullptr);
    ~CPageInfoDispSetDialog() override;

    static constexpr int IDC_FIRST_INFO = 1801;
    static constexpr int IDC_SECOND_INFO = 1802;
    static constexpr int kItemCount = 8;
    static constexpr UINT IDS_FIRST_ITEM = 28010;   // the eight items in order

    int m_nFirst = -1;
    int m_nSecond = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
