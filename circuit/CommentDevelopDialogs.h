#pragma once
// The small dialogs of the Edit Comment window: automatic addresses for
// general relays (547), compound development (534), and the two dialogs
// of comment development: the confirmation with its line-break options
// (566) and the development settings (482).

#include "platform/core/String.h"
#include "platform/win/Dialog.h"

// front, "^" for line-feed mode 1, delimiter 1, centre, "^" for mode 2,
// delimiter 2, rear.
CString BuildAddressText(const CString& front, const CString& centre, const CString& rear, const CString& delimiter1,
                         const CString& delimiter2, int lineFeedMode);

class CEditCommentAutoAddressDialog : public CDialog {
public:
    enum : UINT {
        IDD = 547,
        IDC_FRONT = 1350,
        IDC_FRONT_MODE = 1351,
        IDC_CENTRE = 1352,
        IDC_CENTRE_MODE = 1353,
        IDC_REAR = 1354,
        IDC_REAR_MODE = 1355,
        IDC_LINE_FEED = 1356,
        IDC_PREVIEW = 1357,
        IDC_DELIMITER1 = 1505,
        IDC_DELIMITER2 = 1506
    };
    explicit CEditCommentAutoAddressDialog(CWnd* parent = nullptr);

    // Section ECAA of the application profile.
    void ReadSettings();
    void WriteSettings() const;

    CString m_strFront = L"X";
    CString m_strCentre = L"000";
    CString m_strRear;
    int m_nFrontMode = 0;
    int m_nCentreMode = 3;
    int m_nRearMode = 0;
    int m_nLineFeed = 0;
    CString m_strDelimiter1;
    CString m_strDelimiter2;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnTextChanged();
    DECLARE_MESSAGE_MAP()

private:
    void UpdatePreview();
};

class CEditCommentExpDialog : public CDialog {
public:
    enum : UINT {
        IDD = 534,
        IDC_COMMENTS = 1933,
        IDC_MAIN = 1004,
        IDC_MAIN_SUB = 1005,
        IDC_MARKS = 1935,
        IDC_FUNCTION_CODE = 1936,
        IDC_ADDRESS = 1937
    };
    explicit CEditCommentExpDialog(CWnd* parent = nullptr);

    // The development request of the choice: comment mode 0 main, 1 main
    // and sub, 2 none; mark mode 0 none, 1 function codes, 2 addresses.
    int CommentMode() const { return m_bComments ? m_nCommentKind : 2; }
    int MarkMode() const { return m_bMarks ? m_nMarkKind + 1 : 0; }

    BOOL m_bComments = TRUE;
    int m_nCommentKind = 0;
    BOOL m_bMarks = TRUE;
    int m_nMarkKind = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnCheck();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateEnabling();
};

// "Develop Comments": confirms a development and sets the line-break
// options (EDITCOMMENT TURN, TURNBYTES, WORDWRAP) just before it.
class CExpCommentWarnDialog : public CDialog {
public:
    enum : UINT {
        IDD = 566,
        IDC_TEXT_MAIN = 2170,
        IDC_TEXT_MAIN_SUB = 2171,
        IDC_TURN = 2172,
        IDC_TURN_BYTES = 2173,
        IDC_WORD_WRAP = 2174,
        IDC_HELP_BUTTON = 1388
    };
    explicit CExpCommentWarnDialog(CWnd* parent = nullptr);

    int m_nMode = 0;
    BOOL m_bTurn = TRUE;
    int m_nTurnBytes = 32;
    BOOL m_bWordWrap = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTurn();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()
};

// "Development Setting": the symbol numbers and line-break options of
// comment development, given in and taken back by the opener.
class CExpcomSymnbDlg : public CDialog {
public:
    enum : UINT {
        IDD = 482,
        IDC_SYMBOL_MAIN = 2165,
        IDC_SYMBOL_MAIN_SUB = 2166,
        IDC_TURN = 2167,
        IDC_TURN_BYTES = 2168,
        IDC_COIL_IN_GC = 2169,
        IDC_WORD_WRAP = 2175,
        IDC_HELP_BUTTON = 1388
    };
    explicit CExpcomSymnbDlg(CWnd* parent = nullptr);

    int m_nSymbolMain = 11;
    int m_nSymbolMainSub = 12;
    BOOL m_bTurn = TRUE;
    int m_nTurnBytes = 32;
    BOOL m_bWordWrap = TRUE;
    BOOL m_bCoilInGc = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTurn();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()
};
