#pragma once
// CColTypeCombo: the column-type choice laid over a cell of the dictionary
// import list; it tells its parent of a choice and of losing the focus.

#include "platform/win/ComboBox.h"

class CColTypeCombo : public CComboBox {
    DECLARE_DYNAMIC(CColTypeCombo)
public:
    enum : UINT { kCommand = 1374 };

protected:
    afx_msg BOOL OnSelChange();
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()
};
