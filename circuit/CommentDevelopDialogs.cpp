/*
 * Carries option values between dialog controls, member variables and two stores, the application
 * profile and the program settings. The base OnInitDialog copies members into the controls, so
 * values have to be in the members before it runs, and anything that reads control states comes
 * after it. On OK the values return through UpdateData(TRUE), and a failed check keeps the dialog
 * open. The compound dialog chains into the line-break confirmation before it closes. Address
 * settings are loaded and saved by explicit calls, while the confirmation reads and writes its own
 * profile entries.
 */
#include "circuit/CommentDevelopDialogs.h"

#include "common/NumberPartFields.h"
#include "common/NumberingText.h"
#include "controls/DialogItems.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "resources/ids/commenteditor.h"
#include "settings/ProgramSettings.h"

namespace {

constexpr const wchar_t* kAddressSection = L"ECAA";
constexpr const wchar_t* kCommentSection = L"EDITCOMMENT";

// Without an application object the fallback is returned, so a dialog still opens with usable
// values.
int DevelopProfileInt(const wchar_t* section, const wchar_t* key, int fallback)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(section, key, fallback)) : fallback;
}

CString DevelopProfileText(const wchar_t* section, const wchar_t* key, const wchar_t* fallback)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetProfileString(section, key, fallback) : CString(fallback);
}

// Does nothing without an application object, and the outcome of the write is not reported to the
// caller.
void WriteDevelopInt(const wchar_t* section, const wchar_t* key, int value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(section, key, value);
}

void WriteDevelopText(const wchar_t* section, const wchar_t* key, const CString& value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(section, key, value);
}

// Reads the check box itself rather than a member, so it works between data exchanges, but at
// start-up it must follow the base OnInitDialog that sets the box.
void EnableLineBreakControls(CWnd* dialog, UINT turn, UINT bytes, UINT wrap)
{
    const BOOL on = dialog->IsDlgButtonChecked(static_cast<int>(turn)) == BST_CHECKED;
    for (UINT id : {bytes, wrap})
        KvEnableDlgItem(dialog, static_cast<int>(id), on);
}

}  // namespace

CString BuildAddressText(const CString& front, const CString& centre, const CString& rear, const CString& delimiter1,
                         const CString& delimiter2, int lineFeedMode)
{
    return JoinTextParts(front, centre, rear, delimiter1, delimiter2, lineFeedMode);
}

// ---- Allocate Addresses Automatically ----

BEGIN_MESSAGE_MAP(CEditCommentAutoAddressDialog, CDialog)
    ON_EN_CHANGE(CEditCommentAutoAddressDialog::IDC_FRONT, OnTextChanged)
    ON_EN_CHANGE(CEditCommentAutoAddressDialog::IDC_CENTRE, OnTextChanged)
    ON_EN_CHANGE(CEditCommentAutoAddressDialog::IDC_REAR, OnTextChanged)
    ON_EN_CHANGE(CEditCommentAutoAddressDialog::IDC_DELIMITER1, OnTextChanged)
    ON_EN_CHANGE(CEditCommentAutoAddressDialog::IDC_DELIMITER2, OnTextChanged)
    ON_CBN_SELCHANGE(CEditCommentAutoAddressDialog::IDC_LINE_FEED, OnTextChanged)
END_MESSAGE_MAP()

CEditCommentAutoAddressDialog::CEditCommentAutoAddressDialog(CWnd* parent) : CDialog(IDD, parent) {}

// The fallbacks equal the members' initial values, so an empty profile gives the same dialog as a
// fresh object. Call it before the dialog opens; OnInitDialog does not load the profile.
void CEditCommentAutoAddressDialog::ReadSettings()
{
    m_strFront = DevelopProfileText(kAddressSection, L"HT", L"X");
    m_strCentre = DevelopProfileText(kAddressSection, L"MT", L"000");
    m_strRear = DevelopProfileText(kAddressSection, L"TT", L"");
    m_nFrontMode = DevelopProfileInt(kAddressSection, L"HM", 0);
    m_nCentreMode = DevelopProfileInt(kAddressSection, L"MM", 3);
    m_nRearMode = DevelopProfileInt(kAddressSection, L"TM", 0);
    m_nLineFeed = DevelopProfileInt(kAddressSection, L"LF", 0);
    m_strDelimiter1 = DevelopProfileText(kAddressSection, L"SEP1", L"");
    m_strDelimiter2 = DevelopProfileText(kAddressSection, L"SEP2", L"");
}

