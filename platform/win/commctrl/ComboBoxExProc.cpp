// The extended combo box: a combo box whose items also carry pictures of
// an image list (COMBOBOXEXITEM). The list itself is the built-in combo
// box, so its messages and notifications stay those of a combo box.
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "platform/win/commctrl/CommonImpl.h"
#include "platform/win/ImageList.h"

#include <algorithm>

namespace kvwin {

namespace {

// What the built-in combo box has no place for; an item's text and lParam stay in the box itself.
// An index of -1 means none was set.
struct ExItem {
    int image = -1;
    int selImage = -1;
    int overlay = -1;
    int indent = 0;
};

// Entry i of items belongs to row i of the combo box, so inserting, deleting and resetting must
// change both. The image list is held by handle and not freed here.
struct ComboExState : ControlState {
    std::vector<ExItem> items;
    HIMAGELIST images = nullptr;
};

ComboExState* St(WndData* d)
{
    // The state is made on first use. The cast relies on this control's state being a ComboExState
    // and no other type.
    if (!d->state)
        d->state = std::make_unique<ComboExState>();
    return static_cast<ComboExState*>(d->state.get());
}

// Reaches the built-in combo box's own handling without passing through the cases of
// ComboBoxExProc again.
LRESULT Base(HWND h, UINT msg, WPARAM w, LPARAM l) { return ::DefWindowProc(h, msg, w, l); }

void ShowIcon(WndData* d, int i)
{
    auto* c = qobject_cast<QComboBox*>(d->widget.data());
    ComboExState* s = St(d);
    // The row must exist both in the widget and in items before either is indexed.
    if (c == nullptr || i < 0 || i >= c->count() || i >= static_cast<int>(s->items.size()))
        return;
    const QImage img = ImageListPicture(s->images, s->items[static_cast<size_t>(i)].image);
    // A missing picture clears the row's icon but leaves the icon size alone. The size belongs to
    // the whole box, so the last picture shown decides it.
    c->setItemIcon(i, img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img)));
    if (!img.isNull())
        c->setIconSize(img.size());
}

void TakeItem(WndData* d, int i, const COMBOBOXEXITEM* it)
{
    ComboExState* s = St(d);
    if (i < 0 || i >= static_cast<int>(s->items.size()))
        return;
    ExItem& x = s->items[static_cast<size_t>(i)];
    // Fields the mask does not name keep their value. On a freshly inserted row that is the
    // default, so without CBEIF_IMAGE the row has no picture.
    if ((it->mask & CBEIF_IMAGE) != 0)
        x.image = it->iImage;
    if ((it->mask & CBEIF_SELECTEDIMAGE) != 0)
        x.selImage = it->iSelectedImage;
    if ((it->mask & CBEIF_OVERLAY) != 0)
        x.overlay = it->iOverlay;
    if ((it->mask & CBEIF_INDENT) != 0)
        x.indent = it->iIndent;
    // Kept as the combo box's item data, so CB_GETITEMDATA and CBEM_GETITEM read the same value.
    if ((it->mask & CBEIF_LPARAM) != 0)
        Base(d->handle, CB_SETITEMDATA, static_cast<WPARAM>(i), it->lParam);
    ShowIcon(d, i);
}

}  // namespace

