#pragma once
// CNumberingDialog ("Numbering Setting", template 475): the running number
// that the text commands give every text while numbering is on: three
// parts (front, center, rear), each fixed or counting, two delimiters and
// a line break. It can close straight into Horizontal Writing or Alter
// Character String (the chosen action), and loads and stores named sets.

#include "platform/core/String.h"
#include "platform/win/ButtonST.h"
#include "platform/win/Dialog.h"

class CNumberingSet;

class CNumberingDialog : public CDialog {
public:
    enum { IDD = 475 };
    enum {
        IDC_ENABLE = 1756, IDC_HEAD = 1742, IDC_MID = 1743, IDC_TAIL = 1744, IDC_HEAD_METHOD = 1745,
        IDC_MID_METHOD = 1746, IDC_TAIL_METHOD = 1747, IDC_LF = 1748, IDC_SEP1 = 1753, IDC_SEP2 = 1755,
        IDC_SKIP = 1739, IDC_PREVIEW = 1064, IDC_SORT = 2099, IDC_COUNTDOWN = 2280, IDC_KETA = 2294,
        IDC_LOAD = 1214, IDC_SAVE = 1215, IDC_HRZ_WRITE = 2469, IDC_ALTER_CHAR = 2470, IDC_HELP_BUTTON = 1388,
    };
    enum Action { NoAction = 0, HorizontalWriting = 1, AlterCharacterString = 2 };

    explicit CNumberingDialog(CWnd* parent = nullptr);

    BOOL m_bEnable = FALSE;
    CString m_strHead, m_strMid, m_strTail, m_strSep1, m_strSep2, m_strSkip, m_strPreview;
    int m_nHeadMethod = 0, m_nMidMethod = 3, m_nTailMethod = 0, m_nLf = 0, m_nSort = 0;
    BOOL m_bCountdown = FALSE, m_bKeta = FALSE;
    int m_nAction = NoAction;

    // The control id of the first part that does not fit its method; 0 when all do.
    int FirstInvalidPart() const;
    void ToSet(CNumberingSet& set) const;
    void FromSet(const CNumberingSet& set);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnEnable();
    afx_msg void OnPartChanged();
    afx_msg void OnLoad();
    afx_msg void OnSave();
    afx_msg void OnHrzWrite();
    afx_msg void OnAlterChar();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateStates();
    CButtonST m_load, m_save;
    bool m_bInit = false;
};

