/*
 * Shows the commands that can take a key in a two-column list and lets the user bind or remove
 * keys. Rows come from the fixed kShortcutList and carry their command id as item data, 0 for a
 * heading, and every later action finds its command through that number. Assigning opens
 * CKeyTypingDlg, which polls the keyboard on a timer instead of handling key messages, and its
 * result goes into the table only after the table accepts it. Edits act at once on the table the
 * caller passed in, and the file is written when the window is destroyed.
 */
#include "app/ShortcutDialog.h"

#include "app/LentraxApp.h"
#include "app/ShortcutTable.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Help.h"
#include "platform/win/WinApi.h"
#include "settings/SettingsHost.h"

namespace {

constexpr UINT_PTR kKeyPollTimer = 32;

// Headings carry their string (29400 on: "<Select>" ...), commands 0.
const KvShortcutListEntry kShortcutList[] = {
    {0, 29400},
    {32812},
    {0, 29401},
    {32822}, {32823}, {32904}, {32824}, {32825},
    {32832}, {32836}, {32880}, {32838}, {32841},
    {0, 29402},
    {32827}, {32828}, {32830},
    {0, 29403},
    {32826}, {32831}, {32888}, {32833}, {32834},
    {32835}, {32839}, {32911}, {32912}, {32913},
    {0, 29404},
    {33059}, {33060}, {33061}, {33063}, {33232},
    {33150}, {33829},
    {0, 29405},
    {32843}, {32846}, {32849}, {32879}, {33228},
    {33230}, {33643}, {33122},
    {0, 29406},
    {32881}, {32897}, {32898}, {32882}, {32900},
    {0, 29407},
    {33080}, {33082}, {33083},
    {0, 29408},
    {33114}, {33371}, {33372}, {33373}, {33116},
    {33335}, {33320},
    {0, 29409},
    {33352}, {33353}, {33393}, {33593}, {33596},
    {33607}, {33619},
    {0, 29410},
    {33129}, {33130},
    {0, 29411},
    {33056}, {33057}, {33090}, {33091}, {33903},
    {33904}, {33580}, {33124}, {33201}, {33484},
    {33598},
    {0, 29412},
    {33257}, {33258}, {33259}, {33260}, {33728},
    {33261}, {33708}, {33262}, {33263}, {32901},
    {33256}, {32851}, {33026},
    {0, 29413},
    {33016}, {33276},
    {0, 29414},
    {33100}, {33101}, {33103}, {33104}, {32771},
    {32774}, {33264}, {33265}, {33266}, {33290},
    {33289}, {33378}, {33478}, {32852}, {32862},
    {33003}, {33029}, {33686}, {33770}, {33691},
    {33886}, {33384}, {33883}, {33180}, {57650},
    {57651}, {57652},
};

// The keys the capture dialog takes, in code order.
template <typename Visit>
void ForEachCaptureKey(Visit visit)
{
    // Virtual key codes of digits and letters equal their ASCII codes, so character ranges serve
    // here. The rising order matters to PollKeys, which keeps the last held key it is shown.
    for (int vk = '0'; vk <= '9'; ++vk)
        visit(vk);
    for (int vk = 'A'; vk <= 'Z'; ++vk)
        visit(vk);
    for (int vk = VK_F1; vk <= VK_F24; ++vk)
        visit(vk);
}

// The high bit says the key is down now. The low bit is masked off because it can report a press
// that is already over.
bool KvKeyHeld(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

}  // namespace

const KvShortcutListEntry* KvShortcutListEntries(int& count)
{
    // Headings are counted too, so the number is larger than that of the commands.
    count = static_cast<int>(sizeof kShortcutList / sizeof kShortcutList[0]);
    return kShortcutList;
}

CString KvCommandShortName(int command)
{
    CString text;
    if (!text.LoadString(static_cast<UINT>(command)))
        return CString();
    const int lineBreak = text.Find(L'\n');
    // Covers both -1 (no line break) and 0 (nothing before it).
    if (lineBreak <= 0)
        return CString();
    // For example "Open a file\nOpen" has its break at 11, so the text from 12 on, "Open", is the
    // name. A second break, if there is one, ends it.
    CString name = text.Mid(lineBreak + 1);
    const int next = name.Find(L'\n');
    return next >= 0 ? name.Left(next) : name;
}

// ---- key capture ----

BEGIN_MESSAGE_MAP(CKeyTypingDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CKeyTypingDlg::CKeyTypingDlg(CWnd* parent) : CDialog(IDD_KEY_TYPING, parent) {}

bool CKeyTypingDlg::IsAnyCaptureKeyDown()
{
    bool down = false;
    // The visit goes over all keys, but after the first held one the short circuit asks the system
    // no more.
    ForEachCaptureKey([&](int vk) { down = down || KvKeyHeld(vk); });
    return down;
}

BOOL CKeyTypingDlg::OnInitDialog()
{
    // The base call runs DoDataExchange and comes before the wait, which blocks this thread for
    // about five seconds at most.
    CDialog::OnInitDialog();
    // The key that opened the dialog must be let go first, or it would be
    // taken at once. Bounded, so a stuck key cannot hang the program.
    for (int tries = 0; tries < 500 && IsAnyCaptureKeyDown(); ++tries)
        Sleep(10);
    // Polling starts only now, so no tick can see the opening key while the wait runs. If the wait
    // ran out, a key still held is taken at the first tick.
    SetTimer(kKeyPollTimer, 10);
    return TRUE;
}

bool CKeyTypingDlg::PollKeys()
{
    int found = 0;
    // Each held key overwrites the one before, so the highest code wins: with A (65) and F1 (112)
    // both down, found ends as 112.
    ForEachCaptureKey([&](int vk) {
        if (KvKeyHeld(vk))
            found = vk;
    });
    if (found == 0)
        return false;
    m_wKey = static_cast<WORD>(found);
    // Shift gives 1 and Ctrl 2, so both give 3. They are sampled together with the key and must be
    // down at that moment; Alt is not looked at.
    m_bModifiers = static_cast<BYTE>((KvKeyHeld(VK_SHIFT) ? 1 : 0) | (KvKeyHeld(VK_CONTROL) ? 2 : 0));
    // The timer stops before the dialog ends, so a late tick cannot replace the captured key.
    KillTimer(kKeyPollTimer);
    EndDialog(IDOK);
    return true;
}

void CKeyTypingDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kKeyPollTimer)
        PollKeys();
    else
        CDialog::OnTimer(nIDEvent);
}

