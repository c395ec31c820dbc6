#pragma once
// Small steps the format and print dialogs share on their controls.

#include "platform/core/String.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Wnd.h"
#include "platform/core/files/Path.h"
#include "platform/win/WinApi.h"

// Fills the combo with count strings numbered from first, one item each.
inline void KvFillComboWithStrings(CWnd* dialog, int id, UINT first, int count)
{
    auto* combo = static_cast<CComboBox*>(dialog->GetDlgItem(id));
    if (combo == nullptr)
        return;
    combo->ResetContent();
    for (int i = 0; i < count; ++i) {
        CString text;
        text.LoadString(first + static_cast<UINT>(i));
        combo->AddString(text);
    }
}

inline void KvEnableDlgItem(CWnd* dialog, int id, BOOL on)
{
    if (CWnd* item = dialog->GetDlgItem(id))
        item->EnableWindow(on);
}

// The file name of a path without its folder and extension.
inline CString KvFileBaseName(const CString& path)
{
    CString name = PathFindFileName(path.GetString());
    const int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Left(dot) : name;
}
