#pragma once
// CSearchDialog ("Search Character", template 441): a string searched in the
// chosen kinds of texts of every page of the active drawing; the hits are
// listed (page, attribute code, text) and shown in a view on Jump or a
// double-click. Modeless; the frame owns it and deletes it on command 33387.

#include "files/DrawingScans.h"
#include "platform/win/Dialog.h"
#include "platform/win/ImageList.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

#include <memory>
#include <vector>

#define IDD_SEARCH_CHARACTER 441

// The code string of the checked kinds (general character, coil comment,
// other comments, general device, coil, contact, wire number, PLC address),
// and of "All Characters".
CString KvSearchCodes(const int kinds[8]);
CString KvAllCharacterCodes();
// The option word: 0x01 plain texts, 0x02 case, 0x04 whole, 0x08 head.
UINT KvSearchOptions(int target, int generalCharacter, int matchCase, int whole, int head);
// The row image of a hit on a page of the kind.
int KvSearchPageKindImage(int pageKind);

class CSearchDialog : public CDialog {
public:
    static constexpr int IDC_RESULTS = 1349;
    static constexpr int IDC_TEXT = 1600;
    static constexpr int IDC_TARGET_ALL = 1179;
    static constexpr int IDC_TARGET_LIMIT = 1031;
    static constexpr int IDC_GENERAL = 1014;
    static constexpr int IDC_COIL_COMMENT = 1589;
    static constexpr int IDC_OTHER_COMMENT = 1590;
    static constexpr int IDC_DEVICE = 1068;
    static constexpr int IDC_COIL = 1592;
    static constexpr int IDC_CONTACT = 1593;
    static constexpr int IDC_WIRE_NUMBER = 1595;
    static constexpr int IDC_ADDRESS = 1594;
    static constexpr int IDC_MATCH_CASE = 1596;
    static constexpr int IDC_WHOLE = 1597;
    static constexpr int IDC_HEAD = 1598;
    static constexpr int IDC_JUMP = 1601;
    static constexpr int IDC_HELP_BUTTON = 1388;
    static constexpr int kSearchLimit = 32;

    CSearchDialog();
    ~CSearchDialog() override;

    // 1 when the keyboard focus is on the dialog or one of its controls.
    int IsFocusWithin() const;
    // Shows the hit of the row (message 33386 to the frame).
    void JumpTo(int row);
    // The hits of the last search, in row order.
    const std::vector<std::unique_ptr<CTextSearch>>& Results() const { return m_Results; }

    CListCtrlEx m_List;
    CString m_strText;
    int m_nTarget = 0;
    int m_bKinds[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    int m_bCase = 0, m_bWhole = 0, m_bHead = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnTargetClicked();
    afx_msg void OnJump();
    afx_msg void OnHelpButton();
    afx_msg void OnListClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnListDoubleClick(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void EnableKinds();
    void FreeResults();
    void ReleaseMark();
    void SaveSettings();

    CImageList m_Images;
    std::vector<std::unique_ptr<CTextSearch>> m_Results;
};