// Stores the members, which take the user's input only when the dialog is accepted, so call it
// after IDOK.
void CEditCommentAutoAddressDialog::WriteSettings() const
{
    WriteDevelopText(kAddressSection, L"HT", m_strFront);
    WriteDevelopText(kAddressSection, L"MT", m_strCentre);
    WriteDevelopText(kAddressSection, L"TT", m_strRear);
    WriteDevelopInt(kAddressSection, L"HM", m_nFrontMode);
    WriteDevelopInt(kAddressSection, L"MM", m_nCentreMode);
    WriteDevelopInt(kAddressSection, L"TM", m_nRearMode);
    WriteDevelopInt(kAddressSection, L"LF", m_nLineFeed);
    WriteDevelopText(kAddressSection, L"SEP1", m_strDelimiter1);
    WriteDevelopText(kAddressSection, L"SEP2", m_strDelimiter2);
}

void CEditCommentAutoAddressDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    KvExchangeNumberParts(pDX, {IDC_FRONT, IDC_CENTRE, IDC_REAR, IDC_DELIMITER1, IDC_DELIMITER2}, m_strFront, m_strCentre,
                          m_strRear, m_strDelimiter1, m_strDelimiter2);
    // The modes are kept as list positions, and WriteSettings saves those numbers. Reordering the
    // combo strings would therefore change the meaning of profiles already saved.
    DDX_CBIndex(pDX, IDC_FRONT_MODE, m_nFrontMode);
    DDX_CBIndex(pDX, IDC_CENTRE_MODE, m_nCentreMode);
    DDX_CBIndex(pDX, IDC_REAR_MODE, m_nRearMode);
    DDX_CBIndex(pDX, IDC_LINE_FEED, m_nLineFeed);
}

BOOL CEditCommentAutoAddressDialog::OnInitDialog()
{
    // The lists must be filled before the base OnInitDialog, whose data exchange selects entries
    // by index: in an empty combo nothing could be selected. Five entries allow modes 0 to 4, so
    // the default centre mode 3 picks the fourth.
    for (UINT id : {IDC_FRONT_MODE, IDC_CENTRE_MODE, IDC_REAR_MODE})
        KvFillComboWithStrings(this, static_cast<int>(id), IDS_ADDRESS_MODE_FIX, 5);
    KvFillComboWithStrings(this, static_cast<int>(IDC_LINE_FEED), IDS_ADDRESS_LF_NONE, 3);
    // EM_LIMITTEXT restrains typing only; a longer text set by the program is not cut by it.
    for (UINT id : {IDC_FRONT, IDC_CENTRE, IDC_REAR})
        SendDlgItemMessage(static_cast<int>(id), EM_LIMITTEXT, 10);
    for (UINT id : {IDC_DELIMITER1, IDC_DELIMITER2})
        SendDlgItemMessage(static_cast<int>(id), EM_LIMITTEXT, 1);
    CDialog::OnInitDialog();
    // Selecting a combo entry from code sends no CBN_SELCHANGE, so the first preview is built
    // explicitly.
    UpdatePreview();
    return TRUE;
}

