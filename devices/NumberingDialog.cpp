/*
 * Lets the user edit the running-number settings and writes them back on OK. The constructor
 * copies the program settings and the count-up settings into members, DoDataExchange carries the
 * members to and from the controls, and OnOK checks the parts before storing them in both settings
 * and in the live text numbering. Named sets pass through the same members by way of ToSet and
 * FromSet. The m_bInit flag keeps change notifications from reading the controls while code is
 * still filling them, so it must be false around such a fill.
 */
#include "devices/NumberingDialog.h"

#include "commands/CommandMessages.h"
#include "common/CountUpSettings.h"
#include "controls/DialogItems.h"
#include "devices/ComboItems.h"
#include "common/NumberingText.h"
#include "common/PlcAddressText.h"
#include "devices/WireNoSetDialogs.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "settings/NamedSettingSets.h"
#include "settings/NumberingSet.h"
#include "settings/ProgramSettings.h"

#include <initializer_list>

namespace {

// Every control but these follows "Enable the Setting".
constexpr int kAlwaysOn[] = {IDOK, IDCANCEL, CNumberingDialog::IDC_HELP_BUTTON, CNumberingDialog::IDC_LOAD,
                             CNumberingDialog::IDC_SAVE, CNumberingDialog::IDC_HRZ_WRITE,
                             CNumberingDialog::IDC_ALTER_CHAR, CNumberingDialog::IDC_ENABLE};

// The dialog's own help topic: its template's context.
constexpr DWORD kNumberingHelpTopic = 0x10000 + CNumberingDialog::IDD;

}  // namespace

// Only the controls that feed JoinTextParts are mapped to OnPartChanged. Sort, skip, countdown and
// digit controls have no entry because the preview text does not depend on them; they are read at
// the next UpdateData(TRUE).
BEGIN_MESSAGE_MAP(CNumberingDialog, CDialog)
    ON_BN_CLICKED(IDC_ENABLE, OnEnable)
    ON_EN_CHANGE(IDC_HEAD, OnPartChanged)
    ON_EN_CHANGE(IDC_MID, OnPartChanged)
    ON_EN_CHANGE(IDC_TAIL, OnPartChanged)
    ON_EN_CHANGE(IDC_SEP1, OnPartChanged)
    ON_EN_CHANGE(IDC_SEP2, OnPartChanged)
    ON_CBN_SELCHANGE(IDC_HEAD_METHOD, OnPartChanged)
    ON_CBN_SELCHANGE(IDC_MID_METHOD, OnPartChanged)
    ON_CBN_SELCHANGE(IDC_TAIL_METHOD, OnPartChanged)
    ON_CBN_SELCHANGE(IDC_LF, OnPartChanged)
    ON_BN_CLICKED(IDC_LOAD, OnLoad)
    ON_BN_CLICKED(IDC_SAVE, OnSave)
    ON_BN_CLICKED(IDC_HRZ_WRITE, OnHrzWrite)
    ON_BN_CLICKED(IDC_ALTER_CHAR, OnAlterChar)
    ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CNumberingDialog::CNumberingDialog(CWnd* parent) : CDialog(IDD, parent)
{
    const auto& n = TheProgramSettings().numbering;
    m_strHead = n.head;
    m_strMid = n.mid;
    m_strTail = n.tail;
    m_nHeadMethod = n.headMethod;
    m_nMidMethod = n.midMethod;
    m_nTailMethod = n.tailMethod;
    m_nLf = n.lfpos;
    // The frame's switch is the one "numbering on" setting the toggle and the bar flip.
    m_bEnable = n.countup != 0 ? TRUE : FALSE;
    m_strSep1 = n.sep1;
    m_strSep2 = n.sep2;
    m_strSkip = TheCountUpSettings().alfaNotUse;
    m_nSort = n.sort;
    m_bCountdown = TheCountUpSettings().countDown;
    m_bKeta = n.ketaawase;
    // Joined here so that the first UpdateData(FALSE) already shows a preview; OnPartChanged does
    // nothing during start-up.
    m_strPreview = JoinTextParts(m_strHead, m_strMid, m_strTail, m_strSep1, m_strSep2, m_nLf);
}

