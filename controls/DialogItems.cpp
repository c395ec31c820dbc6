#include "controls/DialogItems.h"

#include "platform/win/WinApi.h"

void KvFillComboFromStrings(CComboBox& combo, UINT first, int count)
{
    combo.ResetContent();
    for (int i = 0; i < count; ++i) {
        CString text;
        text.LoadString(first + static_cast<UINT>(i));
        combo.AddString(text);
    }
}

void KvFillComboWithStrings(CWnd* dialog, int id, UINT first, int count)
{
    if (auto* combo = static_cast<CComboBox*>(dialog->GetDlgItem(id)))
        KvFillComboFromStrings(*combo, first, count);
}

void KvEnableDlgItem(CWnd* dialog, int id, BOOL on)
{
    if (CWnd* item = dialog->GetDlgItem(id))
        item->EnableWindow(on);
}

void KvEnableDlgItems(CWnd* dialog, std::initializer_list<int> ids, BOOL on)
{
    for (int id : ids)
        KvEnableDlgItem(dialog, id, on);
}

void KvShowDlgItem(CWnd* dialog, int id, int show)
{
    if (CWnd* item = dialog->GetDlgItem(id))
        item->ShowWindow(show);
}

void KvShowDlgItems(CWnd* dialog, std::initializer_list<int> ids, int show)
{
    for (int id : ids)
        KvShowDlgItem(dialog, id, show);
}

void KvNoInputMethod(CWnd* dialog, int id)
{
    if (CWnd* item = dialog->GetDlgItem(id))
        ImmAssociateContext(item->GetSafeHwnd(), nullptr);
}

void KvNoInputMethod(CWnd* dialog, std::initializer_list<int> ids)
{
    for (int id : ids)
        KvNoInputMethod(dialog, id);
}

void KvNoInputMethod(CWnd& window)
{
    ImmAssociateContext(window.GetSafeHwnd(), nullptr);
    for (CWnd* child = window.GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow())
        ImmAssociateContext(child->GetSafeHwnd(), nullptr);
}
