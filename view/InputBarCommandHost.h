/*
 * Passes the commands' calls for the numeric-input bar on to a CInputBase. The bar arrives as a
 * plain CWnd and goes through AsInputBar; when that finds no usable bar, the setting calls do
 * nothing and the reading calls give 0 or an empty text, so a command need not check for a bar
 * itself.
 */
#pragma once
// CInputBarCommandHost: the view's side of the commands with the
// numeric-input bar answered by a CInputBase, the status bar's strip of
// either program. Header only: a program's host includes it.

#include "commands/InputBase.h"
#include "view/ViewCommandHost.h"

#include <cwchar>

class CInputBarCommandHost : public CViewCommandHost {
public:
    void ShowInput(CWnd* bar, int show) override
    {
        if (CInputBase* b = AsInputBar(bar))
            b->ShowInput(show);
    }
    void ResetFields(CWnd* bar, int n) override
    {
        if (CInputBase* b = AsInputBar(bar))
            b->ResetFields(n);
    }
    void SetInputMode(CWnd* bar, int mode) override
    {
        if (CInputBase* b = AsInputBar(bar))
            b->SetInputMode(mode);
    }
    void SetField(CWnd* bar, int n, const wchar_t* label, int kind, int maxLength, int bounded, double minimum,
                  double maximum) override
    {
        // A null label becomes an empty string here, as a null text does in SetFieldText.
        if (CInputBase* b = AsInputBar(bar))
            b->SetField(n, CString(label != nullptr ? label : L""), kind, maxLength, bounded, minimum, maximum);
    }
    void SetFieldText(CWnd* bar, int n, const wchar_t* text) override
    {
        if (CInputBase* b = AsInputBar(bar))
            b->SetFieldText(n, CString(text != nullptr ? text : L""));
    }
    void LayoutFields(CWnd* bar) override
    {
        if (CInputBase* b = AsInputBar(bar))
            b->LayoutFields();
    }
    void SetFieldStepping(CWnd* bar, int n, int minimum, int maximum) override
    {
        if (CInputBase* b = AsInputBar(bar)) {
            // The range is in place before stepping is turned on.
            b->SetFieldStepRange(n, minimum, maximum);
            b->SetFieldStepping(n, TRUE);
        }
    }
    double GetFieldValue(CWnd* bar, int n) override
    {
        // An empty field and a text without a number both give 0, which the caller cannot tell
        // from a typed 0.
        const CString text = GetFieldText(bar, n);
        return text.IsEmpty() ? 0.0 : std::wcstod(text.GetString(), nullptr);
    }
    double GetConfirmedScale(CWnd* bar) override
    {
        CInputBase* b = AsInputBar(bar);
        // Takes the bar's stored first value, not the text now in the field as GetFieldValue does.
        return b != nullptr ? b->m_dValues[0] : 0.0;
    }
    CString GetFieldText(CWnd* bar, int n) override
    {
        CInputBase* b = AsInputBar(bar);
        return b != nullptr ? b->GetFieldText(n) : CString();
    }

private:
    static CInputBase* AsInputBar(CWnd* bar)
    {
        // The cast gives null for a null bar as well as for another kind of window; the handle
        // test then rules out a bar whose window does not exist.
        auto* b = dynamic_cast<CInputBase*>(bar);
        return b != nullptr && b->GetSafeHwnd() != nullptr ? b : nullptr;
    }
};
