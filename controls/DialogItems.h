#pragma once
// Small steps dialogs take on their controls by number; a control the
// template lacks is passed over, as the dialogs always did one by one.

#include <initializer_list>

#include "platform/core/String.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Wnd.h"

// Empties the combo and adds count strings of the string table numbered from first.
void KvFillComboFromStrings(CComboBox& combo, UINT first, int count);
void KvFillComboWithStrings(CWnd* dialog, int id, UINT first, int count);

void KvEnableDlgItem(CWnd* dialog, int id, BOOL on);
void KvEnableDlgItems(CWnd* dialog, std::initializer_list<int> ids, BOOL on);
void KvShowDlgItem(CWnd* dialog, int id, int show);
void KvShowDlgItems(CWnd* dialog, std::initializer_list<int> ids, int show);

// Figures and codes are typed without the input method.
void KvNoInputMethod(CWnd* dialog, int id);
void KvNoInputMethod(CWnd* dialog, std::initializer_list<int> ids);
// The window and its children: a combo keeps its edit field inside.
void KvNoInputMethod(CWnd& window);
