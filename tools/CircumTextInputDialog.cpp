/*
 * Edits a text along an arc in one of two modes, chosen by whether m_pEntity is set. OnInitDialog
 * borrows the input box, then fills the controls from the entity or from the current text
 * settings. OnOK writes string, size, bold and slant back to the entity, or makes size, bold and
 * slant the current settings; the angles stay in the members, in degrees, for the caller. The box
 * is returned when the window is destroyed, however the dialog ends.
 */
#include "tools/CircumTextInputDialog.h"

#include "commands/CommandHost.h"
#include "common/NumberText.h"
#include "controls/ComboBoxAc.h"
#include "outside/entcore/CircumStr.h"
#include "platform/gdi/Font.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "tools/BorrowedInputBox.h"
#include "tools/TextToolSupport.h"
#include "tools/ToolSupport.h"

#include <cmath>
#include <memory>

namespace {

constexpr UINT IDS_CIRCUM_TEXT_PROPERTY = 25366;
// The frame brings its size display in line with the current text size.
constexpr UINT FC_TEXT_SIZE_CHANGED = 33147;
constexpr double kCircumSlant = 30.0;
constexpr int kBorrowedBoxWidth = 500;
constexpr int kBorrowedBoxHeight = 300;  // with its drop-down list
constexpr int kBorrowedBoxFontHeight = -14;

} // namespace

BEGIN_MESSAGE_MAP(CCircumTextInputDialog, CDialog)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_BOLD, OnBold)
    ON_BN_CLICKED(IDC_SLANT, OnSlant)
END_MESSAGE_MAP()

CCircumTextInputDialog::CCircumTextInputDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

CCircumTextInputDialog::~CCircumTextInputDialog() = default;

CString& CCircumTextInputDialog::LastEntered()
{
    static CString last;
    return last;
}

void CCircumTextInputDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_START_ANGLE, m_dStartAngle);
    // Both ends are included: a start of 359.5 is refused, while a central angle of 360 makes the
    // full circle.
    DDV_MinMaxDouble(pDX, m_dStartAngle, 0.0, 359.0);
    DDX_Text(pDX, IDC_CENTRAL_ANGLE, m_dCentralAngle);
    DDV_MinMaxDouble(pDX, m_dCentralAngle, 1.0, 360.0);
}

BOOL CCircumTextInputDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Borrowing empties the box and decides which window Field answers, so it has to come before
    // the string is set below.
    BorrowInputBox();

    m_sizeCombo.SubclassDlgItem(IDC_TEXT_SIZE, this);
    m_sizeCombo.m_nDialog = 1;
    m_sizeCombo.Initialize();

    m_btnBold.Attach(this, IDC_BOLD, CStyleToggleButton::Bold);
    m_btnSlant.Attach(this, IDC_SLANT, CStyleToggleButton::Slant);
    m_btnBold.SetOn(CEntity::GetCurrentTextBold());
    m_btnSlant.SetOn(CEntity::GetCurrentTextSlant() != 0.0);
    if (kvtools::OlderDrawingForm()) {
        m_btnBold.EnableWindow(FALSE);
    }
    if (m_pEntity != nullptr) {
        CString caption;
        caption.LoadString(IDS_CIRCUM_TEXT_PROPERTY);
        SetWindowText(caption);
        m_btnBold.SetOn(m_pEntity->m_bBold != 0);
        m_btnSlant.SetOn(m_pEntity->m_dSlant != 0.0);
        m_sizeCombo.SetSize(m_pEntity->m_dHeight);
        if (CWnd* box = m_box.Field(GetDlgItem(IDC_TEXT_PLACE))) {
            box->SetWindowText(m_pEntity->m_Text);
        }
        // The entity holds radians. Rounding to three decimals hides the conversion's noise, so
        // 0.7853981634 shows as 45.
        m_dStartAngle = RoundToDecimals(m_pEntity->m_dStartAngle * kRadToDeg, 3);
        m_dCentralAngle = RoundToDecimals(m_pEntity->m_dSweepAngle * kRadToDeg, 3);
    } else if (TheProgramSettings().comment.keepLastEntered != 0) {
        if (CWnd* box = m_box.Field(GetDlgItem(IDC_TEXT_PLACE))) {
            box->SetWindowText(LastEntered());
        }
    }
    // The base class already sent the members to the controls, before the entity's angles were
    // known, so they are sent again.
    UpdateData(FALSE);
    return TRUE;
}

void CCircumTextInputDialog::BorrowInputBox()
{
    CWnd* place = GetDlgItem(IDC_TEXT_PLACE);
    CBorrowedInputBox::Placement at;
    if (place != nullptr) {
        // The rectangle comes in screen coordinates, but the box becomes a child of this dialog
        // and is placed in client coordinates.
        place->GetWindowRect(&at.at);
        ScreenToClient(&at.at);
    }
    at.width = kBorrowedBoxWidth;
    at.height = kBorrowedBoxHeight;
    at.flags = SWP_NOZORDER;
    const CString face = m_pEntity != nullptr ? m_pEntity->m_FontName.Get() : CEntity::GetCurrentTextFontName();
    const BYTE charSet = m_pEntity != nullptr ? m_pEntity->m_nCharSet : CEntity::GetCurrentTextCharSet();
    m_box.Borrow(this, place, at, face, charSet, kBorrowedBoxFontHeight);
}

void CCircumTextInputDialog::ReturnInputBox()
{
    m_box.Return();
}

CString CCircumTextInputDialog::TypedText() const
{
    return m_box.Text(GetDlgItem(IDC_TEXT_PLACE));
}

void CCircumTextInputDialog::OnBold() { m_btnBold.Flip(); }
void CCircumTextInputDialog::OnSlant() { m_btnSlant.Flip(); }

void CCircumTextInputDialog::OnOK()
{
    // A refused angle keeps the dialog open, with entity, settings and remembered string
    // untouched.
    if (!UpdateData(TRUE)) {
        return;
    }
    m_strText = TypedText();
    // Remembered for new and edited texts alike, and for as long as the program runs.
    LastEntered() = m_strText;
    // The button knows only on and off, so the slant stored is either 30 or 0.
    const double slant = m_btnSlant.IsOn() ? kCircumSlant : 0.0;
    if (m_pEntity != nullptr) {
        m_pEntity->m_bBold = m_btnBold.IsOn() ? 1 : 0;
        m_pEntity->m_dSlant = slant;
        m_pEntity->m_dHeight = m_sizeCombo.GetSize();
        m_pEntity->SetText(m_strText);
    } else {
        const double size = m_sizeCombo.GetSize();
        // The frame is told only when the size really changed. The message is posted, so the frame
        // handles it after this method has set the remaining values.
        if (size != CEntity::GetCurrentTextSize()) {
            CEntity::SetCurrentTextSize(size);
            if (CWnd* frame = KvCommandMainWindow(); frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) {
                frame->PostMessage(WM_COMMAND, FC_TEXT_SIZE_CHANGED, 0);
            }
        }
        CEntity::SetCurrentTextSlant(slant);
        CEntity::SetCurrentTextBold(m_btnBold.IsOn() ? TRUE : FALSE);
    }
    EndDialog(IDOK);
}

void CCircumTextInputDialog::OnDestroy()
{
    // The parent gets WM_DESTROY while its children still exist. The box has to leave now, or it
    // would be destroyed along with the dialog and be lost to the frame.
    ReturnInputBox();
    CDialog::OnDestroy();
}
