#pragma once
// The main frame's character-input box lent to a text dialog: it moves into
// the dialog over the dialog's own one-line field, takes the text's font and
// goes back where it was when the dialog ends. Without a frame box (a
// program without the status bar) the dialog's own field takes the text.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "platform/win/WinStructs.h"

class CComboBoxAc;
class CWnd;

class CBorrowedInputBox {
public:
    struct Placement {
        CRect at;               // in the dialog's client coordinates
        int width = 0;
        int height = 0;         // with its drop-down list
        UINT flags = 0;         // SetWindowPos flags
        bool hideField = false; // hide the dialog's own field under the box
    };
    // Borrows the frame's box into dialog over field; true when there was one.
    bool Borrow(CWnd* dialog, CWnd* field, const Placement& placement, const CString& face, BYTE charSet,
                int fontHeight);
    // Gives the box back to its frame, as it was.
    void Return();
    CComboBoxAc* Box() const { return m_pBox; }
    // The box while borrowed, else the dialog's own field.
    CWnd* Field(CWnd* field) const;
    CString Text(CWnd* field) const;

private:
    CComboBoxAc* m_pBox = nullptr;
    CWnd* m_pBoxParent = nullptr;
    WINDOWPLACEMENT m_placement{};
};
