#pragma once
// CInputTextDialog: "Character Input", the text of a comment leader, a
// balloon or a balloon comment, on several lines if need be; for comment
// leaders also the side the text is written to.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "platform/win/Dialog.h"
#include "uitools/CustomEdit.h"

class CInputTextDialog : public CDialog {
public:
    enum { IDD = 162 };
    enum { IDC_TEXT = 1014, IDC_DIRECTION = 1978, IDC_DIRECTION_LABEL = 2225 };

    explicit CInputTextDialog(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CString m_strText;
    int m_nDirection = -1;  // 0 left, 1 right
    CString m_strFontName;
    BYTE m_nCharSet = 0;
    BYTE m_bShowDirection = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CCustomEdit m_edit;
};
