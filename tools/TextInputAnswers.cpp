/*
 * Answers a frame's text input messages from its combo, the settings and the running numbering.
 * KvAnswerTextInputMessage switches on the message and fills result; KvAnswerCurrentTextInput
 * takes the message number from MFC's current message, so it has to be called while that message
 * is being handled. The combo is tested for a live window before it is used, so a null or
 * destroyed one counts as hidden and empty.
 */
#include "tools/TextInputAnswers.h"

#include "commands/CommandMessages.h"
#include "common/NumberingText.h"
#include "controls/ComboBoxAc.h"
#include "outside/entcore/Entity.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

#include <algorithm>

namespace {

bool LiveCombo(const CComboBoxAc* combo)
{
    return combo != nullptr && ::IsWindow(combo->GetSafeHwnd());
}

// The numbering's parts as they have counted so far, joined with the
// line-feed position of the settings; that is the text placed next.
CString NextNumberingText()
{
    // The joined text is also kept in currentText; the count is not advanced here.
    TextNumbering& numbering = TheTextNumbering();
    const NumberingDefinition& p = numbering.parts;
    numbering.currentText = JoinTextParts(p.head, p.middle, p.tail, p.separator1, p.separator2,
                                          TheProgramSettings().numbering.lfpos);
    return numbering.currentText;
}

LRESULT CopyInputText(CComboBoxAc* combo, wchar_t* buffer, LPARAM capacity)
{
    if (buffer == nullptr)
        return 0;
    CString text;
    // A running numbering wins over whatever stands in the combo.
    if (TheProgramSettings().numbering.countup != 0)
        text = NextNumberingText();
    else if (LiveCombo(combo))
        combo->GetWindowText(text);
    // Cut to the capacity with room for the terminator; no room, no write.
    if (capacity <= 0)
        return 1;
    // Room for 4 characters takes "ABC" of "ABCDE" and the terminator. The inner min brings a wide
    // LPARAM into int range before the cast.
    const int n = std::min(text.GetLength(), static_cast<int>(std::min<LPARAM>(capacity - 1, 0x7fffffff)));
    std::copy_n(text.GetString(), n, buffer);
    buffer[n] = L'\0';
    return 1;
}

// The list's item of exactly this text, case included; -1 when none.
int FindExactItem(CComboBoxAc& combo, const CString& text)
{
    // CB_FINDSTRINGEXACT ignores case, so the items are compared one by one.
    const int count = combo.GetCount();
    for (int i = 0; i < count; ++i) {
        CString item;
        combo.GetLBText(i, item);
        if (item == text)
            return i;
    }
    return -1;
}

void AddToHistory(CComboBoxAc* combo, const wchar_t* typed)
{
    if (typed == nullptr || *typed == L'\0' || TheProgramSettings().text.history == 0 || !LiveCombo(combo))
        return;
    const CString text(typed);
    if (FindExactItem(*combo, text) < 0)
        combo->AddString(text);
}

} // namespace

BOOL KvAnswerTextInputMessage(CComboBoxAc* combo, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case FM_CHAR_INPUT_BOX:
        if (LiveCombo(combo)) {
            // Read before ShowWindow, so the answer is the former state. The style bit tells the
            // combo's own state, while IsWindowVisible below is false under a hidden parent too.
            result = (combo->GetStyle() & WS_VISIBLE) != 0 ? 1 : 0;
            // Typed in the face the text will be placed in.
            combo->SetControlFont(CEntity::GetCurrentTextFontName(), CEntity::GetCurrentTextCharSet());
            combo->ShowWindow(wParam != 0 ? SW_SHOW : SW_HIDE);
        }
        return TRUE;
    case FM_CHAR_INPUT_BOX_SHOWN:
        result = LiveCombo(combo) && combo->IsWindowVisible() ? 1 : 0;
        return TRUE;
    case FM_GET_INPUT_TEXT:
        result = CopyInputText(combo, reinterpret_cast<wchar_t*>(wParam), lParam);
        return TRUE;
    case FM_ADD_TEXT_HISTORY:
        AddToHistory(combo, reinterpret_cast<const wchar_t*>(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT KvAnswerCurrentTextInput(CComboBoxAc& combo, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (const MSG* msg = CWnd::GetCurrentMessage())
        KvAnswerTextInputMessage(&combo, msg->message, wParam, lParam, result);
    return result;
}
