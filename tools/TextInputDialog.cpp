/*
 * Edits a text with its size, angle, origin and style, either for an existing CText or, when
 * m_pEntity is null, as the current settings for a new text. OnInitDialog loads the members and
 * controls, and OnOK checks them and writes them back to the same source. The text lives in two
 * fields, the borrowed single-line box with "^" marks and the dialog's multi-line field with real
 * line breaks; ApplyMultiline copies it from one to the other and resizes the dialog.
 * MeasureLayout has to run before the first resize and before BorrowInputBox, which uses its
 * width.
 */
#include "tools/TextInputDialog.h"

#include "commands/CommandHost.h"
#include "controls/ComboBoxAc.h"
#include "controls/DialogItems.h"
#include "outside/entcore/Text.h"
#include "platform/core/WideCrt.h"
#include "platform/gdi/Font.h"
#include "platform/win/DataExchange.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "tools/BorrowedInputBox.h"
#include "tools/TextToolSupport.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr UINT IDS_TEXT_PROPERTY = 25366;
constexpr UINT IDS_TEXT_HINT_MARK = 25289;   // "- It turns in ^. "
constexpr UINT IDS_TEXT_HINT_CTRL = 25290;   // "- It turns in Ctrl+Enter."
constexpr UINT IDS_TEXT_TOO_LONG = 25563;    // "Please enter within 255 characters !"
constexpr UINT IDS_LF_METHOD_FIRST = 27967;  // three line-feed pitch methods
constexpr UINT IDS_WRITING_FIRST = 25566;    // horizontal, vertical
// The frame brings its style bar in line with the current size, angle and position.
constexpr UINT FC_TEXT_SIZE_CHANGED = 33147;
constexpr UINT FC_TEXT_ANGLE_CHANGED = 33148;
constexpr UINT FC_TEXT_ORIGIN_CHANGED = 33149;
constexpr double kTextSlant = 30.0;
constexpr int kMaxTextLength = 255;
constexpr int kBoxDropHeight = 300;
constexpr int kBoxFontHeight = -14;

// Line breaks written as "^" marks, whichever line ends the field gives.
CString MarkedLines(const CString& text)
{
    CStringEx marked(text);
    marked.ConvertLfCode(0);
    marked.ConvertLfCode(0, L"\n");
    return CString(marked);
}

void PostToFrame(UINT command)
{
    // Posted, not sent: the frame handles the command after OnOK has returned, when the new
    // settings are all stored.
    if (CWnd* frame = KvCommandMainWindow(); frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
        frame->PostMessage(WM_COMMAND, command, 0);
}

// The control's rectangle in the dialog's client coordinates.
CRect ChildRect(CWnd* dialog, int id)
{
    CRect r(0, 0, 0, 0);
    if (CWnd* w = dialog->GetDlgItem(id)) {
        w->GetWindowRect(&r);
        dialog->ScreenToClient(&r);
    }
    return r;
}

} // namespace

BEGIN_MESSAGE_MAP(CTextInputDialog, CDialog)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_MULTILINE, OnMultiline)
    ON_EN_CHANGE(IDC_LINES, OnLinesChanged)
    ON_BN_CLICKED(IDC_PROPORTIONAL, OnStateChanged)
    ON_CBN_SELCHANGE(IDC_WRITING, OnStateChanged)
    ON_BN_CLICKED(IDC_BOLD, OnBold)
    ON_BN_CLICKED(IDC_SLANT, OnSlant)
    ON_BN_CLICKED(IDC_UNDERLINE, OnUnderline)
END_MESSAGE_MAP()

CTextInputDialog::CTextInputDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

CTextInputDialog::~CTextInputDialog() = default;

// One text shared by all instances for as long as the program runs. OnOK sets it for new and
// edited texts alike, but it is offered for a new text alone, and there if the settings ask for
// it.
CString& CTextInputDialog::LastEntered()
{
    static CString last;
    return last;
}

void CTextInputDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_MULTILINE, m_bMultiline);
    DDX_Text(pDX, IDC_LINES, m_nLines);
    // MFC wants a DDV call right after the DDX call of its control: on failure it puts the focus
    // on the control last exchanged.
    DDV_MinMaxUInt(pDX, m_nLines, 1, 24);
    DDX_Text(pDX, IDC_WIDTH_RATIO, m_dWidthRatio);
    DDV_MinMaxDouble(pDX, m_dWidthRatio, 0.1, 128.0);
    DDX_Text(pDX, IDC_INTERVAL_RATIO, m_dIntervalRatio);
    DDV_MinMaxDouble(pDX, m_dIntervalRatio, 0.0, 128.0);
    DDX_Text(pDX, IDC_LF_INTERVAL, m_dLfInterval);
    DDV_MinMaxDouble(pDX, m_dLfInterval, -128.0, 128.0);
    DDX_CBIndex(pDX, IDC_LF_METHOD, m_nLfMethod);
    DDX_Check(pDX, IDC_PROPORTIONAL, m_bProportional);
    DDX_CBIndex(pDX, IDC_WRITING, m_nWriting);
    DDX_Check(pDX, IDC_LF_LEFT, m_bLfLeft);
    // The borrowed box takes no part in the exchange; its text is read through BoxText.
    DDX_Text(pDX, IDC_MULTILINE_TEXT, m_strMultiline);
}

BOOL CTextInputDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CProgramSettings& settings = TheProgramSettings();
    m_bMultiline = settings.textinput.multiline != 0 ? 1 : 0;
    // A stored row count below 1 is raised to 1, since ApplyMultiline subtracts 1 from this
    // unsigned number.
    m_nLines = m_bMultiline ? static_cast<UINT>(std::max(settings.textinput.rows, 1)) : 1;
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_LINES_SPIN))) {
        spin->SetRange32(1, 60);
        spin->SetPos(static_cast<int>(m_nLines));
    }
    // The lists have to be filled before UpdateData(FALSE) can select an entry by index.
    KvFillComboWithStrings(this, IDC_LF_METHOD, IDS_LF_METHOD_FIRST, 3);
    KvFillComboWithStrings(this, IDC_WRITING, IDS_WRITING_FIRST, 2);
    MeasureLayout();
    BorrowInputBox();

    m_sizeCombo.SubclassDlgItem(IDC_TEXT_SIZE, this);
    m_sizeCombo.m_nDialog = 1;
    m_sizeCombo.Initialize();
    m_angleCombo.SubclassDlgItem(IDC_TEXT_ANGLE, this);
    m_angleCombo.Initialize();
    m_originCombo.SubclassDlgItem(IDC_TEXT_ORIGIN, this);
    m_originCombo.Initialize();
    m_btnBold.Attach(this, IDC_BOLD, CStyleToggleButton::Bold);
    m_btnSlant.Attach(this, IDC_SLANT, CStyleToggleButton::Slant);
    m_btnUnderline.Attach(this, IDC_UNDERLINE, CStyleToggleButton::Underline);

    if (m_pEntity == nullptr) {
        m_dWidthRatio = CEntity::GetCurrentTextWratio();
        m_dIntervalRatio = CEntity::GetCurrentTextPratio();
        m_dLfInterval = CEntity::GetCurrentTextPitch();
        m_nLfMethod = settings.font.lemethod;
        m_bProportional = settings.font.proportional;
        m_bLfLeft = settings.font.vtextlfleft;
        m_btnBold.SetOn(CEntity::GetCurrentTextBold());
        m_btnSlant.SetOn(CEntity::GetCurrentTextSlant() != 0.0);
        m_btnUnderline.SetOn(CEntity::GetCurrentTextUnderLine());
        // The older drawing form has neither bold nor underline.
        if (kvtools::OlderDrawingForm()) {
            m_btnBold.EnableWindow(FALSE);
            m_btnUnderline.EnableWindow(FALSE);
        }
        if (settings.comment.keepLastEntered != 0)
            SetBoxText(LastEntered());
    } else {
        CString caption;
        caption.LoadString(IDS_TEXT_PROPERTY);
        SetWindowText(caption);
        const CText& t = *m_pEntity;
        m_dWidthRatio = t.m_dWratio;
        m_dIntervalRatio = t.m_dIntervalRatio;
        m_dLfInterval = t.m_dLfInterval;
        m_nLfMethod = t.m_nLeMethod;
        m_bProportional = t.m_bProportional != 0 ? 1 : 0;
        m_bLfLeft = t.m_bLfLeft != 0 ? 1 : 0;
        m_btnBold.SetOn(t.m_bBold != 0);
        m_btnSlant.SetOn(t.m_dSlant != 0.0);
        m_btnUnderline.SetOn(t.m_bUnderLine != 0);
        m_sizeCombo.SetSize(t.m_dHeight);
        m_angleCombo.SetAngle(t.m_dAngle);
        m_originCombo.SetOrigin(t.m_nPosiH, t.m_nPosiV);
        m_nWriting = t.m_bVertical != 0 ? 1 : 0;
        SetBoxText(MarkedLines(CString(t.m_Text)));
    }
    // The list has three entries, so a stored method outside 0 to 2 falls back to the first.
    if (m_nLfMethod < 0 || m_nLfMethod > 2)
        m_nLfMethod = 0;
    UpdateData(FALSE);
    UpdateControlStates();
    ApplyMultiline();
    // Filling the controls above sends change notifications. Had the handlers acted on them,
    // UpdateData(TRUE) would have copied half-filled controls over the members.
    m_bReady = true;
    return TRUE;
}

