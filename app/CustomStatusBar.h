#pragma once
// CCustomStatusBar: the main window's status bar. Besides its message pane
// it carries the value input strip and the two text combos in which the
// text tools offer the comment dictionary's texts and the user's earlier
// ones; those typed texts survive in other.txt and othersub.txt.

#include "commands/InputBase.h"
#include "app/TextHistory.h"
#include "controls/ComboBoxAc.h"
#include "controls/TextInputStatusBar.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CCustomStatusBar : public CTextInputStatusBar {
    DECLARE_DYNAMIC(CCustomStatusBar)
public:
    CCustomStatusBar();
    ~CCustomStatusBar() override;

    void FillTextHistory();
    void ClearTextHistory();
    void StartInputTimers();
    // The main program leaves the strip and the main-text combo where they
    // were made (PlaceChildren places nothing); the batch program's bar
    // places them.

    static CString MainHistoryPath();
    static CString SubHistoryPath();
    // The comment dictionary's texts; FALSE while no dictionary is loaded.
    using DictionarySource = std::function<BOOL(std::vector<KvDictionaryText>&)>;
    static void SetDictionarySource(DictionarySource source);
    static BOOL ReadDictionary(std::vector<KvDictionaryText>& texts);
    // The dictionary entry of a main text; null when it is none.
    void* FindMainTextEntry(const CString& text) const;

    CInputBase m_wndInput;
    CComboBoxAc m_wndSubText;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNothing();
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateTextCombo(CComboBoxAc& combo, int right);
    void InstallFocusHooks();
    void SaveTextHistory();

    std::map<std::wstring, void*> m_mainTextEntries;
    BOOL m_bHooksInstalled = FALSE;
};
