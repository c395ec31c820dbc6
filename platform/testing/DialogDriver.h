#pragma once
// CDialogDriver: a test's hands on a dialog (modal under the scripted user,
// or modeless): set controls and press buttons the way a user would, and
// read what the dialog shows. Controls are found by number among the
// dialog's descendants, so property-sheet pages work the same way.

#include "platform/core/String.h"
#include "platform/win/WinStructs.h"

#include <vector>

class CWnd;

class CDialogDriver {
public:
    explicit CDialogDriver(CWnd* dialog);

    CWnd* Dialog() const { return m_dialog; }
    // The control with this number (a visible one first); null when none.
    HWND Control(int id) const;
    bool Has(int id) const { return Control(id) != nullptr; }
    // TRUE while the dialog still runs (modal) or its window exists (modeless).
    bool IsOpen() const;
    // What a control shows on screen, in the toolkit's markup (a label's
    // underlined mnemonic reads "<u>N</u>"); empty for a control without text.
    static CString ShownText(HWND control);
    // The colour a control's field or face is filled with on screen.
    static COLORREF ShownBackground(HWND control);
    // The size of the picture a static shows on screen; 0, 0 when none.
    static SIZE ShownPicture(HWND control);
    // The colour of the shown picture at a point given in fractions of its size.
    static COLORREF ShownPicturePixel(HWND control, double fx, double fy);

    bool SetText(int id, LPCTSTR text);
    CString Text(int id) const;
    bool Check(int id, int state = BST_CHECKED);
    int CheckState(int id) const;
    bool Select(int id, int index);
    // Selects the item whose text matches exactly (case ignored).
    bool Select(int id, LPCTSTR itemText);
    int Selection(int id) const;
    std::vector<CString> Items(int id) const;
    // Presses a button; false when it is missing or disabled.
    bool Click(int id);
    // A key to the control with the focus (or the dialog).
    bool Key(UINT vk);
    // The number of the control with the focus; 0 when none in the dialog.
    int FocusId() const;
    bool IsEnabled(int id) const;
    bool IsVisible(int id) const;
    CString ClassName(int id) const;
    // The control numbers in tab (creation) order, page controls included.
    std::vector<int> ControlIds() const;
    CString Caption() const;
    // Property sheets: shows a page as a click on its tab does; false when
    // the active page refused to let go or the new page refused to show.
    bool SelectPage(int index);
    int ActivePage() const;

private:
    CWnd* m_dialog;
    HWND m_hwnd;
};
