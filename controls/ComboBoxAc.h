#pragma once
// CComboBoxAc: the text-input combo box with auto-completion and command
// keys. The status bar creates two (main text and sub text) and publishes
// them here; text dialogs and the grids borrow them and give them back.

#include "platform/core/String.h"
#include "platform/gdi/Font.h"
#include "platform/win/ComboBox.h"

#include <functional>
#include <memory>

class CComboBoxAc : public CComboBox {
    DECLARE_DYNAMIC(CComboBoxAc)
public:
    // Commands this combo delivers to its parent.
    enum : UINT {
        kCmdInputChanged = 32966,
        kCmdEscape = 32985,
        kCmdCtrlDown = 32870,
        kCmdCtrlUp = 32871,
        kCmdEnter = 32821,
        kCmdCtrlEnter = 33689,
        kCmdCellEditEnded = 1342,
    };
    enum : UINT_PTR { kFocusTimer = 10 };

    // What the combo asks of the main frame; unset answers "no".
    struct Hooks {
        std::function<bool()> focusInFrameControl;
        std::function<bool()> focusInProjectTree;
    };
    static void SetHooks(const Hooks& hooks);
    static const Hooks& GetHooks();

    // The status bar's two combos, null until it publishes them.
    static void PublishStatusCombos(CComboBoxAc* pMain, CComboBoxAc* pSub);
    static CComboBoxAc* GetStatusMainCombo();
    static CComboBoxAc* GetStatusSubCombo();

    CComboBoxAc();
    ~CComboBoxAc() override;

    void SetControlFont(LPCTSTR face, BYTE charSet);
    BOOL SetClearSelectionOnFocus(BOOL flag);
    void StartFocusTimer();
    void BeginCellEdit(int nRow, int nCol, LPCTSTR text);
    void EndCellEdit(UINT key);
    // First item equal to the text with case, among those equal without it.
    int FindStringExactCase(LPCTSTR text) const;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Hosts set and clear these directly.
    std::unique_ptr<CFont> m_pFont;
    int m_nDialogHosted = 0;
    int m_nCellEdit = 0;
    int m_nCellRow = 0;
    int m_nCellCol = 0;
    int m_nEndKey = 0;
    CString m_strCellText;
    int m_nAcPerKey = 1;
    int m_nAutoComplete = 1;
    int m_nClearSelOnFocus = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnEditUpdate();
    afx_msg void OnSelChange();
    afx_msg void OnNothing() {}
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void SendToParent(UINT id);
    void PostToParent(UINT id);
    void ApplyFocusRule();
};