// Takes the sizes of the dialog before anything has grown. ApplyMultiline works from these and not
// from the current sizes, so repeated calls do not add up.
void CTextInputDialog::MeasureLayout()
{
    CRect window;
    GetWindowRect(&window);
    m_dialogSize = window.Size();
    m_hintAt = ChildRect(this, IDC_TEXT_HINT).TopLeft();
    const CRect field = ChildRect(this, IDC_MULTILINE_TEXT);
    m_nFieldWidth = ChildRect(this, IDC_LF_METHOD).right - field.left;
    m_nBaseHeight = ChildRect(this, IDC_TEXT_PLACE).Height();
    // The height one more line adds is the field's height less its borders and 4 pixels. A field
    // 24 high with an edge of 2 gives 24 - 4 - 4 = 16, and the result is never below 1.
    m_nLineStep = std::max(m_nBaseHeight - 2 * ::GetSystemMetrics(SM_CYEDGE) - 4, 1);
    m_bMeasured = true;
}

void CTextInputDialog::BorrowInputBox()
{
    const CRect place = ChildRect(this, IDC_TEXT_PLACE);
    CBorrowedInputBox::Placement at;
    at.at = CRect(place.left - 1, place.top - 1, place.right, place.bottom);
    at.width = m_nFieldWidth;
    at.height = kBoxDropHeight;
    at.hideField = true;  // on top of the dialog's own field
    const CString face = m_pEntity != nullptr ? m_pEntity->m_FontName.Get() : CEntity::GetCurrentTextFontName();
    const BYTE charSet = m_pEntity != nullptr ? m_pEntity->m_nCharSet : CEntity::GetCurrentTextCharSet();
    m_box.Borrow(this, GetDlgItem(IDC_TEXT_PLACE), at, face, charSet, kBoxFontHeight);
}

void CTextInputDialog::ReturnInputBox()
{
    m_box.Return();
}

CString CTextInputDialog::BoxText() const
{
    return m_box.Text(GetDlgItem(IDC_TEXT_PLACE));
}

// Both fields get the text, because ApplyMultiline copies one over the other in a direction set by
// m_bMultiline. Filling one alone would let the empty one wipe it when the dialog opens.
void CTextInputDialog::SetBoxText(const CString& text)
{
    if (CWnd* single = m_box.Field(GetDlgItem(IDC_TEXT_PLACE)))
        single->SetWindowText(text);
    CStringEx lines(text);
    lines.ConvertLfCode(1);
    m_strMultiline = CString(lines);
    if (CWnd* field = GetDlgItem(IDC_MULTILINE_TEXT))
        field->SetWindowText(m_strMultiline);
}

void CTextInputDialog::UpdateControlStates()
{
    const bool vertical = m_nWriting == 1;
    // The interval fields are off just for a horizontal proportional text. A vertical text keeps
    // them, whatever the hidden proportional box says.
    const BOOL interval = vertical || m_bProportional == 0 ? TRUE : FALSE;
    for (int id : {IDC_INTERVAL_RATIO, IDC_INTERVAL_LABEL})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(interval);
    if (CWnd* w = GetDlgItem(IDC_PROPORTIONAL))
        w->ShowWindow(vertical ? SW_HIDE : SW_SHOW);
    if (CWnd* w = GetDlgItem(IDC_LF_LEFT))
        w->ShowWindow(vertical ? SW_SHOW : SW_HIDE);
}

