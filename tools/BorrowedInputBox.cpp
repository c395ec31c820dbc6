/*
 * Moves the status bar's combo box into a dialog and back again. Borrow records the box's
 * placement and parent before changing them, and Return needs both to undo the move. In between,
 * Field and Text work on the box, and without one they fall back to the field passed in, so
 * callers use the same calls either way.
 */
#include "tools/BorrowedInputBox.h"

#include "controls/ComboBoxAc.h"
#include "platform/gdi/Font.h"
#include "platform/win/WinApi.h"

#include <memory>

bool CBorrowedInputBox::Borrow(CWnd* dialog, CWnd* field, const Placement& placement, const CString& face,
                               BYTE charSet, int fontHeight)
{
    CComboBoxAc* box = CComboBoxAc::GetStatusMainCombo();
    if (box == nullptr || box->GetSafeHwnd() == nullptr) {
        if (field != nullptr)
            field->ShowWindow(SW_SHOW);
        return false;
    }
    m_pBox = box;
    // GetWindowPlacement needs the length set beforehand. The placement is taken before SetParent,
    // while it still describes the place in the frame.
    m_placement.length = sizeof(m_placement);
    box->GetWindowPlacement(&m_placement);
    m_pBoxParent = box->SetParent(dialog);
    box->ModifyStyle(0, WS_TABSTOP);
    box->m_nDialogHosted = 1;
    box->SetWindowPos(nullptr, placement.at.left, placement.at.top, placement.width, placement.height,
                      placement.flags);
    // The height given is the dropped list's; the closed box is one line
    // high, or it covers the controls under it.
    box->SetItemHeight(-1, static_cast<UINT>(box->GetItemHeight(-1)));
    box->ShowWindow(SW_SHOW);
    box->SetWindowText(L"");
    if (placement.hideField && field != nullptr)
        field->ShowWindow(SW_HIDE);
    auto font = std::make_unique<CFont>();
    if (font->CreateFont(fontHeight, 0, 0, 0, 0, FALSE, FALSE, FALSE, charSet, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face)) {
        // The box owns the font from now on and frees it when it is given another.
        box->m_pFont = std::move(font);
        box->SetFont(box->m_pFont.get(), TRUE);
    }
    return true;
}

void CBorrowedInputBox::Return()
{
    CComboBoxAc* box = m_pBox;
    // Cleared first, so a second Return does nothing and Field answers the dialog's own field
    // again.
    m_pBox = nullptr;
    if (box == nullptr || box->GetSafeHwnd() == nullptr)
        return;
    box->m_nDialogHosted = 0;
    box->ModifyStyle(WS_TABSTOP, 0);
    if (m_pBoxParent != nullptr)
        box->SetParent(m_pBoxParent);
    // The placement is relative to the parent, so the old parent comes back first. It also
    // restores the show state, hence the hiding afterwards.
    box->SetWindowPlacement(&m_placement);
    box->ShowWindow(SW_HIDE);
    m_pBoxParent = nullptr;
}

CWnd* CBorrowedInputBox::Field(CWnd* field) const
{
    return m_pBox != nullptr ? static_cast<CWnd*>(m_pBox) : field;
}

CString CBorrowedInputBox::Text(CWnd* field) const
{
    CString text;
    if (CWnd* w = Field(field))
        w->GetWindowText(text);
    return text;
}
