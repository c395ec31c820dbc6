#pragma once
// CSymAttEditDialog ("Symbol Attribute Input", template 221): the values of
// a placed symbol's attribute texts, typed one attribute at a time into the
// main window's text-input combo boxes, which the dialog borrows while it
// runs. Values filled automatically (count-ups, I/O card, design change,
// attribute groups switched off) are filled first and not asked; when
// nothing is left to ask the dialog ends with IDOK before it shows. Cancel
// puts back every value the symbol had when the dialog opened.

#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/StringList.h"
#include "platform/win/Dialog.h"
#include "platform/win/WinStructs.h"
#include "uitools/StringEx.h"

class CComboBoxAc;
class CPageInfo;
class CSymAttText;
class CSymbol;

class CSymAttEditDialog : public CDialog {
public:
    enum { IDD = 221 };
    enum {
        IDC_VALUE = 1014,
        IDC_REMARK = 1022,
        IDC_PREVIOUS = 1023,
        IDC_NEXT = 1024,
        IDC_COMBO_PLACE = 1150,
        IDC_CTRL_ENTER_HINT = 2241,
        IDC_ENTER_HINT = 2242,
    };
    // The borrowed combo boxes, in the order they are kept.
    enum ComboKind { MainComment, SubComment, TextInput, Specification, ComboCount };

    explicit CSymAttEditDialog(CWnd* parent = nullptr);
    ~CSymAttEditDialog() override;

    // Inputs.
    CSymbol* m_pSymbol = nullptr;
    CWnd* m_pView = nullptr;              // takes the draw requests (message 32813)
    CObList* m_pDefinition = nullptr;     // the symbol's definition entities, may be null
    int m_nPage = 0;
    CPageInfo* m_pPageInfo = nullptr;
    BOOL m_bInformation = FALSE;
    BOOL m_bDeviceCodeOnly = FALSE;
    int m_nStartIndex = -1;               // -1: none given
    CComboBoxAc* m_pCombo[ComboCount] = {};

    // The main and sub comment entered last (program-wide).
    static CString& LastMainComment();
    static CString& LastSubComment();
    // The comment dictionary's sub text for a main text (empty when none);
    // the program installs it. Without one no sub comment is registered.
    using SubCommentLookup = CString (*)(const CString& mainText);
    static void SetSubCommentLookup(SubCommentLookup lookup);
    static SubCommentLookup GetSubCommentLookup();
    // The sub comment the dictionary gave for the main comment entered last.
    const CString& RegisteredSubComment() const { return m_strRegisteredSub; }

    // Which attributes are skipped (the n-th asked one is the n-th not skipped).
    BOOL IsSkipped(const CSymAttText& att) const;
    const CStringList& SkipList() const { return m_skipList; }
    // The k-th user-code prefix of the definition; empty when none.
    CString UserCodePrefix(int k) const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPrevious();
    afx_msg void OnNext();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnComplete();
    afx_msg void OnIgnoredEscape() {}
    DECLARE_MESSAGE_MAP()

private:
    CSymAttText* AskedAt(int n) const;
    int ListPosition(const CSymAttText* att) const;
    CSymAttText* AttAt(int listPosition) const;
    void BuildSkipList();
    void Show(int n);
    void Commit();
    void UpdateNavigation();
    void Draw(CSymAttText* att, int highlight, int mode);
    void SendDraw(int mode);
    CWnd* ShownInput() const;
    void ShowInput(int kind, const CString& face, BYTE charSet, BOOL keepSelection);
    void BorrowCombos();
    void ReturnCombos();
    bool HasUserCodes() const { return m_nFirstUserCode >= 0; }

    CObList m_backup;                 // CSymAttText*, owned
    CStringList m_skipList;
    int m_nAsked = 0;
    int m_nIndex = 0;
    int m_nAttType = 0;
    int m_bSpec = FALSE;
    int m_nFirstUserCode = -1;
    CStringEx m_strValue;
    CString m_strRegisteredSub;
    int m_nBlink = 0;
    int m_nShown = -1;                // the combo kind shown, -1 the own edit
    BOOL m_bSingle = FALSE;
    WINDOWPLACEMENT m_comboPlace[ComboCount] = {};
    CWnd* m_comboParent[ComboCount] = {};
    bool m_borrowed = false;
    bool m_bOpened = false;           // shown, not closed before showing
};
