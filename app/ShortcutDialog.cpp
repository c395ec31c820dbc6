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

const KvShortcutListEntry kShortcutList[] = {
    {0, L"<Select>", L"＜選択＞"},
    {32812, nullptr, nullptr},
    {0, L"<Line>", L"＜線＞"},
    {32822, nullptr, nullptr}, {32823, nullptr, nullptr}, {32904, nullptr, nullptr}, {32824, nullptr, nullptr}, {32825, nullptr, nullptr},
    {32832, nullptr, nullptr}, {32836, nullptr, nullptr}, {32880, nullptr, nullptr}, {32838, nullptr, nullptr}, {32841, nullptr, nullptr},
    {0, L"<Box>", L"＜ボックス＞"},
    {32827, nullptr, nullptr}, {32828, nullptr, nullptr}, {32830, nullptr, nullptr},
    {0, L"<Arc>", L"＜円弧＞"},
    {32826, nullptr, nullptr}, {32831, nullptr, nullptr}, {32888, nullptr, nullptr}, {32833, nullptr, nullptr}, {32834, nullptr, nullptr},
    {32835, nullptr, nullptr}, {32839, nullptr, nullptr}, {32911, nullptr, nullptr}, {32912, nullptr, nullptr}, {32913, nullptr, nullptr},
    {0, L"<Character>", L"＜文字＞"},
    {33059, nullptr, nullptr}, {33060, nullptr, nullptr}, {33061, nullptr, nullptr}, {33063, nullptr, nullptr}, {33232, nullptr, nullptr},
    {33150, nullptr, nullptr}, {33829, nullptr, nullptr},
    {0, L"<Dimension>", L"＜寸法＞"},
    {32843, nullptr, nullptr}, {32846, nullptr, nullptr}, {32849, nullptr, nullptr}, {32879, nullptr, nullptr}, {33228, nullptr, nullptr},
    {33230, nullptr, nullptr}, {33643, nullptr, nullptr}, {33122, nullptr, nullptr},
    {0, L"<Leader Line>", L"＜引き出し線＞"},
    {32881, nullptr, nullptr}, {32897, nullptr, nullptr}, {32898, nullptr, nullptr}, {32882, nullptr, nullptr}, {32900, nullptr, nullptr},
    {0, L"<Hatching>", L"＜ハッチング＞"},
    {33080, nullptr, nullptr}, {33082, nullptr, nullptr}, {33083, nullptr, nullptr},
    {0, L"<Drawing Auxiliary>", L"＜作図補助＞"},
    {33114, nullptr, nullptr}, {33371, nullptr, nullptr}, {33372, nullptr, nullptr}, {33373, nullptr, nullptr}, {33116, nullptr, nullptr},
    {33335, nullptr, nullptr}, {33320, nullptr, nullptr},
    {0, L"<Function>", L"＜機能＞"},
    {33352, nullptr, nullptr}, {33353, nullptr, nullptr}, {33393, nullptr, nullptr}, {33593, nullptr, nullptr}, {33596, nullptr, nullptr},
    {33607, nullptr, nullptr}, {33619, nullptr, nullptr},
    {0, L"<Delete>", L"＜消去＞"},
    {33129, nullptr, nullptr}, {33130, nullptr, nullptr},
    {0, L"<Electric Circuit>", L"＜電気回路＞"},
    {33056, nullptr, nullptr}, {33057, nullptr, nullptr}, {33090, nullptr, nullptr}, {33091, nullptr, nullptr}, {33903, nullptr, nullptr},
    {33904, nullptr, nullptr}, {33580, nullptr, nullptr}, {33124, nullptr, nullptr}, {33201, nullptr, nullptr}, {33484, nullptr, nullptr},
    {33598, nullptr, nullptr},
    {0, L"<Drawing Auxiliary relations>", L"＜作図補助関係＞"},
    {33257, nullptr, nullptr}, {33258, nullptr, nullptr}, {33259, nullptr, nullptr}, {33260, nullptr, nullptr}, {33728, nullptr, nullptr},
    {33261, nullptr, nullptr}, {33708, nullptr, nullptr}, {33262, nullptr, nullptr}, {33263, nullptr, nullptr}, {32901, nullptr, nullptr},
    {33256, nullptr, nullptr}, {32851, nullptr, nullptr}, {33026, nullptr, nullptr},
    {0, L"<Screen>", L"＜画面＞"},
    {33016, nullptr, nullptr}, {33276, nullptr, nullptr},
    {0, L"<Others>", L"＜その他＞"},
    {33100, nullptr, nullptr}, {33101, nullptr, nullptr}, {33103, nullptr, nullptr}, {33104, nullptr, nullptr}, {32771, nullptr, nullptr},
    {32774, nullptr, nullptr}, {33264, nullptr, nullptr}, {33265, nullptr, nullptr}, {33266, nullptr, nullptr}, {33290, nullptr, nullptr},
    {33289, nullptr, nullptr}, {33378, nullptr, nullptr}, {33478, nullptr, nullptr}, {32852, nullptr, nullptr}, {32862, nullptr, nullptr},
    {33003, nullptr, nullptr}, {33029, nullptr, nullptr}, {33686, nullptr, nullptr}, {33770, nullptr, nullptr}, {33691, nullptr, nullptr},
    {33886, nullptr, nullptr}, {33384, nullptr, nullptr}, {33883, nullptr, nullptr}, {33180, nullptr, nullptr}, {57650, nullptr, nullptr},
    {57651, nullptr, nullptr}, {57652, nullptr, nullptr},
};

