#pragma once
// The main frame's answers to the text commands about the status bar's text
// input combo: show or hide it, whether it is shown, the string to place
// (the combo's text, or the running numbering's next text) and the typed
// texts kept in its list. Every program's frame hands these messages here
// with its own combo, so the text commands find the same frame everywhere.

#include "platform/core/Types.h"

class CComboBoxAc;

// Answers FM_CHAR_INPUT_BOX, FM_CHAR_INPUT_BOX_SHOWN, FM_GET_INPUT_TEXT and
// FM_ADD_TEXT_HISTORY into result; FALSE for any other message. combo may be
// null (a frame without one): nothing shows, the typed text is empty.
BOOL KvAnswerTextInputMessage(CComboBoxAc* combo, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// The answer to the message being handled now: a frame maps the four
// messages to one handler that calls this with its combo.
LRESULT KvAnswerCurrentTextInput(CComboBoxAc& combo, WPARAM wParam, LPARAM lParam);
