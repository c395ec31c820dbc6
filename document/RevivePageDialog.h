#pragma once
// CRevivePageDialog ("Restore deleted page", template 636): lists the pages
// first..last of a file (the caller's copy of a drawing with the deleted
// pages it found appended), previews the chosen one and returns the page
// numbers the user wants back.

#include "document/PageDialogLink.h"
#include "platform/core/WordArray.h"
#include "platform/win/Dialog.h"
#include "platform/win/ImageList.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

#include <memory>

#define IDD_REVIVE_PAGE 636

class CRevivePageDialog : public CDialog {
public:
    static constexpr int IDC_PAGE_LIST = 1427;
    static constexpr int IDC_PREVIEW_FRAME = 1064;
    static constexpr int IDC_HELP_BUTTON = 1388;
    static constexpr UINT kPreviewCommand = 33522;
    static constexpr UINT kKindBitmap = 130;

    explicit CRevivePageDialog(CWnd* pParent = nullptr);
    ~CRevivePageDialog() override;

    // The picture of a page kind in bitmap 130.
    static int GetKindIcon(int kind);

    CListCtrlEx m_List;
    CString m_strPath;
    int m_nFirstPage = 0;
    int m_nLastPage = 0;
    // The page numbers (in the file) of the rows chosen, in row order.
    CWordArray m_Result;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnPreviewCommand();
    afx_msg void OnHelpButton();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillRows();
    void PreviewRow(int row);
    int FirstSelectedRow() const;

    CImageList m_ImageList;
    std::unique_ptr<IPagePreview> m_pPreview;
};