// ---- the setting dialog ----

BEGIN_MESSAGE_MAP(CShortcutDialog, CDialog)
    ON_BN_CLICKED(IDC_SHORTCUT_ASSIGN, OnAssign)
    ON_BN_CLICKED(IDC_SHORTCUT_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_SHORTCUT_HELP, OnHelpButton)
    ON_WM_DESTROY()
    ON_NOTIFY(NM_CLICK, IDC_SHORTCUT_LIST, OnListClick)
    ON_NOTIFY(NM_DBLCLK, IDC_SHORTCUT_LIST, OnListDoubleClick)
    ON_NOTIFY(LVN_KEYDOWN, IDC_SHORTCUT_LIST, OnListKeyDown)
END_MESSAGE_MAP()

CShortcutDialog::CShortcutDialog(CShortcutTable& table, const CString& savePath, CWnd* parent)
    : CDialog(IDD_SHORTCUT_SETTING, parent), m_table(table), m_savePath(savePath)
{
}

void CShortcutDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SHORTCUT_LIST, m_list);
}

BOOL CShortcutDialog::OnInitDialog()
{
    // Must come first: it runs DoDataExchange, which attaches m_list to its control, and the calls
    // below need that window.
    CDialog::OnInitDialog();
    m_list.SetHighlightType(2);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const bool japanese = CLentraxApp::GetResourceLanguage() == 1;
    CString command, key;
    command.LoadString(IDS_SHORTCUT_COMMAND);
    key.LoadString(IDS_SHORTCUT_KEY);
    m_list.InsertColumn(0, command, LVCFMT_LEFT, ScaleSettingsSize(japanese ? 233 : 300));
    m_list.InsertColumn(1, key, LVCFMT_LEFT, ScaleSettingsSize(110));

    int count = 0;
    const KvShortcutListEntry* entries = KvShortcutListEntries(count);
    int row = 0;
    // row counts the rows really inserted and falls behind i whenever a command has no short name
    // and is skipped. Item data and key text must therefore use row, not i.
    for (int i = 0; i < count; ++i) {
        const KvShortcutListEntry& e = entries[i];
        if (e.command == 0) {
            CString heading;
            heading.LoadString(e.heading);
            m_list.InsertItem(row, heading);
            m_list.SetItemData(row, 0);
            ++row;
            continue;
        }
        const CString name = KvCommandShortName(e.command);
        if (name.IsEmpty())
            continue;
        m_list.InsertItem(row, CString(L"   ") + name);
        m_list.SetItemData(row, static_cast<DWORD_PTR>(e.command));
        for (size_t k = 0; k < m_table.Count(); ++k)
            if (m_table.At(k).m_nCommand == e.command) {
                const CString text = CShortcutTable::KeyText(m_table.At(k).m_wKey, m_table.At(k).m_bModifiers);
                // A key without a name leaves the column as it is.
                if (!text.IsEmpty())
                    m_list.SetItemText(row, 1, text);
            }
        ++row;
    }
    UpdateButtons();
    return TRUE;
}