LRESULT ComboBoxExProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    WndData* d = Data(h);
    if (d == nullptr || d->widget == nullptr)
        return Base(h, msg, w, l);
    ComboExState* s = St(d);
    // The row count before the message takes effect; the cases below use it as the bound for item
    // indexes and as the append position.
    const int n = static_cast<int>(Base(h, CB_GETCOUNT, 0, 0));
    switch (msg) {
    case CBEM_SETIMAGELIST: {
        HIMAGELIST old = s->images;
        s->images = reinterpret_cast<HIMAGELIST>(l);
        // The picture indexes stay as they are but now point into another list, so each row's icon
        // is fetched anew.
        for (int i = 0; i < n; ++i)
            ShowIcon(d, i);
        return reinterpret_cast<LRESULT>(old);
    }
    case CBEM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(s->images);
    case CBEM_INSERTITEM: {
        auto* it = reinterpret_cast<const COMBOBOXEXITEM*>(l);
        if (it == nullptr)
            return -1;
        // Out-of-range positions append: with three rows, iItem -1 or 7 becomes 3, while 1 stays
        // 1.
        const int at = it->iItem < 0 || it->iItem > n ? n : static_cast<int>(it->iItem);
        const std::wstring text = (it->mask & CBEIF_TEXT) != 0 ? TextOf(it->pszText) : std::wstring();
        const int i = static_cast<int>(Base(h, CB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.c_str())));
        // The window data is looked up again after the insertion, and the state with it, since the
        // control may be gone by then.
        if (i < 0 || (d = Data(h)) == nullptr)
            return -1;
        s = St(d);
        // The row's entry must exist before TakeItem, which ignores an index outside items. The
        // position is capped because inserting past the end is undefined.
        s->items.insert(s->items.begin() + std::min<int>(i, static_cast<int>(s->items.size())), ExItem{});
        TakeItem(d, i, it);
        return i;
    }
    case CBEM_SETITEM: {
        auto* it = reinterpret_cast<const COMBOBOXEXITEM*>(l);
        if (it == nullptr || it->iItem < -1 || it->iItem >= n)
            return FALSE;
        // Item -1 is the edit field, which takes text only; other mask bits are ignored and the
        // answer is still TRUE.
        if (it->iItem == -1) {
            // The edit field's text.
            if ((it->mask & CBEIF_TEXT) != 0)
                Base(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(TextOf(it->pszText).c_str()));
            return TRUE;
        }
        const int i = static_cast<int>(it->iItem);
        if ((it->mask & CBEIF_TEXT) != 0) {
            if (auto* c = qobject_cast<QComboBox*>(d->widget.data()))
                c->setItemText(i, ToQ(TextOf(it->pszText)));
        }
        TakeItem(d, i, it);
        return TRUE;
    }
    case CBEM_GETITEM: {
        auto* it = reinterpret_cast<COMBOBOXEXITEM*>(l);
        if (it == nullptr || it->iItem < 0 || it->iItem >= n || it->iItem >= static_cast<INT_PTR>(s->items.size()))
            return FALSE;
        const int i = static_cast<int>(it->iItem);
        const ExItem& x = s->items[static_cast<size_t>(i)];
        if ((it->mask & CBEIF_TEXT) != 0) {
            const int len = static_cast<int>(Base(h, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
            // One character more for the terminator: a length of 5 gives a buffer of 6. An error
            // length is negative and counts as 0, leaving an empty string.
            std::wstring buf(static_cast<size_t>(std::max(len, 0)) + 1, L'\0');
            Base(h, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
            CopyText(buf.c_str(), it->pszText, it->cchTextMax);
        }
        if ((it->mask & CBEIF_IMAGE) != 0)
            it->iImage = x.image;
        if ((it->mask & CBEIF_SELECTEDIMAGE) != 0)
            it->iSelectedImage = x.selImage;
        if ((it->mask & CBEIF_OVERLAY) != 0)
            it->iOverlay = x.overlay;
        if ((it->mask & CBEIF_INDENT) != 0)
            it->iIndent = x.indent;
        if ((it->mask & CBEIF_LPARAM) != 0)
            it->lParam = Base(h, CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        return TRUE;
    }
    case CB_DELETESTRING: {
        const LRESULT r = Base(h, msg, w, l);
        // The entry goes only after the combo box has dropped its row, so a refused index leaves
        // both lists in step.
        if (r != CB_ERR && (d = Data(h)) != nullptr && static_cast<size_t>(w) < St(d)->items.size())
            St(d)->items.erase(St(d)->items.begin() + static_cast<std::ptrdiff_t>(w));
        return r;
    }
    case CB_RESETCONTENT:
        s->items.clear();
        return Base(h, msg, w, l);
    case CBEM_GETCOMBOCONTROL:
        // The control is its own combo box, with no inner window, so it answers its own handle;
        // the edit field below has no handle to give.
        return reinterpret_cast<LRESULT>(h);
    case CBEM_GETEDITCONTROL:
        return 0;
    default:
        return Base(h, msg, w, l);
    }
}

}  // namespace kvwin
