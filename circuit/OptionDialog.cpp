/*
 * Runs the dialog that edits one option area, either as an option number with comments and state
 * or as a condition over other options. KvEditOptionArea and KvEditNewOptionArea start it and copy
 * the results back after OK. While it is open, the two mode buttons hold the current mode:
 * ShowMode sets them, ApplyEnabling reads them to switch controls on and off, and DoDataExchange
 * turns them into m_nMode. OnOK checks the text of the chosen mode with the validity functions
 * before the members are filled.
 */
#include "circuit/OptionDialog.h"

#include "common/OptionMap.h"
#include "common/TextSearch.h"
#include "controls/DialogItems.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Option.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Edit.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/ViewEditHost.h"

#include <cwchar>

namespace kvoptiondialog {

constexpr int IDC_MODE_NUMBER = 1978;
constexpr int IDC_MODE_CONDITION = 1055;
constexpr int IDC_NUMBER = 2073;
constexpr int IDC_MAIN_COMMENT = 2075;
constexpr int IDC_SUB_COMMENT = 2077;
constexpr int IDC_CONDITION = 2079;
constexpr int IDC_WIRING = 2082;
// CheckRadioButton clears the ids from IDC_OFF to IDC_ON, so the two must stay adjacent, with no
// other button between.
constexpr int IDC_OFF = 1116;
constexpr int IDC_ON = 1117;
constexpr int IDC_COMMENT_POS = 2096;
constexpr int IDC_NUMBER_POS = 2097;
constexpr int IDC_COMMENT_DISPLAY = 2101;
constexpr int IDC_HELP_BUTTON = 1388;
// Labels and groups.
constexpr int IDL_NUMBER = 2072;
constexpr int IDL_MAIN_COMMENT = 2074;
constexpr int IDL_SUB_COMMENT = 2076;
constexpr int IDL_CONDITION = 2078;
constexpr int IDL_OPERATORS = 2080;
constexpr int IDL_STATE = 2081;
constexpr int IDL_COMMENT_POS = 2095;
constexpr int IDL_COMMENT_DISPLAY = 2100;

constexpr UINT IDS_INPUT_NUMBER = 25019;
constexpr UINT IDS_INPUT_CONDITION = 25020;
constexpr UINT IDS_BAD_CONDITION = 25021;
constexpr UINT IDS_BAD_NUMBER = 25022;
constexpr DWORD kHelpTopic = 99164;

// The position in an array becomes the stored code, because DDX_CBIndex exchanges the list index.
// Reordering an array would change the meaning of saved values.
constexpr UINT kWiringItems[] = {25720, 25721};
constexpr UINT kPositionItems[] = {25722, 25723, 25724, 25725};
constexpr UINT kDisplayItems[] = {25726, 25727, 25728, 25729};

template <std::size_t N>
void Fill(CWnd& dialog, int id, const UINT (&ids)[N])
{
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
    if (combo == nullptr)
        return;
    combo->ResetContent();
    for (UINT s : ids) {
        CString text;
        text.LoadString(s);
        combo->AddString(text);
    }
}

void Enable(CWnd& dialog, int id, BOOL on)
{
    KvEnableDlgItem(&dialog, id, on);
}

void Limit(CWnd& dialog, int id, int chars)
{
    if (auto* edit = static_cast<CEdit*>(dialog.GetDlgItem(id)))
        edit->LimitText(chars);
}

// Copies the font the control shows now and changes just face and character set, so the size
// stays. The edit control does not own the font it is given, so font must live as long as the
// control; the dialog keeps both fonts as members.
void SetEditFont(CWnd& dialog, int id, CFont& font, const CString& face, BYTE charSet)
{
    CWnd* edit = dialog.GetDlgItem(id);
    CFont* shown = edit != nullptr ? edit->GetFont() : nullptr;
    LOGFONTW lf{};
    if (edit == nullptr || shown == nullptr || shown->GetLogFont(&lf) == 0)
        return;
    SetLogFontFaceName(lf, face.GetString());
    lf.lfCharSet = charSet;
    if (font.CreateFontIndirect(&lf))
        edit->SetFont(&font);
}


} // namespace kvoptiondialog

