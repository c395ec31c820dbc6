/*
 * Applies one small step to dialog controls found by number. The forms for a single control wrap
 * its number in a list and call the list forms, which pass their step to EachItem.
 */
#include "controls/DialogItems.h"

#include "platform/win/WinApi.h"

void KvFillComboFromStrings(CComboBox& combo, UINT first, int count)
{
    combo.ResetContent();
    for (int i = 0; i < count; ++i) {
        CString text;
        // With first 500 and count 3 this loads 500, 501 and 502. The text is new in each round,
        // so a string that fails to load adds an empty entry instead of repeating the one before.
        text.LoadString(first + static_cast<UINT>(i));
        combo.AddString(text);
    }
}

void KvFillComboWithStrings(CWnd* dialog, int id, UINT first, int count)
{
    // The cast is unchecked: the number must belong to a combo box.
    if (auto* combo = static_cast<CComboBox*>(dialog->GetDlgItem(id)))
        KvFillComboFromStrings(*combo, first, count);
}

namespace {

// The step on each control of the numbers the dialog has.
template <typename Step>
void EachItem(CWnd* dialog, std::initializer_list<int> ids, Step&& step)
{
    for (int id : ids)
        if (CWnd* item = dialog->GetDlgItem(id))
            step(*item);
}

}  // namespace

void KvEnableDlgItem(CWnd* dialog, int id, BOOL on) { KvEnableDlgItems(dialog, {id}, on); }

void KvEnableDlgItems(CWnd* dialog, std::initializer_list<int> ids, BOOL on)
{
    EachItem(dialog, ids, [on](CWnd& item) { item.EnableWindow(on); });
}

void KvShowDlgItem(CWnd* dialog, int id, int show) { KvShowDlgItems(dialog, {id}, show); }

void KvShowDlgItems(CWnd* dialog, std::initializer_list<int> ids, int show)
{
    EachItem(dialog, ids, [show](CWnd& item) { item.ShowWindow(show); });
}

// The braces pick the list overload; a bare id would call this function again.
void KvNoInputMethod(CWnd* dialog, int id) { KvNoInputMethod(dialog, {id}); }

void KvNoInputMethod(CWnd* dialog, std::initializer_list<int> ids)
{
    EachItem(dialog, ids, [](CWnd& item) { ImmAssociateContext(item.GetSafeHwnd(), nullptr); });
}

void KvNoInputMethod(CWnd& window)
{
    ImmAssociateContext(window.GetSafeHwnd(), nullptr);
    // Walks the direct children only, not their own children.
    for (CWnd* child = window.GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow())
        ImmAssociateContext(child->GetSafeHwnd(), nullptr);
}