// Takes the texts straight from the controls, leaving the members untouched until OK. The three
// mode combos play no part in the result, which is why their changes have no handler.
void CEditCommentAutoAddressDialog::UpdatePreview()
{
    CString front, centre, rear, first, second;
    GetDlgItemText(IDC_FRONT, front);
    GetDlgItemText(IDC_CENTRE, centre);
    GetDlgItemText(IDC_REAR, rear);
    GetDlgItemText(IDC_DELIMITER1, first);
    GetDlgItemText(IDC_DELIMITER2, second);
    const int lineFeed = static_cast<int>(SendDlgItemMessage(IDC_LINE_FEED, CB_GETCURSEL));
    // CB_GETCURSEL gives -1 when nothing is selected; that counts as mode 0.
    SetDlgItemText(IDC_PREVIEW, BuildAddressText(front, centre, rear, first, second, lineFeed < 0 ? 0 : lineFeed));
}

void CEditCommentAutoAddressDialog::OnTextChanged() { UpdatePreview(); }

// ---- Compound Development ----

BEGIN_MESSAGE_MAP(CEditCommentExpDialog, CDialog)
    ON_BN_CLICKED(CEditCommentExpDialog::IDC_COMMENTS, OnCheck)
    ON_BN_CLICKED(CEditCommentExpDialog::IDC_MARKS, OnCheck)
END_MESSAGE_MAP()

CEditCommentExpDialog::CEditCommentExpDialog(CWnd* parent) : CDialog(IDD, parent) {}

void CEditCommentExpDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_COMMENTS, m_bComments);
    // The radio index is 0 for the first button of the group and 1 for the second. CommentMode
    // passes it on as it is, whereas MarkMode adds 1 because its 0 means no marks.
    DDX_Radio(pDX, IDC_MAIN, m_nCommentKind);
    DDX_Check(pDX, IDC_MARKS, m_bMarks);
    DDX_Radio(pDX, IDC_FUNCTION_CODE, m_nMarkKind);
}

BOOL CEditCommentExpDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateEnabling();
    return TRUE;
}

void CEditCommentExpDialog::UpdateEnabling()
{
    const BOOL comments = IsDlgButtonChecked(IDC_COMMENTS) == BST_CHECKED;
    const BOOL marks = IsDlgButtonChecked(IDC_MARKS) == BST_CHECKED;
    for (UINT id : {IDC_MAIN, IDC_MAIN_SUB})
        KvEnableDlgItem(this, static_cast<int>(id), comments);
    for (UINT id : {IDC_FUNCTION_CODE, IDC_ADDRESS})
        KvEnableDlgItem(this, static_cast<int>(id), marks);
    // With both boxes off the request would be comment mode 2 and mark mode 0, nothing to develop,
    // so OK is disabled.
    KvEnableDlgItem(this, IDOK, comments || marks);
}

void CEditCommentExpDialog::OnCheck() { UpdateEnabling(); }

void CEditCommentExpDialog::OnOK()
{
    // The members must be current first, since both the choice of confirmation and its mode depend
    // on them.
    if (!UpdateData(TRUE))
        return;
    if (m_bComments) {
        CExpCommentWarnDialog warn(this);
        // Has to be set before DoModal, because the confirmation picks its text while
        // initialising.
        warn.m_nMode = m_nCommentKind;
        if (warn.DoModal() != IDOK)
            return;
    } else if (AfxMessageBox(IDS_COMPOUND_DEVELOP_Q, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        // Declining either confirmation returns without EndDialog, so this dialog stays open with
        // its choices intact.
        return;
    }
    EndDialog(IDOK);
}

// ---- Develop Comments ----

BEGIN_MESSAGE_MAP(CExpCommentWarnDialog, CDialog)
    ON_BN_CLICKED(CExpCommentWarnDialog::IDC_TURN, OnTurn)
    ON_BN_CLICKED(CExpCommentWarnDialog::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CExpCommentWarnDialog::CExpCommentWarnDialog(CWnd* parent) : CDialog(IDD, parent) {}

void CExpCommentWarnDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_TURN, m_bTurn);
    DDX_Text(pDX, IDC_TURN_BYTES, m_nTurnBytes);
    // Follows the exchange of the same field so that a rejected value, such as 7 or 256, puts the
    // focus back on that box.
    DDV_MinMaxInt(pDX, m_nTurnBytes, 8, 255);
    DDX_Check(pDX, IDC_WORD_WRAP, m_bWordWrap);
}