// Scans once, judging each operator and parenthesis by the character before it. A&(B|!C) passes;
// &A, A&, A!B and () fail. Other characters count as part of a name and are not checked here. Null
// is treated as empty and fails.
BOOL KvIsOptionExpressionValid(const wchar_t* expression)
{
    const wchar_t* text = expression != nullptr ? expression : L"";
    const std::size_t length = std::wcslen(text);
    if (length == 0)
        return FALSE;
    int depth = 0;
    wchar_t previous = 0;   // 0 at the start
    for (std::size_t i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        const bool last = i + 1 == length;
        // '(' counts here too, since like an operator it must be followed by an operand.
        const bool afterOperator = previous == L'!' || previous == L'&' || previous == L'(' || previous == L'|';
        switch (c) {
        case L'(':
            if (previous == L')' || last)
                return FALSE;
            ++depth;
            break;
        case L')':
            // Depth is tested at each ')', so A)&(B fails at once although its parentheses balance
            // out in number.
            if (afterOperator || --depth < 0)
                return FALSE;
            break;
        case L'&':
        case L'|':
            if (afterOperator || previous == 0 || last)
                return FALSE;
            break;
        case L'!':
            // First, or after '&', '|' or '(' only.
            if (last || (previous != 0 && previous != L'&' && previous != L'|' && previous != L'('))
                return FALSE;
            break;
        default:
            break;
        }
        previous = c;
    }
    // An unclosed group would evaluate as malformed, that is always OFF.
    return depth == 0 ? TRUE : FALSE;
}

BOOL KvIsOptionNumberValid(const wchar_t* number)
{
    if (number == nullptr || *number == L'\0')
        return FALSE;
    for (const wchar_t* p = number; *p; ++p) {
        const wchar_t c = *p;
        // Plain character ranges, so full-width letters and digits are refused, and spaces too.
        const bool ok = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
                        c == L'-' || c == L'_';
        if (!ok)
            return FALSE;
    }
    return TRUE;
}


