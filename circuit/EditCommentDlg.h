#pragma once
// CEditCommentDlg ("Edit Comment", template 386): the modal window of the
// drawing's PLC comment tables, one tab page each for general relays,
// special relays and functions, with the menu bar (476) whose commands act
// on the page of the selected tab and hand developments to the drawing.

#include "circuit/EditCommentCoilDlg.h"
#include "platform/win/Menu.h"
#include "platform/win/TabCtrl.h"

#include <array>
#include <memory>

class CLentraxDoc;

// The tab control: Enter never reaches the window, and a size change is
// told to the parent (command 33370) so the pages follow.
class CEditCommentBaseTab : public CTabCtrl {
public:
    enum : UINT { ID_TAB_RESIZED = 33370 };

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

class CEditCommentDlg : public CResizingDialog {
public:
    enum : UINT { IDD = 386, IDC_TAB = 1425, IDR_MENU = 476 };
    enum : UINT {
        ID_READ_DRAWING_ADDRESSES = 33545,
        ID_READ_DRAWING_ALL = 33467,
        ID_CLOSE = 33414,
        ID_UNDO = 57643,
        ID_REDO = 57644,
        ID_CUT = 57635,
        ID_COPY = 57634,
        ID_PASTE = 57637,
        ID_DELETE = 32918,
        ID_ALLOCATE_ADDRESSES = 33557,
        ID_SUBS_FROM_DICTIONARY = 33506,
        ID_SWAP_COMMENTS = 33509,
        ID_SWAP_ADDRESS_FUNCTION = 33508,
        ID_ADD_TO_DICTIONARY = 33511,
        ID_DEVELOP_MAIN = 33470,
        ID_DEVELOP_MAIN_SUB = 33471,
        ID_DEVELOP_SETTING = 33472,
        ID_DEVELOP_FUNCTION_CODES = 33541,
        ID_DEVELOP_ADDRESSES = 33542,
        ID_COMPOUND_DEVELOP = 33543,
        ID_HELP_TOPIC = 33473
    };
    // The main frame's development request (0x82BE): WPARAM tables +
    // 65536 x comment mode, LPARAM mark mode.
    enum : UINT { kMsgExpandComments = 0x82BE };
    enum : int { kTablesGeneral = 0, kTablesGeneralAndFunctions = 2 };

    explicit CEditCommentDlg(CLentraxDoc& doc, CWnd* parent = nullptr);
    ~CEditCommentDlg() override;

    // The page of the selected tab; null when none is selected.
    CEditCommentCoilDlg* GetCurrentPage() const;
    CEditCommentCoilDlg* Page(CommentTableKind kind) const { return m_pages[static_cast<size_t>(kind)].get(); }
    void SelectTab(int index);
    CMenu& MenuBar() { return m_menu; }

    // Sends the development request to the main frame under the wait cursor.
    void SendDevelopment(int tables, int commentMode, int markMode);
    // FALSE (the repeats listed) when the general-relay table holds a
    // device code + function code pair twice.
    BOOL CheckDevelopmentPairs();

    // Where development requests go; null: the main frame.
    CWnd* m_pDevelopTarget = nullptr;

    int m_nSymbolMain = 11;
    int m_nSymbolMainSub = 12;
    BOOL m_bTurn = TRUE;
    int m_nTurnBytes = 32;
    BOOL m_bWordWrap = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // On idle the "Read from drawing" sub-menu follows its handlers too.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    afx_msg void OnDestroy();
    afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTabResized();
    afx_msg void OnReadDrawingAddresses();
    afx_msg void OnReadDrawingAll();
    afx_msg void OnRelayFile(UINT id);
    afx_msg void OnClose();
    afx_msg void OnUndo();
    afx_msg void OnRedo();
    afx_msg void OnGridCommand(UINT id);
    afx_msg void OnDeleteLine();
    afx_msg void OnAllocateAddresses();
    afx_msg void OnSubsFromDictionary();
    afx_msg void OnSwapComments();
    afx_msg void OnSwapAddressFunction();
    afx_msg void OnAddToDictionary();
    afx_msg void OnDevelopMain();
    afx_msg void OnDevelopMainSub();
    afx_msg void OnDevelopSetting();
    afx_msg void OnDevelopFunctionCodes();
    afx_msg void OnDevelopAddresses();
    afx_msg void OnCompoundDevelop();
    afx_msg void OnHelpTopic();
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGeneralOrFunction(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGeneral(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSpecial(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRedo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSelection(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateWholeRows(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAllocate(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CommentTableKind SelectedKind(bool& any) const;
    BOOL AskReadFromDrawing(UINT question);
    void DevelopComments(int mode);

    CLentraxDoc& m_doc;
    CEditCommentBaseTab m_tab;
    std::array<std::unique_ptr<CEditCommentCoilDlg>, 3> m_pages;
    CMenu m_menu;
    CSize m_tabClient;
    CSize m_pageSize;
};

// The document's Edit Comment command (33294): the window for the drawing,
// then the drawing's comment data read again from what the pages wrote.
void KvRunEditComment(CLentraxDoc& doc, CWnd* parent);