BOOL CExpCommentWarnDialog::OnInitDialog()
{
    // Replaces whatever the opener put in these three members; only m_nMode is taken from outside.
    m_bTurn = DevelopProfileInt(kCommentSection, L"TURN", 1);
    m_nTurnBytes = DevelopProfileInt(kCommentSection, L"TURNBYTES", 32);
    m_bWordWrap = DevelopProfileInt(kCommentSection, L"WORDWRAP", 1);
    CDialog::OnInitDialog();
    // Hides the text that does not apply: mode 0 keeps IDC_TEXT_MAIN, any other mode keeps
    // IDC_TEXT_MAIN_SUB.
    KvShowDlgItem(this, m_nMode == 0 ? IDC_TEXT_MAIN_SUB : IDC_TEXT_MAIN, SW_HIDE);
    EnableLineBreakControls(this, IDC_TURN, IDC_TURN_BYTES, IDC_WORD_WRAP);
    ::MessageBeep(MB_ICONQUESTION);
    return TRUE;
}

void CExpCommentWarnDialog::OnTurn() { EnableLineBreakControls(this, IDC_TURN, IDC_TURN_BYTES, IDC_WORD_WRAP); }

void CExpCommentWarnDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Saved only after validation, so cancelling leaves the profile alone. The compound dialog's
    // instance is a local that it never reads back, so from there the options survive only through
    // the profile.
    WriteDevelopInt(kCommentSection, L"TURN", m_bTurn);
    WriteDevelopInt(kCommentSection, L"TURNBYTES", m_nTurnBytes);
    WriteDevelopInt(kCommentSection, L"WORDWRAP", m_bWordWrap);
    EndDialog(IDOK);
}

void CExpCommentWarnDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0x10000 + IDD);
}

// ---- Development Setting ----

BEGIN_MESSAGE_MAP(CExpcomSymnbDlg, CDialog)
    ON_BN_CLICKED(CExpcomSymnbDlg::IDC_TURN, OnTurn)
    ON_BN_CLICKED(CExpcomSymnbDlg::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CExpcomSymnbDlg::CExpcomSymnbDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CExpcomSymnbDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SYMBOL_MAIN, m_nSymbolMain);
    DDV_MinMaxInt(pDX, m_nSymbolMain, 1, 9999);
    DDX_Text(pDX, IDC_SYMBOL_MAIN_SUB, m_nSymbolMainSub);
    DDV_MinMaxInt(pDX, m_nSymbolMainSub, 1, 9999);
    DDX_Check(pDX, IDC_TURN, m_bTurn);
    DDX_Text(pDX, IDC_TURN_BYTES, m_nTurnBytes);
    DDV_MinMaxInt(pDX, m_nTurnBytes, 8, 255);
    DDX_Check(pDX, IDC_WORD_WRAP, m_bWordWrap);
    DDX_Check(pDX, IDC_COIL_IN_GC, m_bCoilInGc);
}

BOOL CExpcomSymnbDlg::OnInitDialog()
{
    // Any nonzero setting becomes 1, a plain checked state. The other members keep what the opener
    // supplied.
    m_bCoilInGc = TheProgramSettings().editcomment.coilingc != 0;
    CDialog::OnInitDialog();
    EnableLineBreakControls(this, IDC_TURN, IDC_TURN_BYTES, IDC_WORD_WRAP);
    return TRUE;
}

void CExpcomSymnbDlg::OnTurn() { EnableLineBreakControls(this, IDC_TURN, IDC_TURN_BYTES, IDC_WORD_WRAP); }

void CExpcomSymnbDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Only this option is stored here; symbol numbers and line-break values stay in the members
    // for the opener to collect.
    TheProgramSettings().editcomment.coilingc = m_bCoilInGc ? 1 : 0;
    EndDialog(IDOK);
}

void CExpcomSymnbDlg::OnHelpButton()
{
    // The help number is built from 33294, not from this dialog's IDD as in the confirmation, so
    // changing the template number does not alter it.
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0x10000 + 33294);
}