BEGIN_MESSAGE_MAP(COptionDialog, CDialog)
    ON_BN_CLICKED(kvoptiondialog::IDC_MODE_NUMBER, OnModeNumber)
    ON_BN_CLICKED(kvoptiondialog::IDC_MODE_CONDITION, OnModeCondition)
    ON_EN_KILLFOCUS(kvoptiondialog::IDC_NUMBER, OnNumberKillFocus)
    ON_BN_CLICKED(kvoptiondialog::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

COptionDialog::COptionDialog(CLentraxDoc* doc, CWnd* parent) : CDialog(IDD, parent), m_pDoc(doc) {}

void COptionDialog::DoDataExchange(CDataExchange* pDX)
{
    using namespace kvoptiondialog;
    CDialog::DoDataExchange(pDX);
    // The two mode buttons lie apart in the tab order, each its own group.
    if (pDX->m_bSaveAndValidate)
        m_nMode = IsDlgButtonChecked(IDC_MODE_CONDITION) != 0 ? 1 : 0;
    else
        ShowMode(m_nMode);
    // The fields of both modes are exchanged whatever the mode; the callers pick those that count.
    DDX_Text(pDX, IDC_NUMBER, m_strNumber);
    DDX_Text(pDX, IDC_MAIN_COMMENT, m_strMainComment);
    DDX_Text(pDX, IDC_SUB_COMMENT, m_strSubComment);
    DDX_Text(pDX, IDC_CONDITION, m_strCondition);
    DDX_CBIndex(pDX, IDC_WIRING, m_nWiring);
    DDX_Radio(pDX, IDC_OFF, m_nState);
    DDX_CBIndex(pDX, IDC_COMMENT_POS, m_nCommentPos);
    DDX_CBIndex(pDX, IDC_NUMBER_POS, m_nNumberPos);
    DDX_CBIndex(pDX, IDC_COMMENT_DISPLAY, m_nCommentDisplay);
}

BOOL COptionDialog::OnInitDialog()
{
    using namespace kvoptiondialog;
    // The combo boxes must be filled before the base call: that one runs DoDataExchange, and
    // DDX_CBIndex can only select an item that exists.
    Fill(*this, IDC_WIRING, kWiringItems);
    Fill(*this, IDC_COMMENT_POS, kPositionItems);
    Fill(*this, IDC_NUMBER_POS, kPositionItems);
    Fill(*this, IDC_COMMENT_DISPLAY, kDisplayItems);
    Limit(*this, IDC_NUMBER, 32);
    Limit(*this, IDC_MAIN_COMMENT, 64);
    Limit(*this, IDC_SUB_COMMENT, 64);
    Limit(*this, IDC_CONDITION, 64);
    CDialog::OnInitDialog();
    BYTE set = 128;
    const CString main = GetActiveDocFont2(L"ＭＳ 明朝", 128, set);
    SetEditFont(*this, IDC_MAIN_COMMENT, m_mainFont, main, set);
    set = 128;
    const CString sub = GetActiveDocFont3(L"ＭＳ 明朝", 128, set);
    SetEditFont(*this, IDC_SUB_COMMENT, m_subFont, sub, set);
    ApplyEnabling();
    return TRUE;
}

// Reads the mode from the buttons, as m_nMode does not follow them until UpdateData(TRUE). The
// wiring and number position boxes appear in neither list, so the mode does not affect them.
void COptionDialog::ApplyEnabling()
{
    using namespace kvoptiondialog;
    const BOOL condition = IsDlgButtonChecked(IDC_MODE_CONDITION) != 0;
    const BOOL number = !condition;
    for (int id : {IDC_NUMBER, IDL_NUMBER, IDC_MAIN_COMMENT, IDL_MAIN_COMMENT, IDC_SUB_COMMENT, IDL_SUB_COMMENT,
                   IDC_COMMENT_POS, IDL_COMMENT_POS, IDL_STATE, IDC_OFF, IDC_ON})
        Enable(*this, id, number);
    for (int id : {IDC_CONDITION, IDL_CONDITION, IDL_OPERATORS})
        Enable(*this, id, condition);
    // The per-area comment display counts only when the display setting
    // leaves it to each area.
    const BOOL display = number && TheProgramSettings().option.comment == 4;
    Enable(*this, IDC_COMMENT_DISPLAY, display);
    Enable(*this, IDL_COMMENT_DISPLAY, display);
}

// Sets both buttons by hand, because they are in separate groups and do not clear each other.
void COptionDialog::ShowMode(int mode)
{
    using namespace kvoptiondialog;
    CheckDlgButton(IDC_MODE_NUMBER, mode == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_MODE_CONDITION, mode == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void COptionDialog::OnModeNumber()
{
    using namespace kvoptiondialog;
    // First the buttons, then the enabling, which reads them.
    ShowMode(0);
    ApplyEnabling();
}

void COptionDialog::OnModeCondition()
{
    using namespace kvoptiondialog;
    ShowMode(1);
    ApplyEnabling();
}

// Leaving the number field fills in the comments and state that the document's option map holds
// for that number, replacing what was entered there. A number without a map entry leaves the
// fields alone.
void COptionDialog::OnNumberKillFocus()
{
    using namespace kvoptiondialog;
    if (m_pDoc == nullptr)
        return;
    CString number;
    GetDlgItemText(IDC_NUMBER, number);
    CString main, sub;
    int state = 0;
    if (number.IsEmpty() || !GetOptionMapEntry(m_pDoc->m_pOptionMap, number.GetString(), main, sub, &state))
        return;
    SetDlgItemText(IDC_MAIN_COMMENT, main);
    SetDlgItemText(IDC_SUB_COMMENT, sub);
    CheckRadioButton(IDC_OFF, IDC_ON, state != 0 ? IDC_ON : IDC_OFF);
}

void COptionDialog::OnHelpButton()
{
    using namespace kvoptiondialog;
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kHelpTopic);
}

// Checks the control texts directly, before UpdateData, so a refused entry leaves the members
// unchanged and the dialog open with the focus on the field concerned. Only the chosen mode's
// field is checked.
void COptionDialog::OnOK()
{
    using namespace kvoptiondialog;
    const BOOL condition = IsDlgButtonChecked(IDC_MODE_CONDITION) != 0;
    auto refuse = [this](UINT text, int focus) {
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* w = GetDlgItem(focus))
            w->SetFocus();
    };
    if (condition) {
        CString expression;
        GetDlgItemText(IDC_CONDITION, expression);
        CStringList names;
        if (expression.IsEmpty()) {
            refuse(IDS_INPUT_CONDITION, IDC_CONDITION);
            return;
        }
        // The syntax scan runs first; SplitOptionExpression is called only for text that passed it
        // and must not return 0.
        if (!KvIsOptionExpressionValid(expression.GetString()) ||
            SplitOptionExpression(expression.GetString(), names) == 0) {
            refuse(IDS_BAD_CONDITION, IDC_CONDITION);
            return;
        }
    } else {
        CString number;
        GetDlgItemText(IDC_NUMBER, number);
        if (number.IsEmpty()) {
            refuse(IDS_INPUT_NUMBER, IDC_NUMBER);
            return;
        }
        if (!KvIsOptionNumberValid(number.GetString())) {
            refuse(IDS_BAD_NUMBER, IDC_NUMBER);
            return;
        }
    }
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

BOOL KvEditOptionArea(CLentraxDoc* doc, KvOptionFields& fields)
{
    using namespace kvoptiondialog;
    COptionDialog dialog(doc, AfxGetMainWnd());
    // Values outside the known codes are brought to a default before the exchange, as an index
    // beyond the list would leave the combo box without a selection. A commentPos of 7 becomes 0,
    // a commentDisplay of 7 becomes 3, and a printMode other than 0 becomes 1.
    dialog.m_nMode = fields.mode == 1 ? 1 : 0;
    dialog.m_strNumber = fields.name;
    dialog.m_strMainComment = fields.comment1;
    dialog.m_strSubComment = fields.comment2;
    dialog.m_strCondition = fields.condition;
    dialog.m_nWiring = fields.printMode == 0 ? 0 : 1;
    dialog.m_nState = fields.on != 0 ? 1 : 0;
    dialog.m_nCommentPos = fields.commentPos >= 0 && fields.commentPos <= 3 ? fields.commentPos : 0;
    dialog.m_nNumberPos = fields.namePos >= 0 && fields.namePos <= 3 ? fields.namePos : 0;
    dialog.m_nCommentDisplay = fields.commentDisplay >= 0 && fields.commentDisplay <= 3 ? fields.commentDisplay : 3;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // These five apply to both modes. Below, just the chosen mode's values are taken, so an area
    // keeps its old number while it is edited as a condition, and the other way round.
    fields.mode = dialog.m_nMode;
    fields.printMode = dialog.m_nWiring;
    fields.namePos = dialog.m_nNumberPos;
    fields.commentPos = dialog.m_nCommentPos;
    fields.commentDisplay = dialog.m_nCommentDisplay;
    if (dialog.m_nMode == 1) {
        fields.condition = dialog.m_strCondition;
    } else {
        fields.name = dialog.m_strNumber;
        fields.comment1 = dialog.m_strMainComment;
        fields.comment2 = dialog.m_strSubComment;
        fields.on = dialog.m_nState;
    }
    return TRUE;
}

// A new area starts from the member defaults of COptionDialog: number mode, wiring printed, ON,
// both comments shown. Cancel leaves area untouched.
BOOL KvEditNewOptionArea(CLentraxDoc* doc, COption& area)
{
    COptionDialog dialog(doc, AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    area.m_nMode = dialog.m_nMode;
    // m_nMode and m_bByCondition carry the same choice and must be changed together.
    area.m_bByCondition = dialog.m_nMode == 1 ? 1 : 0;
    if (dialog.m_nMode == 1) {
        area.m_strCondition = dialog.m_strCondition;
    } else {
        area.m_strName = dialog.m_strNumber;
        area.m_strComment1 = dialog.m_strMainComment;
        area.m_strComment2 = dialog.m_strSubComment;
        area.m_bOn = dialog.m_nState;
    }
    area.m_nPrintMode = dialog.m_nWiring;
    area.m_nNamePos = dialog.m_nNumberPos;
    area.m_nCommentPos = dialog.m_nCommentPos;
    area.m_nCommentFlag = dialog.m_nCommentDisplay;
    return TRUE;
}
