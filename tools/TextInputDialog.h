#pragma once
// CTextInputDialog: "Input String", a text and its properties (size, angle,
// position, ratios, line feeds, writing method, bold, slant, underline),
// typed on one line with "^" marks or in a field of several lines. For a new
// text the current text settings show and OK writes them back; for a text
// to edit (a copy its caller owns) OK writes the values into the copy. The
// one-line field is the main frame's character-input box, borrowed while
// the dialog is open.

#include "controls/AngleComboBox.h"
#include "controls/SizeComboBox.h"
#include "controls/TextOrgComboBox.h"
#include "platform/core/String.h"
#include "platform/win/Dialog.h"
#include "platform/win/WinStructs.h"
#include "tools/BorrowedInputBox.h"
#include "tools/StyleToggleButton.h"

class CComboBoxAc;
class CText;

class CTextInputDialog : public CDialog {
public:
    enum { IDD = 620 };
    enum {
        IDC_LF_METHOD = 1022,
        IDC_TEXT_SIZE = 1202,
        IDC_TEXT_ANGLE = 1203,
        IDC_TEXT_ORIGIN = 1204,
        IDC_SLANT = 1206,
        IDC_BOLD = 1207,
        IDC_UNDERLINE = 1208,
        IDC_WIDTH_RATIO = 1209,
        IDC_INTERVAL_RATIO = 1210,
        IDC_LF_INTERVAL = 1211,
        IDC_PROPORTIONAL = 1212,
        IDC_LF_LEFT = 1213,
        IDC_INTERVAL_LABEL = 1214,
        IDC_TEXT_PLACE = 2183,
        IDC_TEXT_HINT = 2184,
        IDC_MULTILINE = 2186,
        IDC_LINES_LABEL = 2187,
        IDC_LINES = 2188,
        IDC_MULTILINE_TEXT = 2189,
        IDC_LINES_SPIN = 2190,
        IDC_WRITING = 2216,
    };

    explicit CTextInputDialog(CWnd* pParent = nullptr);
    ~CTextInputDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // In: null for a new text, else the text to edit.
    CText* m_pEntity = nullptr;
    // In and out: 0 horizontal, 1 vertical writing.
    int m_nWriting = 0;
    // Out: the text as typed, line breaks written "^".
    CString m_strText;

    // The text entered last, for COMMENT/KEEP_LAST_ENTERED.
    static CString& LastEntered();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDestroy();
    afx_msg void OnMultiline();
    afx_msg void OnLinesChanged();
    afx_msg void OnStateChanged();
    afx_msg void OnBold();
    afx_msg void OnSlant();
    afx_msg void OnUnderline();
    DECLARE_MESSAGE_MAP()

private:
    void BorrowInputBox();
    void ReturnInputBox();
    void MeasureLayout();
    void UpdateControlStates();
    void ApplyMultiline();
    CString BoxText() const;
    void SetBoxText(const CString& text);

    int m_bMultiline = 0;
    UINT m_nLines = 1;
    double m_dWidthRatio = 1.0;
    double m_dIntervalRatio = 0.0;
    double m_dLfInterval = 0.0;
    int m_nLfMethod = 0;
    int m_bProportional = 0;
    int m_bLfLeft = 0;
    CString m_strMultiline;

    CSizeComboBox m_sizeCombo;
    CAngleComboBox m_angleCombo;
    CTextOrgComboBox m_originCombo;
    CStyleToggleButton m_btnBold;
    CStyleToggleButton m_btnSlant;
    CStyleToggleButton m_btnUnderline;
    CBorrowedInputBox m_box;

    // Measured once the controls stand: dialog size, the hint's place, the
    // text fields' width, the one-line height and what each line adds.
    bool m_bMeasured = false;
    // Set once the controls show the values: changes before that are the
    // dialog's own filling, not the user's.
    bool m_bReady = false;
    CSize m_dialogSize;
    CPoint m_hintAt;
    int m_nFieldWidth = 0;
    int m_nBaseHeight = 0;
    int m_nLineStep = 0;
};
