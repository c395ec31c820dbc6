// The procedure of edit controls.
#include "platform/win/controls/ControlsImpl.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace kvwin::ctl {

// Serves single-line and multi-line edits alike: the widget is cast to both types, at most one
// cast succeeds, and each branch tests the pointer it needs. Messages outside the switch clear
// handled.
LRESULT EditProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    auto* e = qobject_cast<QLineEdit*>(d->widget.data());
    auto* m = qobject_cast<QPlainTextEdit*>(d->widget.data());
    // Gives an empty string when the widget is neither type or is already gone.
    auto text = [&] { return e != nullptr ? e->text() : m != nullptr ? m->toPlainText() : QString(); };
    switch (msg) {
    case WM_SETTEXT: {
        // QLineEdit cuts text at its maximum length, so the maximum is raised before the text is
        // set. The stored kLimit stays, and EM_GETLIMITTEXT goes on reporting it.
        QString t = TextArg(l);
        // The limit binds typing only; the program may set a longer text.
        if (e != nullptr && t.size() > e->maxLength())
            e->setMaxLength(static_cast<int>(t.size()));
        if (e != nullptr)
            e->setText(t);
        else if (m != nullptr)
            m->setPlainText(t);
        return TRUE;
    }
    case WM_GETTEXT:
        return CopyOut(text(), w, l);
    case WM_GETTEXTLENGTH:
        // Counted after conversion, not in QString's UTF-16 units, of which a character outside
        // the basic plane takes two.
        return static_cast<LRESULT>(FromQ(text()).size());
    case EM_LIMITTEXT: {
        // Zero asks for the default, the same 30000 that EM_GETLIMITTEXT reports when no limit was
        // set.
        const int limit = w == 0 ? 30000 : static_cast<int>(w);
        d->extra[kLimit] = limit;
        if (e != nullptr)
            e->setMaxLength(limit);
        return 0;
    }
    case EM_GETLIMITTEXT:
        return d->extra.count(kLimit) != 0 ? d->extra[kLimit] : 30000;
    case EM_SETSEL:
        if (e != nullptr) {
            const int start = static_cast<int>(w), end = static_cast<int>(l);
            // Qt wants a start and a length. In a text of five letters, 2 and 4 select two letters
            // from 2, as do 4 and 2; 0 and -1 select all five. A start of -1 drops the selection.
            if (start == -1)
                e->deselect();
            else if (end == -1 || end > e->text().size())
                e->setSelection(start, static_cast<int>(e->text().size()) - start);
            else
                e->setSelection(std::min(start, end), std::abs(end - start));
        }
        return 0;
    case EM_GETSEL: {
        int s = 0, en = 0;
        if (e != nullptr) {
            // With nothing selected, both ends are the cursor position.
            s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
            en = e->hasSelectedText() ? e->selectionEnd() : s;
        }
        if (w != 0)
            *reinterpret_cast<DWORD*>(w) = static_cast<DWORD>(s);
        if (l != 0)
            *reinterpret_cast<DWORD*>(l) = static_cast<DWORD>(en);
        // The packed result keeps 16 bits of each end; a caller with longer text needs the
        // pointers above.
        return MAKELONG(static_cast<WORD>(s), static_cast<WORD>(en));
    }
    // Both Qt calls replace the selected text, or insert at the cursor when there is none.
    case EM_REPLACESEL:
        if (e != nullptr)
            e->insert(TextArg(l));
        else if (m != nullptr)
            m->insertPlainText(TextArg(l));
        return 0;
    case EM_SETREADONLY:
        if (e != nullptr) {
            e->setReadOnly(w != 0);
            ShowReadOnly(e, w != 0);
        }
        if (m != nullptr) {
            m->setReadOnly(w != 0);
            ShowReadOnly(m, w != 0);
        }
        // The style bit follows the widget, so that code reading the style sees the current state.
        d->style = w != 0 ? (d->style | ES_READONLY) : (d->style & ~ES_READONLY);
        return TRUE;
    case EM_GETMODIFY:
        return e != nullptr && e->isModified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        if (e != nullptr)
            e->setModified(w != 0);
        return 0;
    case EM_GETLINECOUNT:
        return m != nullptr ? m->blockCount() : 1;
    case EM_SCROLLCARET:
    case EM_SETMARGINS:
        return 0;
    case EM_UNDO:
        if (e != nullptr)
            e->undo();
        return TRUE;
    case EM_CANUNDO:
        return e != nullptr && e->isUndoAvailable() ? TRUE : FALSE;
    case WM_GETDLGCODE:
        // Only a multi-line edit with ES_WANTRETURN claims all keys, Enter included; for others
        // Enter is left to the dialog's default button.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
               ((d->style & ES_MULTILINE) != 0 && (d->style & ES_WANTRETURN) != 0 ? DLGC_WANTALLKEYS : 0);
    // The digit test comes before the split between typed and sent characters, so it binds both.
    // Codes below 0x20 pass it, which keeps backspace working.
    case WM_CHAR:
        // ES_NUMBER takes digits and control characters only.
        if ((d->style & ES_NUMBER) != 0 && w >= 0x20 && !(w >= '0' && w <= '9')) {
            MessageBeep(0xFFFFFFFF);
            return 0;
        }
        // Tells a character sent by the program from one the toolkit is delivering now. Only the
        // former is inserted here; inserting the latter as well would enter it twice.
        if (g_toolkitInput == nullptr || g_toolkitInput->hwnd != d->handle || g_toolkitInput->message != WM_CHAR ||
            g_toolkitInput->wParam != w) {
            // A character the program sends types as the user's would.
            const char32_t c = static_cast<char32_t>(w);
            // Read-only is checked by hand because QLineEdit's insert and backspace are program
            // calls that do not check it.
            if (e != nullptr && !e->isReadOnly()) {
                if (c == VK_BACK)
                    e->backspace();
                else if (c >= 0x20 && c != 0x7F)
                    e->insert(QString::fromUcs4(&c, 1));
            } else if (m != nullptr && !m->isReadOnly() && c >= 0x20 && c != 0x7F) {
                m->insertPlainText(QString::fromUcs4(&c, 1));
            }
            return 0;
        }
        // For the toolkit's own character, nothing is changed here; the flag records that the
        // message got as far as default handling.
        g_defaultReached = true;
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The parent hears of the focus change before the default is flagged as reached.
        NotifyParent(d->handle, msg == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        g_defaultReached = true;
        return 0;
    case WM_CUT:
        if (e != nullptr)
            e->cut();
        return 0;
    case WM_COPY:
        if (e != nullptr)
            e->copy();
        return 0;
    case WM_PASTE:
        if (e != nullptr)
            e->paste();
        return 0;
    case WM_CLEAR:
        if (e != nullptr)
            e->del();
        return 0;
    default:
        handled = false;
        return 0;
    }
}

}  // namespace kvwin::ctl
