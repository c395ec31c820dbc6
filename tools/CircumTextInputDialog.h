#pragma once
// CCircumTextInputDialog: the string, size, bold and slant, start angle and
// central angle of a text along an arc, for a new one (the current text
// settings change on OK) or an existing one (a copy its caller owns). The
// string is typed in the main frame's character-input box, which the dialog
// borrows while it is open and gives back when it closes.

#include "controls/SizeComboBox.h"
#include "platform/core/String.h"
#include "platform/win/Dialog.h"
#include "platform/win/WinStructs.h"
#include "tools/BorrowedInputBox.h"
#include "tools/StyleToggleButton.h"

class CCircumStr;
class CComboBoxAc;

class CCircumTextInputDialog : public CDialog {
public:
    enum { IDD = 679 };
    enum {
        IDC_TEXT_SIZE = 1202,
        IDC_SLANT = 1206,
        IDC_BOLD = 1207,
        IDC_TEXT_PLACE = 2183,
        IDC_START_ANGLE = 2346,
        IDC_CENTRAL_ANGLE = 2348,
    };

    explicit CCircumTextInputDialog(CWnd* pParent = nullptr);
    ~CCircumTextInputDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // In: null for a new text, else the text to edit.
    CCircumStr* m_pEntity = nullptr;
    // Degrees, in and out.
    double m_dStartAngle = 0.0;
    double m_dCentralAngle = 360.0;
    // Out: the string as typed ("^" marks kept).
    CString m_strText;

    // The string last entered in the dialog, for COMMENT/KEEP_LAST_ENTERED.
    static CString& LastEntered();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDestroy();
    afx_msg void OnBold();
    afx_msg void OnSlant();
    DECLARE_MESSAGE_MAP()

private:
    void BorrowInputBox();
    void ReturnInputBox();
    CString TypedText() const;

    CSizeComboBox m_sizeCombo;
    CStyleToggleButton m_btnBold;
    CStyleToggleButton m_btnSlant;
    CBorrowedInputBox m_box;
};
