#pragma once
// "Option Area Setting" (template 593): the values of one option area. It
// names an option number with its comments and state, or carries a
// condition over other options. The view's Property command and the option
// area tool copy the area's values in and take them back after OK.

#include "platform/core/String.h"
#include "platform/gdi/Font.h"
#include "platform/win/Dialog.h"

class CLentraxDoc;
class COption;
struct KvOptionFields;

// The syntax of a condition: names joined by '&' (AND) and '|' (OR), '!'
// (NOT) in front of a name or group, parentheses for grouping.
BOOL KvIsOptionExpressionValid(const wchar_t* expression);
// An option number holds only A-Z, a-z, 0-9, '-' and '_' (and at least one).
BOOL KvIsOptionNumberValid(const wchar_t* number);

class COptionDialog : public CDialog {
public:
    static constexpr UINT IDD = 593;
    explicit COptionDialog(CLentraxDoc* doc, CWnd* parent = nullptr);

    int m_nMode = 0;             // 0 option number, 1 condition
    CString m_strNumber;
    CString m_strMainComment;
    CString m_strSubComment;
    CString m_strCondition;
    int m_nWiring = 1;           // wiring partly in an OFF area: 0 remove, 1 print
    int m_nState = 1;            // 0 OFF, 1 ON
    int m_nCommentPos = 0;       // 0 upside, 1 downside, 2 right side, 3 left side
    int m_nNumberPos = 0;        // same codes
    int m_nCommentDisplay = 3;   // 0 none, 1 main only, 2 sub only, 3 both

    // Enables the controls of the chosen mode.
    void ApplyEnabling();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnModeNumber();
    afx_msg void OnModeCondition();
    void ShowMode(int mode);
    afx_msg void OnNumberKillFocus();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    CLentraxDoc* m_pDoc;
    CFont m_mainFont;
    CFont m_subFont;
};

// Runs the dialog over an option area's fields; TRUE after OK.
BOOL KvEditOptionArea(CLentraxDoc* doc, KvOptionFields& fields);
// Runs the dialog for a new option area (its own first values) and writes
// the results into area; TRUE after OK. A condition area takes only its
// expression, a numbered one its number, comments and state.
BOOL KvEditNewOptionArea(CLentraxDoc* doc, COption& area);
