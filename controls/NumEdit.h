#pragma once
// CNumEdit: a field of the numeric-input strip. It filters what may be
// typed by its mode and, while a command asks for values, routes keys to
// the active view, the input strip and the main window's shortcut table.
//
// The view and the running command belong to subsystems above this one;
// the main program tells the field how to reach them through the hooks.

#include "platform/win/Edit.h"

class CNumEdit : public CEdit {
public:
    enum Mode { kExpression = 0, kFraction = 1, kCount = 2, kChoice = 3 };
    static constexpr int kChoices = 4;

    struct Hooks {
        CWnd* (*activeView)() = nullptr;        // the drawing's active view, or null
        bool (*arrowsToView)() = nullptr;       // the select command or a type-1 interrupt runs
        void (*passValue)(LPCTSTR) = nullptr;   // hands a stepped value to the running command
    };
    static void SetHooks(const Hooks& hooks);
    static const Hooks& GetHooks();

    CNumEdit();
    ~CNumEdit() override;

    void SetInputMode(int nMode);
    int GetInputMode() const { return m_nMode; }
    void SetSpin(BOOL bSpin) { m_bSpin = bSpin; }
    void SetSpinRange(int nMin, int nMax)
    {
        m_nSpinMin = nMin;
        m_nSpinMax = nMax;
    }
    // The choice shared by every field and the input strip.
    static int GetChoiceIndex();
    static void SetChoiceIndex(int nIndex);
    const CString& GetChoiceText(int nIndex) const { return m_choices[nIndex]; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool AcceptChar(wchar_t ch) const;
    bool OwnKeyDown(UINT key);
    bool OwnSysKeyDown(UINT key);
    bool Suppressed() const;
    int Value() const;
    void SendToParent(UINT command);

    int m_nMode = kExpression;
    BOOL m_bSpin = FALSE;
    int m_nSpinMin = 0;
    int m_nSpinMax = 255;
    CString m_choices[kChoices];
};
