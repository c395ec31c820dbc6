#pragma once
// CGridComb: the drop-down list the second grid opens over cells with a
// fixed choice: Number/Alphabet, No/Yes, or the nine text origins.

#include "platform/core/String.h"
#include "platform/win/ComboBox.h"

class CGridComb : public CComboBox {
public:
    explicit CGridComb(BOOL bTextOrigin);
    ~CGridComb() override;

    // Fills the list for the column and the cell's text and shows it.
    void Open(int nCol, const CString& text);
    // Writes the chosen entry into the cell, as an undoable change.
    void Commit();

    int m_nRow = 0;
    int m_nCol = 0;
    CRect m_rcCell;
    BOOL m_bActive = FALSE;
    BOOL m_bTextOrigin;
    CString m_strNumber;
    CString m_strAlphabet;
    CString m_strNo;
    CString m_strYes;
    CString m_strOrigins[9];

protected:
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()
};