// Returns 0 both for no selection and for a heading, so callers need a single test before they
// touch the table.
int CShortcutDialog::SelectedCommand() const
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? 0 : static_cast<int>(m_list.GetItemData(row));
}

// Assign needs a command row; Delete also needs text in the key column. Since that text is read
// from the list and not from the table, the column must be brought up to date before this is
// called.
void CShortcutDialog::UpdateButtons()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    const bool command = row >= 0 && m_list.GetItemData(row) != 0;
    GetDlgItem(IDC_SHORTCUT_ASSIGN)->EnableWindow(command ? TRUE : FALSE);
    GetDlgItem(IDC_SHORTCUT_DELETE)->EnableWindow(command && !m_list.GetItemText(row, 1).IsEmpty() ? TRUE : FALSE);
}

// Brings the key column in line with the table after a change. A command without a binding gets an
// empty cell, while a binding whose key has no name leaves the old text standing.
void CShortcutDialog::ShowKeyOf(int row, int command)
{
    const CShortcut* s = m_table.Find(command);
    const CString text = s != nullptr ? CShortcutTable::KeyText(s->m_wKey, s->m_bModifiers) : CString();
    if (s == nullptr || !text.IsEmpty())
        m_list.SetItemText(row, 1, text);
}

void CShortcutDialog::AssignSelected()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    const int command = SelectedCommand();
    if (command == 0)
        return;
    // Repeats until a key is accepted or the capture is cancelled. Each round builds a new dialog,
    // so m_wKey starts at 0 again.
    for (;;) {
        CKeyTypingDlg capture(this);
        if (capture.DoModal() != IDOK)
            return;
        // PollKeys is not the only way a CDialog can end with IDOK. Without a captured key the
        // binding stays as it was.
        if (capture.m_wKey == 0)
            break;
        // The check does not ask whose binding it finds, so the command's own present key counts
        // as used too.
        if (m_table.IsAssignable(capture.m_wKey, capture.m_bModifiers)) {
            m_table.Assign(command, capture.m_wKey, capture.m_bModifiers);
            break;
        }
        AfxMessageBox(IDS_KEY_ALREADY_USED);
    }
    ShowKeyOf(row, command);
    UpdateButtons();
}

void CShortcutDialog::DeleteSelected()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    const int command = SelectedCommand();
    // A heading stops at the first test and never reaches Remove, whose false result leaves row
    // and buttons alone.
    if (command == 0 || !m_table.Remove(command))
        return;
    m_list.SetItemText(row, 1, L"");
    UpdateButtons();
}

void CShortcutDialog::OnAssign() { AssignSelected(); }
void CShortcutDialog::OnDelete() { DeleteSelected(); }

// Help contexts of commands are the command id plus 0x10000, here 33253 + 65536 = 98789.
void CShortcutDialog::OnHelpButton() { AfxGetApp()->WinHelp(0x10000 + ID_SHORTCUT_SETTING, HELP_CONTEXT); }

void CShortcutDialog::OnDestroy()
{
    // Every way of closing passes here, Cancel included, so edits already made in m_table are
    // written in that case too.
    m_table.Save(m_savePath);
    CDialog::OnDestroy();
}

void CShortcutDialog::OnListClick(NMHDR*, LRESULT* result)
{
    UpdateButtons();
    *result = 0;
}

void CShortcutDialog::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    AssignSelected();
    *result = 0;
}

void CShortcutDialog::OnListKeyDown(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    // The notification comes from the list, so these letters act only while the list has the
    // focus.
    switch (reinterpret_cast<NMLVKEYDOWN*>(nm)->wVKey) {
    case 'A':
    case 97:
        AssignSelected();
        break;
    case 'C':
    case 99:
        EndDialog(IDCANCEL);
        break;
    case 'D':
    case 100:
        DeleteSelected();
        break;
    case 'H':
    case 104:
        OnHelpButton();
        break;
    default:
        break;
    }
}
