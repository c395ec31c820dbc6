#pragma once
// CReplacementPageDialog ("Rearrange Pages", template 492): the pages of a
// closed drawing file in a list whose rows the user drags or sorts into a
// new order; Decide hands the order to the main window, which rewrites the
// file's page table (FM_APPLYPAGEORDER). Each row's item data is its old
// page number; column 0 shows its new position.

#include "document/PageDialogLink.h"
#include "document/PageList.h"
#include "platform/core/ObList.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"

#include <memory>
#include <vector>

#define IDD_REPLACEMENT_PAGE 492

class CReplacementPageDialog : public CDialog {
public:
    static constexpr int IDC_PAGE_LIST = 1427;
    static constexpr int IDC_PREVIEW_FRAME = 1064;
    static constexpr int IDC_FILE_TEXT = 1790;
    static constexpr int IDC_INITIALIZE = 1789;
    static constexpr int IDC_HELP_BUTTON = 1388;
    static constexpr UINT kPreviewCommand = 33522;

    CReplacementPageDialog(const CString& path, CWnd* pParent = nullptr);
    ~CReplacementPageDialog() override;

    // For each old page (index page - 1) its new 0-based position, from the
    // old page numbers of the rows in row order. Empty unless the rows are
    // exactly the pages 1..n.
    static std::vector<WORD> BuildNewPositions(const std::vector<DWORD_PTR>& rowPages);

    CPageList& GetPageList() { return m_PageList; }
    CString m_strFileText;

protected:
    CReplacementPageDialog(UINT templateId, int listMode, DWORD helpContext, const CString& path, CWnd* pParent);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Before the list is filled (the device dialog prepares its own controls).
    virtual void PrepareControls() {}

    void UpdateButtons();
    void ShowPreviewOfSelection();

    afx_msg void OnDestroy();
    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnPreviewCommand();
    afx_msg void OnListChanged();
    afx_msg void OnInitialize();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

protected:
    CPageList m_PageList;
    CString m_strPath;
    CObList m_PageEntries;     // CRefManager, owned
    std::unique_ptr<IPagePreview> m_pPreview;
    int m_nListMode;
    DWORD m_dwHelpContext;

private:
    void DeleteEntries();
};