void CTextInputDialog::ApplyMultiline()
{
    if (!m_bMeasured)
        return;
    CWnd* field = GetDlgItem(IDC_MULTILINE_TEXT);
    CWnd* hint = GetDlgItem(IDC_TEXT_HINT);
    CWnd* single = m_box.Field(GetDlgItem(IDC_TEXT_PLACE));
    // Five lines at a step of 16 make the dialog and its field 64 pixels taller and move the hint
    // down as far; a single line brings back the measured dialog size.
    const int grow = m_bMultiline ? static_cast<int>(m_nLines - 1) * m_nLineStep : 0;
    SetWindowPos(nullptr, 0, 0, m_dialogSize.cx, m_dialogSize.cy + grow, SWP_NOMOVE | SWP_NOZORDER);
    if (hint != nullptr)
        hint->SetWindowPos(nullptr, m_hintAt.x, m_hintAt.y + grow, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CString hintText;
    if (m_bMultiline) {
        const CRect at = ChildRect(this, IDC_MULTILINE_TEXT);
        if (field != nullptr)
            field->SetWindowPos(nullptr, at.left, at.top, m_nFieldWidth, m_nBaseHeight + grow, SWP_NOZORDER);
        // Going to several lines, the box is the source, so it has to hold the newest text before
        // this runs.
        CStringEx lines(BoxText());
        lines.ConvertLfCode(1);
        m_strMultiline = CString(lines);
        if (field != nullptr) {
            field->SetWindowText(m_strMultiline);
            field->ShowWindow(SW_SHOW);
        }
        if (single != nullptr)
            single->ShowWindow(SW_HIDE);
        hintText.LoadString(IDS_TEXT_HINT_CTRL);
    } else {
        if (field != nullptr) {
            // Going back to one line, the multi-line field is the source and its breaks become
            // marks again.
            field->GetWindowText(m_strMultiline);
            field->ShowWindow(SW_HIDE);
        }
        const CString marked = MarkedLines(m_strMultiline);
        if (m_box.Box() != nullptr)
            m_box.Box()->SetWindowText(marked);
        else if (CWnd* place = GetDlgItem(IDC_TEXT_PLACE))
            place->SetWindowText(marked);
        if (single != nullptr)
            single->ShowWindow(SW_SHOW);
        hintText.LoadString(IDS_TEXT_HINT_MARK);
    }
    for (int id : {IDC_LINES_LABEL, IDC_LINES, IDC_LINES_SPIN})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(m_bMultiline ? TRUE : FALSE);
    if (hint != nullptr)
        hint->SetWindowText(hintText);
}

void CTextInputDialog::OnMultiline()
{
    if (!m_bReady)
        return;
    // The text moves between the fields by what shows now, not by the new state.
    const int was = m_bMultiline;
    if (!UpdateData(TRUE)) {
        // DDX_Check comes first in the exchange, so m_bMultiline may already be new when a later
        // field fails. It is put back to match the field still on show.
        m_bMultiline = was;
        return;
    }
    if (was != 0 && m_bMultiline == 0) {
        if (CWnd* field = GetDlgItem(IDC_MULTILINE_TEXT))
            field->GetWindowText(m_strMultiline);
    }
    ApplyMultiline();
}

void CTextInputDialog::OnLinesChanged()
{
    if (!m_bReady)
        return;
    CString typed;
    GetDlgItemText(IDC_LINES, typed);
    // A count being retyped may be empty or 0 for a moment. UpdateData would answer that with a
    // message box, so it is passed over here.
    if (typed.IsEmpty() || _wtoi(typed.GetString()) == 0 || !UpdateData(TRUE))
        return;
    // ApplyMultiline is about to refill the multi-line field from the box; without this copy the
    // typed lines would be lost.
    if (m_bMultiline && m_box.Box() != nullptr)
        m_box.Box()->SetWindowText(MarkedLines(m_strMultiline));
    ApplyMultiline();
}

void CTextInputDialog::OnStateChanged()
{
    if (m_bReady && UpdateData(TRUE))
        UpdateControlStates();
}

// The buttons keep their own state, which OnOK reads through IsOn; it does not pass through
// UpdateData.
void CTextInputDialog::OnBold() { m_btnBold.Flip(); }
void CTextInputDialog::OnSlant() { m_btnSlant.Flip(); }
void CTextInputDialog::OnUnderline() { m_btnUnderline.Flip(); }

void CTextInputDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CString text;
    if (m_bMultiline) {
        text = MarkedLines(m_strMultiline);
    } else {
        text = BoxText();
    }
    // The marked form is measured, so a line break counts as one character. The check comes before
    // anything is stored: a text too long leaves the entity and the settings as they were.
    if (text.GetLength() > kMaxTextLength) {
        AfxMessageBox(IDS_TEXT_TOO_LONG);
        if (m_bMultiline) {
            if (CWnd* field = GetDlgItem(IDC_MULTILINE_TEXT))
                field->SetFocus();
        } else if (CWnd* single = m_box.Field(GetDlgItem(IDC_TEXT_PLACE))) {
            single->SetFocus();
        }
        return;
    }
    m_strText = text;
    LastEntered() = text;
    CProgramSettings& settings = TheProgramSettings();
    settings.textinput.multiline = m_bMultiline;
    settings.textinput.rows = static_cast<int>(m_nLines);

    if (m_pEntity != nullptr) {
        // The caller's entity is changed in place, and nowhere before this point, so a cancelled
        // dialog leaves it untouched.
        CText& t = *m_pEntity;
        t.m_dWratio = m_dWidthRatio;
        t.m_dIntervalRatio = m_dIntervalRatio;
        t.m_dLfInterval = m_dLfInterval;
        t.m_nLeMethod = m_nLfMethod;
        t.m_bProportional = m_bProportional;
        t.m_bLfLeft = m_bLfLeft;
        t.m_bBold = m_btnBold.IsOn() ? 1 : 0;
        // For a new text the current slant is stored below as 1.0 instead; OnInitDialog takes
        // either value as on, since it tests for not 0.
        t.m_dSlant = m_btnSlant.IsOn() ? kTextSlant : 0.0;
        t.m_bUnderLine = m_btnUnderline.IsOn() ? 1 : 0;
        t.m_dHeight = m_sizeCombo.GetSize();
        t.m_dAngle = m_angleCombo.GetAngle();
        WORD h = t.m_nPosiH;
        WORD v = t.m_nPosiV;
        if (m_originCombo.GetOrigin(h, v)) {
            t.m_nPosiH = h;
            t.m_nPosiV = v;
        }
        t.SetText(kvtools::TextWithLineBreaks(text).GetString());
        t.m_bVertical = static_cast<short>(m_nWriting);
    } else {
        CString sizeText;
        m_sizeCombo.GetWindowText(sizeText);
        // The sign is dropped, and an unreadable or zero size becomes 1.0: "-5" gives 5, "abc"
        // gives 1.
        double size = std::fabs(_wtof(sizeText.GetString()));
        if (size == 0.0)
            size = 1.0;
        // An unchanged value is not set again, and no command goes to the frame.
        if (size != CEntity::GetCurrentTextSize()) {
            CEntity::SetCurrentTextSize(size);
            PostToFrame(FC_TEXT_SIZE_CHANGED);
        }
        CString angleText;
        m_angleCombo.GetWindowText(angleText);
        double angle = _wtof(angleText.GetString());
        // Whole turns are taken off until the angle lies between -360 and 360, both excluded. 750
        // becomes 30 and -400 becomes -40; the sign is kept.
        while (angle <= -360.0)
            angle += 360.0;
        while (angle >= 360.0)
            angle -= 360.0;
        if (angle != CEntity::GetCurrentTextAngle()) {
            CEntity::SetCurrentTextAngle(angle);
            PostToFrame(FC_TEXT_ANGLE_CHANGED);
        }
        WORD h = 0;
        WORD v = 0;
        if (m_originCombo.GetOrigin(h, v) &&
            (h != CEntity::GetCurrentTextPosiH() || v != CEntity::GetCurrentTextPosiV())) {
            CEntity::SetCurrentTextPosiH(h);
            CEntity::SetCurrentTextPosiV(v);
            PostToFrame(FC_TEXT_ORIGIN_CHANGED);
        }
        CEntity::SetCurrentTextWratio(m_dWidthRatio);
        CEntity::SetCurrentTextPratio(m_dIntervalRatio);
        CEntity::SetCurrentTextPitch(m_dLfInterval);
        CEntity::SetCurrentTextSlant(m_btnSlant.IsOn() ? 1.0 : 0.0);
        CEntity::SetCurrentTextBold(m_btnBold.IsOn() ? TRUE : FALSE);
        CEntity::SetCurrentTextUnderLine(m_btnUnderline.IsOn() ? TRUE : FALSE);
        // The writing direction is not among the settings stored here; for a new text it stays in
        // m_nWriting.
        settings.font.lemethod = m_nLfMethod;
        settings.font.proportional = m_bProportional;
        settings.font.vtextlfleft = m_bLfLeft;
    }
    EndDialog(IDOK);
}

void CTextInputDialog::OnDestroy()
{
    // WM_DESTROY reaches the dialog before its child windows are destroyed, so the borrowed box
    // can still be given back.
    ReturnInputBox();
    CDialog::OnDestroy();
}
