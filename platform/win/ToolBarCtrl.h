/*
 * Packs tool-bar calls into TB_ messages and unpacks the replies, while button state stays with
 * the window that answers. Buttons are addressed in two ways: by position, as in GetButton and
 * DeleteButton, or by command id, as in EnableButton and SetState. CommandToIndex leads from the
 * second to the first. The class also owns a KvToolBarCore and overrides DefWindowProc.
 */
#pragma once
// CToolBarCtrl: the tool-bar control. Every member sends its TB_ message to
// the window, so the same object serves as a view of a class-library tool
// bar (CToolBar::GetToolBarCtrl).

#include <memory>

#include "platform/win/ToolBarDefs.h"
#include "platform/win/Wnd.h"

class CImageList;
class KvToolBarCore;

class CToolBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)
public:
    CToolBarCtrl();
    // Declared here and defined elsewhere because KvToolBarCore is only forward-declared:
    // unique_ptr needs the complete type to delete it, so an inline destructor would not compile
    // for users of this header alone.
    ~CToolBarCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // lpButtons must point to at least nNumButtons consecutive entries, as only the pointer and
    // the count are sent.
    BOOL AddButtons(int nNumButtons, LPCTBBUTTON lpButtons)
    {
        return static_cast<BOOL>(SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(lpButtons)));
    }
    BOOL InsertButton(int nIndex, LPCTBBUTTON lpButton)
    {
        return static_cast<BOOL>(SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
    }
    // Takes a position, not a command id; the buttons after it move down by one.
    BOOL DeleteButton(int nIndex) { return static_cast<BOOL>(SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex))); }
    int GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
    BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const
    {
        return static_cast<BOOL>(SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
    }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return static_cast<BOOL>(SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
    }
    // Takes a command id, where GetItemRect takes a position; both are plain ints, so the compiler
    // does not catch a mix-up.
    BOOL GetRect(int nID, LPRECT lpRect) const
    {
        return static_cast<BOOL>(SendMessage(TB_GETRECT, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(lpRect)));
    }
    int CommandToIndex(UINT nID) const { return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, nID)); }
    int HitTest(LPPOINT ppt) const { return static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(ppt))); }
    // Width goes in the low word and height in the high word: 23 by 22 is sent as 0x00160017. Each
    // is cut to 16 bits.
    BOOL SetButtonSize(CSize size) { return static_cast<BOOL>(SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(size.cx, size.cy))); }
    BOOL SetBitmapSize(CSize size) { return static_cast<BOOL>(SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(size.cx, size.cy))); }
    CSize GetButtonSize() const;
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;
    // The flag travels in the low word alone, so pass TRUE or FALSE; a nonzero value such as
    // 0x10000 would arrive as 0. The same holds for the check, press and hide calls.
    BOOL EnableButton(int nID, BOOL bEnable = TRUE) { return static_cast<BOOL>(SendMessage(TB_ENABLEBUTTON, nID, MAKELONG(bEnable, 0))); }
    BOOL CheckButton(int nID, BOOL bCheck = TRUE) { return static_cast<BOOL>(SendMessage(TB_CHECKBUTTON, nID, MAKELONG(bCheck, 0))); }
    BOOL PressButton(int nID, BOOL bPress = TRUE) { return static_cast<BOOL>(SendMessage(TB_PRESSBUTTON, nID, MAKELONG(bPress, 0))); }
    BOOL HideButton(int nID, BOOL bHide = TRUE) { return static_cast<BOOL>(SendMessage(TB_HIDEBUTTON, nID, MAKELONG(bHide, 0))); }
    BOOL IsButtonEnabled(int nID) const { return static_cast<BOOL>(SendMessage(TB_ISBUTTONENABLED, nID)); }
    BOOL IsButtonChecked(int nID) const { return static_cast<BOOL>(SendMessage(TB_ISBUTTONCHECKED, nID)); }
    BOOL IsButtonHidden(int nID) const { return static_cast<BOOL>(SendMessage(TB_ISBUTTONHIDDEN, nID)); }
    // Replaces the whole state, not single bits. Sending TBSTATE_CHECKED (0x01) alone also clears
    // TBSTATE_ENABLED (0x04); a checked button that stays usable needs 0x05. To change one bit,
    // start from GetState.
    BOOL SetState(int nID, UINT nState) { return static_cast<BOOL>(SendMessage(TB_SETSTATE, nID, MAKELONG(nState, 0))); }
    int GetState(int nID) const { return static_cast<int>(SendMessage(TB_GETSTATE, nID)); }
    // ptbbi->dwMask chooses the fields that are applied, so set it along with the values.
    BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi)
    {
        return static_cast<BOOL>(SendMessage(TB_SETBUTTONINFO, nID, reinterpret_cast<LPARAM>(ptbbi)));
    }
    int GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const
    {
        return static_cast<int>(SendMessage(TB_GETBUTTONINFO, nID, reinterpret_cast<LPARAM>(ptbbi)));
    }
    int AddString(LPCTSTR lpszString) { return static_cast<int>(SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString))); }
    int GetRows() const { return static_cast<int>(SendMessage(TB_GETROWS)); }
    int GetHotItem() const { return static_cast<int>(SendMessage(TB_GETHOTITEM)); }
    int SetHotItem(int nHot) { return static_cast<int>(SendMessage(TB_SETHOTITEM, static_cast<WPARAM>(nHot))); }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE)); }
    // The zero WPARAM means no mask is given, so dw is the complete new set of bits; combine it
    // with GetExtendedStyle to keep the present ones.
    DWORD SetExtendedStyle(DWORD dw) { return static_cast<DWORD>(SendMessage(TB_SETEXTENDEDSTYLE, 0, dw)); }
    void AutoSize() { SendMessage(TB_AUTOSIZE); }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::unique_ptr<KvToolBarCore> m_core;
};
