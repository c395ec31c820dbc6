#pragma once
// The items of the settings dialogs' combo boxes, kept one per line in a
// string of the string table, and the data exchange steps those dialogs
// share.

#include "platform/core/String.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

// The counting methods, line-break positions, device-name methods and sort directions.
constexpr UINT IDS_COUNT_METHOD_ITEMS = 28132;
constexpr UINT IDS_LINE_BREAK_ITEMS = 28133;
constexpr UINT IDS_DEVICE_METHOD_ITEMS = 28134;
constexpr UINT IDS_SORT_DIRECTION_ITEMS = 28135;
constexpr UINT IDS_INPUT_RIGHT_VALUE = 24727;

// Fills combo box id of the dialog with the first count lines of the string.
inline void FillComboFromLines(CWnd* dialog, int id, UINT itemsId, int count)
{
    CWnd* combo = dialog->GetDlgItem(id);
    CString items;
    if (combo == nullptr || !items.LoadString(itemsId))
        return;
    combo->SendMessage(CB_RESETCONTENT);
    int start = 0;
    for (int n = 0; n < count && start <= items.GetLength(); ++n) {
        int end = items.Find(L'\n', start);
        if (end < 0)
            end = items.GetLength();
        const CString item = items.Mid(start, end - start);
        combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(item)));
        start = end + 1;
    }
}

// A text with its length limit.
inline void ExchangeLimitedText(CDataExchange* pDX, int id, CString& value, int limit)
{
    DDX_Text(pDX, id, value);
    DDV_MaxChars(pDX, value, limit);
}

// A check box kept as a flag (any nonzero value shows checked).
inline void ExchangeFlag(CDataExchange* pDX, int id, BOOL& value)
{
    int v = value ? 1 : 0;
    DDX_Check(pDX, id, v);
    value = v != 0;
}