void CNumberingDialog::DoDataExchange(CDataExchange* pDX)
{
    // One table serves both directions: UpdateData(FALSE) fills the controls from the members and
    // UpdateData(TRUE) reads them back. The combo boxes exchange plain indexes, so the stored
    // methods, line break and sort are positions in the item lists loaded by OnInitDialog;
    // reordering those lists changes what saved values mean.
    CDialog::DoDataExchange(pDX);
    auto text = [pDX](int id, CString& value, int limit) { ExchangeLimitedText(pDX, id, value, limit); };
    auto check = [pDX](int id, BOOL& value) { ExchangeFlag(pDX, id, value); };
    check(IDC_ENABLE, m_bEnable);
    DDX_Text(pDX, IDC_HEAD, m_strHead);
    DDX_Text(pDX, IDC_MID, m_strMid);
    DDX_Text(pDX, IDC_TAIL, m_strTail);
    DDX_CBIndex(pDX, IDC_HEAD_METHOD, m_nHeadMethod);
    DDX_CBIndex(pDX, IDC_MID_METHOD, m_nMidMethod);
    DDX_CBIndex(pDX, IDC_TAIL_METHOD, m_nTailMethod);
    DDX_CBIndex(pDX, IDC_LF, m_nLf);
    text(IDC_SEP1, m_strSep1, 1);
    text(IDC_SEP2, m_strSep2, 1);
    text(IDC_SKIP, m_strSkip, 16);
    DDX_Text(pDX, IDC_PREVIEW, m_strPreview);
    DDX_CBIndex(pDX, IDC_SORT, m_nSort);
    check(IDC_COUNTDOWN, m_bCountdown);
    check(IDC_KETA, m_bKeta);
}

BOOL CNumberingDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int id : {IDC_HEAD_METHOD, IDC_MID_METHOD, IDC_TAIL_METHOD})
        FillComboFromLines(this, id, IDS_COUNT_METHOD_ITEMS, 6);
    FillComboFromLines(this, IDC_LF, IDS_LINE_BREAK_ITEMS, 3);
    FillComboFromLines(this, IDC_SORT, IDS_SORT_DIRECTION_ITEMS, 5);
    for (int id : {IDC_HEAD, IDC_MID, IDC_TAIL, IDC_SEP1, IDC_SEP2, IDC_SKIP}) {
        KvNoInputMethod(this, id);
    }
    // The load and save pictures of the other set dialogs, with their tips.
    if (m_load.SubclassDlgItem(IDC_LOAD, this)) {
        m_load.SetIcon(742);
        m_load.SetTooltipText(24368);
    }
    if (m_save.SubclassDlgItem(IDC_SAVE, this)) {
        m_save.SetIcon(743);
        m_save.SetTooltipText(24369);
    }
    // Needed after the combo boxes are filled, since an index cannot be selected in an empty list.
    // UpdateStates comes next because it reads the check box from the screen, and m_bInit is set
    // last so that the change notifications sent by this fill are ignored.
    UpdateData(FALSE);
    UpdateStates();
    m_bInit = true;
    return TRUE;
}

void CNumberingDialog::UpdateStates()
{
    // Asks the control and not m_bEnable, which still holds the old value when the user has just
    // clicked the box.
    const BOOL on = IsDlgButtonChecked(IDC_ENABLE) != 0;
    // Walks the direct children of the dialog, labels included, so a control added to the template
    // follows the switch unless its id is put in kAlwaysOn.
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        const int id = child->GetDlgCtrlID();
        bool always = false;
        for (int a : kAlwaysOn)
            always = always || a == id;
        if (!always)
            child->EnableWindow(on);
    }
}

void CNumberingDialog::OnEnable()
{
    UpdateStates();
}

void CNumberingDialog::OnPartChanged()
{
    if (!m_bInit)
        return;
    UpdateData(TRUE);
    m_strPreview = JoinTextParts(m_strHead, m_strMid, m_strTail, m_strSep1, m_strSep2, m_nLf);
    // Writes the preview alone. A full UpdateData(FALSE) would rewrite the edit boxes, whose
    // change notifications would call this handler again.
    SetDlgItemText(IDC_PREVIEW, m_strPreview);
}

int CNumberingDialog::FirstInvalidPart() const
{
    // With numbering off the parts are not checked, so OnOK then stores them as they were typed.
    if (!m_bEnable)
        return 0;
    struct Part {
        const CString& text;
        int method;
        int id;
    };
    for (const Part& p : {Part{m_strHead, m_nHeadMethod, IDC_HEAD}, Part{m_strMid, m_nMidMethod, IDC_MID},
                          Part{m_strTail, m_nTailMethod, IDC_TAIL}}) {
        // Method 0 is a fixed text and accepts anything, an empty string too. For example, with
        // methods 0, 3, 0 only the center part is checked, and IDC_MID is returned if it does not
        // fit.
        if (p.method != 0 && IsValidNumberOfKind(p.text, p.method, FALSE) == 0)
            return p.id;
    }
    return 0;
}

void CNumberingDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Checked before anything is stored, so a refused part leaves the settings untouched and the
    // dialog open with the focus on that part.
    if (const int bad = FirstInvalidPart(); bad != 0) {
        AfxMessageBox(IDS_INPUT_RIGHT_VALUE);
        if (CWnd* w = GetDlgItem(bad))
            w->SetFocus();
        return;
    }
    auto& n = TheProgramSettings().numbering;
    n.head = m_strHead;
    n.mid = m_strMid;
    n.tail = m_strTail;
    n.headMethod = m_nHeadMethod;
    n.midMethod = m_nMidMethod;
    n.tailMethod = m_nTailMethod;
    n.lfpos = m_nLf;
    n.sep1 = m_strSep1;
    n.sep2 = m_strSep2;
    n.sort = m_nSort;
    n.ketaawase = m_bKeta;
    n.countup = m_bEnable;
    TheCountUpSettings().alfaNotUse = m_strSkip;
    TheCountUpSettings().countDown = m_bCountdown;
    // The settings above are what the next opening of the dialog reads; this shared object holds
    // the same definition for the numbering in progress, so both must be written together.
    TextNumbering& numbering = TheTextNumbering();
    numbering.parts = NumberingDefinition{m_strHead, m_strMid, m_strTail, m_nHeadMethod, m_nMidMethod,
                                          m_nTailMethod, m_strSep1, m_strSep2, m_nLf, m_bKeta};
    numbering.countUp = m_bEnable;
    // The current text restarts from the joined parts only when numbering is on; otherwise the
    // previous one is kept. It is set before the message because SendMessage returns only after
    // the main window has handled it.
    if (m_bEnable) {
        numbering.currentText = JoinTextParts(m_strHead, m_strMid, m_strTail, m_strSep1, m_strSep2, m_nLf);
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(FM_CHAR_INPUT_BOX, 0, 0);
    }
    EndDialog(IDOK);
}

void CNumberingDialog::OnHrzWrite()
{
    // The action is set before OnOK, which may close the dialog; the caller reads m_nAction after
    // the dialog has ended with IDOK.
    m_nAction = HorizontalWriting;
    OnOK();
}

void CNumberingDialog::OnAlterChar()
{
    m_nAction = AlterCharacterString;
    OnOK();
}

void CNumberingDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kNumberingHelpTopic);
}

void CNumberingDialog::ToSet(CNumberingSet& set) const
{
    // Must stay the mirror of FromSet: a field added to one side only would be lost on a save and
    // load. The enable switch is left out on purpose of both, so a set never turns numbering on or
    // off.
    set.m_strHead = m_strHead;
    set.m_strMid = m_strMid;
    set.m_strTail = m_strTail;
    set.m_nHeadMethod = m_nHeadMethod;
    set.m_nMidMethod = m_nMidMethod;
    set.m_nTailMethod = m_nTailMethod;
    set.m_nLineFeed = m_nLf;
    set.m_strSep1 = m_strSep1;
    set.m_strSep2 = m_strSep2;
    set.m_strAlfaNotUse = m_strSkip;
    set.m_strPreview = m_strPreview;
    set.m_nTextSortDir = m_nSort;
    set.m_nCountDown = m_bCountdown;
    set.m_nKetaAwase = m_bKeta;
}

void CNumberingDialog::FromSet(const CNumberingSet& set)
{
    m_strHead = set.m_strHead;
    m_strMid = set.m_strMid;
    m_strTail = set.m_strTail;
    m_nHeadMethod = set.m_nHeadMethod;
    m_nMidMethod = set.m_nMidMethod;
    m_nTailMethod = set.m_nTailMethod;
    m_nLf = set.m_nLineFeed;
    m_strSep1 = set.m_strSep1;
    m_strSep2 = set.m_strSep2;
    m_strSkip = set.m_strAlfaNotUse;
    m_strPreview = set.m_strPreview;
    m_nSort = set.m_nTextSortDir;
    m_bCountdown = set.m_nCountDown;
    m_bKeta = set.m_nKetaAwase;
}

void CNumberingDialog::OnLoad()
{
    CNumberingLoad load(this);
    if (load.DoModal() == IDOK) {
        // Reading the controls first keeps the user's present check state in m_bEnable; without it
        // the UpdateData(FALSE) below would put back an older one. FromSet then replaces the other
        // members.
        UpdateData(TRUE);  // the enabled check is not part of a set
        FromSet(load.m_result);
        // Filling an edit box sends a change notification. With the flag still true, writing the
        // front part would make OnPartChanged read the old center and rear parts back over the
        // loaded ones.
        m_bInit = false;
        UpdateData(FALSE);
        m_bInit = true;
    }
    m_load.Invalidate();
}

void CNumberingDialog::OnSave()
{
    // The set is built from the members, so the controls are read first; nothing is saved if that
    // exchange fails. The parts are not checked against their methods here.
    if (!UpdateData(TRUE))
        return;
    CNumberingSave save(this);
    if (save.DoModal() == IDOK) {
        CNumberingSet set;
        ToSet(set);
        SaveNumberingSet(save.m_strName, set, FALSE);
    }
    m_save.Invalidate();
}
