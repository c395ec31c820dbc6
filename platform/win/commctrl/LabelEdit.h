#pragma once
// The start and end of an in-place label edit, shared by the list and the
// tree. A control's side is a traits class Ctl with:
//   State, Item, DispInfo, kKind, kNone, kBegin, kEnd (notification codes);
//   StateOf(WndData*), Live(State*, Item), Text(State*, Item);
//   Describe(State*, Item, item record, bool begin): the notification's item;
//   EditorBox(WndData*, State*, Item): makes the item visible, gives the
//   editor's rectangle; SetText(State*, Item, text); Update(WndData*).
// State has edit (the editor), editItem and ending.

#include "platform/win/commctrl/CommonImpl.h"
#include "platform/win/WinApi.h"

#include <string>

namespace kvwin {

template <class Ctl>
void EndLabelEdit(HWND owner, bool cancel);

// Sends the begin notification (a nonzero answer refuses the edit) and opens
// the editor over the item's text. Each call out may end the control or the
// item, so both are looked up again after it.
template <class Ctl>
HWND BeginLabelEdit(WndData* d, typename Ctl::Item it)
{
    const HWND h = d->handle;
    typename Ctl::State* s = Ctl::StateOf(d);
    if (!Ctl::Live(s, it))
        return nullptr;
    if (s->edit != nullptr)
        EndLabelEdit<Ctl>(h, false);
    if ((d = Data(h)) == nullptr || !Ctl::Live(s = Ctl::StateOf(d), it))
        return nullptr;
    typename Ctl::DispInfo nm{};
    std::wstring text = Ctl::Text(s, it);
    Ctl::Describe(s, it, nm.item, true);
    nm.item.pszText = text.data();
    nm.item.cchTextMax = static_cast<int>(text.size()) + 1;
    if (SendNotify(d, &nm.hdr, Ctl::kBegin) != 0 || (d = Data(h)) == nullptr || !Ctl::Live(s = Ctl::StateOf(d), it))
        return nullptr;
    // The box is the toolkit's rectangle, complete where the view procedures instantiate this.
    const auto r = Ctl::EditorBox(d, s, it);
    HWND e = CreateLabelEditor(h, Ctl::Text(s, it), r.left(), r.top(), r.width(), r.height());
    if (e == nullptr || (d = Data(h)) == nullptr)
        return nullptr;
    s = Ctl::StateOf(d);
    s->edit = e;
    s->editItem = it;
    StartLabelEditor(e, &EndLabelEdit<Ctl>);
    return e;
}

// Sends the end notification; the new text is kept only when the parent
// answers TRUE. A cancelled edit sends a null text.
template <class Ctl>
void EndLabelEdit(HWND owner, bool cancel)
{
    WndData* d = Data(owner);
    if (d == nullptr || d->cls->kind != Ctl::kKind)
        return;
    typename Ctl::State* s = Ctl::StateOf(d);
    if (s->edit == nullptr || s->ending)
        return;
    s->ending = true;
    const HWND e = s->edit;
    const typename Ctl::Item it = s->editItem;
    std::wstring text = KvGetWindowText(e).GetString();
    typename Ctl::DispInfo nm{};
    Ctl::Describe(s, it, nm.item, false);
    nm.item.pszText = cancel ? nullptr : text.data();
    nm.item.cchTextMax = static_cast<int>(text.size()) + 1;
    const LRESULT keep = SendNotify(d, &nm.hdr, Ctl::kEnd);
    if ((d = Data(owner)) == nullptr)
        return;
    s = Ctl::StateOf(d);
    if (!cancel && keep != 0 && Ctl::Live(s, it))
        Ctl::SetText(s, it, nm.item.pszText != nullptr ? std::wstring(nm.item.pszText) : text);
    s->edit = nullptr;
    s->editItem = Ctl::kNone;
    s->ending = false;
    CloseLabelEditor(owner, e);
    Ctl::Update(d);
}

}  // namespace kvwin