// The keys the capture dialog takes, in code order.
template <typename Visit>
void ForEachCaptureKey(Visit visit)
{
    for (int vk = '0'; vk <= '9'; ++vk)
        visit(vk);
    for (int vk = 'A'; vk <= 'Z'; ++vk)
        visit(vk);
    for (int vk = VK_F1; vk <= VK_F24; ++vk)
        visit(vk);
}

bool KvKeyHeld(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

}  // namespace

const KvShortcutListEntry* KvShortcutListEntries(int& count)
{
    count = static_cast<int>(sizeof kShortcutList / sizeof kShortcutList[0]);
    return kShortcutList;
}

CString KvCommandShortName(int command)
{
    CString text;
    if (!text.LoadString(static_cast<UINT>(command)))
        return CString();
    const int lineBreak = text.Find(L'\n');
    if (lineBreak <= 0)
        return CString();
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
    ForEachCaptureKey([&](int vk) { down = down || KvKeyHeld(vk); });
    return down;
}

BOOL CKeyTypingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The key that opened the dialog must be let go first, or it would be
    // taken at once. Bounded, so a stuck key cannot hang the program.
    for (int tries = 0; tries < 500 && IsAnyCaptureKeyDown(); ++tries)
        Sleep(10);
    SetTimer(kKeyPollTimer, 10);
    return TRUE;
}

bool CKeyTypingDlg::PollKeys()
{
    int found = 0;
    ForEachCaptureKey([&](int vk) {
        if (KvKeyHeld(vk))
            found = vk;
    });
    if (found == 0)
        return false;
    m_wKey = static_cast<WORD>(found);
    m_bModifiers = static_cast<BYTE>((KvKeyHeld(VK_SHIFT) ? 1 : 0) | (KvKeyHeld(VK_CONTROL) ? 2 : 0));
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
    for (int i = 0; i < count; ++i) {
        const KvShortcutListEntry& e = entries[i];
        if (e.command == 0) {
            m_list.InsertItem(row, japanese ? e.japaneseHeading : e.englishHeading);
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
                if (!text.IsEmpty())
                    m_list.SetItemText(row, 1, text);
            }
        ++row;
    }
    UpdateButtons();
    return TRUE;
}

int CShortcutDialog::SelectedCommand() const
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? 0 : static_cast<int>(m_list.GetItemData(row));
}

void CShortcutDialog::UpdateButtons()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    const bool command = row >= 0 && m_list.GetItemData(row) != 0;
    GetDlgItem(IDC_SHORTCUT_ASSIGN)->EnableWindow(command ? TRUE : FALSE);
    GetDlgItem(IDC_SHORTCUT_DELETE)->EnableWindow(command && !m_list.GetItemText(row, 1).IsEmpty() ? TRUE : FALSE);
}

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
    for (;;) {
        CKeyTypingDlg capture(this);
        if (capture.DoModal() != IDOK)
            return;
        if (capture.m_wKey == 0)
            break;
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
    if (command == 0 || !m_table.Remove(command))
        return;
    m_list.SetItemText(row, 1, L"");
    UpdateButtons();
}

void CShortcutDialog::OnAssign() { AssignSelected(); }
void CShortcutDialog::OnDelete() { DeleteSelected(); }

void CShortcutDialog::OnHelpButton() { AfxGetApp()->WinHelp(0x10000 + ID_SHORTCUT_SETTING, HELP_CONTEXT); }

void CShortcutDialog::OnDestroy()
{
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
