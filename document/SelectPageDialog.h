#pragma once
// CSelectPageDialog ("Select Page", template 498): the pages of a drawing
// file with a preview; Decide returns the selected pages as a range text
// such as "1-3,5,7-8" for the print dialogs.

#include "document/PageDialogLink.h"
#include "document/PageList.h"
#include "platform/core/ObList.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"

#include <memory>

#define IDD_SELECT_PAGE 498

class CSelectPageDialog : public CDialog {
public:
    static constexpr int IDC_PAGE_LIST = 1427;
    static constexpr int IDC_PREVIEW_FRAME = 1064;

    CSelectPageDialog(const CString& path, CWnd* pParent = nullptr);
    ~CSelectPageDialog() override;

    CPageList& GetPageList() { return m_PageList; }
    // Empty when nothing was chosen.
    CString m_strResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnDestroy();
    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void PreviewRow(int row);
    void DeleteEntries();

    CPageList m_PageList;
    std::unique_ptr<IPagePreview> m_pPreview;
    CObList m_PageEntries;   // CRefManager, owned
    CString m_strPath;
};
