/*
 * Lets the user pick, reorder, delete and rename stored setting sets, and choose a name to store
 * one under. The load dialog reads every set into an object owned by its list box item, and the
 * buttons change only that list. OnOK copies the chosen set out, and OnDestroy then writes the
 * remaining items back in list order and frees them. The naming dialogs share a base class that
 * keeps the name field and the OK button in step; they settle the name and leave storing the set
 * to others.
 */
#include "devices/WireNoSetDialogs.h"

#include "controls/DialogItems.h"
#include "platform/win/DataExchange.h"
#include "platform/win/ListBox.h"
#include "platform/win/WinApi.h"
#include "settings/NamedSetFileRewrite.h"

namespace {

constexpr UINT IDS_OVERWRITE = 25016;
constexpr UINT IDS_SETS_NOT_SAVED = 28131;
constexpr UINT IDS_BAD_NAME = 25090;
// Used twice: as the typing limit of the edit field and as the check when the field is read.
constexpr int kNameLimit = 50;

// Gives null when the dialog has no such control; OnInitDialog, OnOK and OnDestroy test for that.
CListBox* List(CWnd* dialog)
{
    return static_cast<CListBox*>(dialog->GetDlgItem(CNamedSetLoadDialog::IDC_LIST));
}

}  // namespace

// ---- the list of stored sets ----

BEGIN_MESSAGE_MAP(CNamedSetLoadDialog, CDialog)
    ON_BN_CLICKED(IDC_UP, OnUp)
    ON_BN_CLICKED(IDC_DOWN, OnDown)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_RENAME, OnRename)
    ON_LBN_SELCHANGE(IDC_LIST, OnSelChange)
    ON_LBN_DBLCLK(IDC_LIST, OnDoubleClick)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CNamedSetLoadDialog::CNamedSetLoadDialog(UINT templateId, NamedSetKind kind, CWnd* parent)
    : CDialog(templateId, parent), m_kind(kind)
{
}

CNamedSetLoadDialog::~CNamedSetLoadDialog() = default;

// Fills the list in the order the names are read, which is also the order OnDestroy writes back if
// nothing is moved.
BOOL CNamedSetLoadDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Pictures instead of the template texts: up, down, delete and edit.
    struct Tip {
        int id;
        int picture;
        UINT text;
    };
    const Tip tips[] = {{IDC_UP, 746, 24603}, {IDC_DOWN, 745, 24604}, {IDC_DELETE, 747, 24605},
                        {IDC_RENAME, 588, 25012}};
    for (int i = 0; i < 4; ++i) {
        if (m_buttons[i].SubclassDlgItem(tips[i].id, this)) {
            m_buttons[i].SetIcon(tips[i].picture);
            m_buttons[i].SetTooltipText(static_cast<int>(tips[i].text));
        }
    }
    switch (m_kind) {
    case NamedSetKind::WireNumber: GetWireNumberSetNames(m_names); break;
    case NamedSetKind::Numbering: GetNumberingSetNames(m_names); break;
    case NamedSetKind::Address: GetAddressSetNames(m_names); break;
    default: break;
    }
    if (CListBox* list = List(this)) {
        for (int i = 0; i < m_names.GetSize(); ++i) {
            const int at = list->AddString(m_names[i]);
            // The item data owns the object from ReadSet. Whatever removes an item must either
            // delete the set or carry the pointer over to the new item.
            list->SetItemDataPtr(at, ReadSet(m_names[i]));
        }
        // Tells OnDestroy that the list stands for the file. Without this mark, a dialog closed
        // before the list was filled would rewrite the file with no sets.
        m_bListed = true;
    }
    UpdateSetListButtons();
    return TRUE;
}

// Must run after each change of the list or the selection. With three sets and the first selected,
// only Up is off; with a single set both Up and Down are off; with no selection all five buttons
// are.
void CNamedSetLoadDialog::UpdateSetListButtons()
{
    CListBox* list = List(this);
    const int n = list != nullptr ? list->GetCount() : 0;
    const int i = list != nullptr ? list->GetCurSel() : -1;
    const BOOL selected = i >= 0;
    auto enable = [this](int id, BOOL on) {
        KvEnableDlgItem(this, id, on);
    };
    enable(IDOK, selected);
    enable(IDC_DELETE, selected);
    enable(IDC_RENAME, selected);
    enable(IDC_UP, selected && i > 0);
    enable(IDC_DOWN, selected && i < n - 1);
}

// Exchanges the item at upper with the one below it by taking it out and putting it back one place
// lower. The caller must make sure that a lower item exists.
void CNamedSetLoadDialog::Swap(int upper)
{
    CListBox* list = List(this);
    CString text;
    list->GetText(upper, text);
    // Fetched before the item goes, since DeleteString drops the pointer; the set itself is not
    // freed here.
    void* data = list->GetItemDataPtr(upper);
    list->DeleteString(upper);
    // The count is already one less here. Of three items, moving item 1 leaves two, so position 2
    // is the end and the text is appended.
    const int at = upper + 1 >= list->GetCount() ? list->AddString(text) : list->InsertString(upper + 1, text);
    list->SetItemDataPtr(at, data);
}

void CNamedSetLoadDialog::OnUp()
{
    CListBox* list = List(this);
    const int i = list->GetCurSel();
    if (i <= 0)
        return;
    // Moving an item up is the same as moving its upper neighbour down, so the selected set ends
    // at i - 1 and the selection follows it.
    Swap(i - 1);
    list->SetCurSel(i - 1);
    UpdateSetListButtons();
}

void CNamedSetLoadDialog::OnDown()
{
    CListBox* list = List(this);
    const int i = list->GetCurSel();
    if (i < 0 || i >= list->GetCount() - 1)
        return;
    Swap(i);
    list->SetCurSel(i + 1);
    UpdateSetListButtons();
}

void CNamedSetLoadDialog::OnDelete()
{
    CListBox* list = List(this);
    const int i = list->GetCurSel();
    if (i < 0)
        return;
    // The set is freed first, as its pointer is gone once the item is deleted.
    delete static_cast<CObject*>(list->GetItemDataPtr(i));
    list->DeleteString(i);
    const int n = list->GetCount();
    // The selection stays at the same place, or moves to the new last item: deleting item 2 of
    // three selects item 1. An empty list has no selection.
    if (n > 0)
        list->SetCurSel(i < n ? i : n - 1);
    UpdateSetListButtons();
}

void CNamedSetLoadDialog::OnRename()
{
    CListBox* list = List(this);
    const int i = list->GetCurSel();
    if (i < 0)
        return;
    CString name;
    list->GetText(i, name);
    // The dialog works on m_names itself and enters the accepted name there, so a later rename is
    // checked against it.
    CCreateIOEditAddress edit(name, m_names, this);
    if (edit.DoModal() != IDOK)
        return;
    // A list box cannot change an item's text, so the item is replaced at the same place and its
    // set handed to the new one.
    void* data = list->GetItemDataPtr(i);
    list->DeleteString(i);
    const int at = i >= list->GetCount() ? list->AddString(edit.m_strName) : list->InsertString(i, edit.m_strName);
    list->SetItemDataPtr(at, data);
    list->SetCurSel(at);
    UpdateSetListButtons();
}

void CNamedSetLoadDialog::OnSelChange()
{
    UpdateSetListButtons();
}

void CNamedSetLoadDialog::OnDoubleClick()
{
    OnOK();
}

void CNamedSetLoadDialog::OnOK()
{
    CListBox* list = List(this);
    const int i = list != nullptr ? list->GetCurSel() : -1;
    if (i < 0)
        return;
    // The values must be copied now: closing the dialog leads to OnDestroy, which deletes every
    // listed set.
    TakeResult(static_cast<CObject*>(list->GetItemDataPtr(i)));
    EndDialog(IDOK);
}

// Runs while the list box still exists, as a parent window gets WM_DESTROY before its children are
// destroyed. That makes it the last point where the names and sets can be read.
void CNamedSetLoadDialog::OnDestroy()
{
    // The file is written beside and put in place, so a failed write
    // leaves the old sets whole.
    if (CListBox* list = List(this); list != nullptr && m_bListed) {
        CNamedSetFileRewrite rewrite(m_kind);
        for (int i = 0; i < list->GetCount(); ++i) {
            CString name;
            list->GetText(i, name);
            auto* set = static_cast<CObject*>(list->GetItemDataPtr(i));
            WriteSet(name, set);
            delete set;
            // Leaves no item pointing at a freed set.
            list->SetItemDataPtr(i, nullptr);
        }
        // Commit comes after the last WriteSet, so that the new file takes the old one's place
        // only with all sets in it.
        m_bRewritten = rewrite.Commit();
        m_bListed = false;
        if (!m_bRewritten) {
            CString format, text;
            format.LoadString(IDS_SETS_NOT_SAVED);
            text.Format(format, static_cast<const wchar_t*>(GetNamedSetFilePath(m_kind)));
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        }
    }
    CDialog::OnDestroy();
}

// ---- a new name for a listed set ----

namespace {
constexpr UINT IDS_NAME_TAKEN = 25017;
}

BEGIN_MESSAGE_MAP(CSetNameDialog, CDialog)
    ON_EN_CHANGE(IDC_NAME, OnNameChange)
END_MESSAGE_MAP()

void CSetNameDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, kNameLimit);
}

BOOL CSetNameDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* edit = GetDlgItem(IDC_NAME))
        edit->SendMessage(EM_LIMITTEXT, kNameLimit);
    // Sets the first state of OK, which has to be off when the dialog opens with an empty name.
    OnNameChange();
    return TRUE;
}

void CSetNameDialog::OnNameChange()
{
    CString name;
    // Reads the control and not m_strName, which is only brought up to date by UpdateData.
    GetDlgItemText(IDC_NAME, name);
    KvEnableDlgItem(this, IDOK, !name.IsEmpty());
}

// Starts with the current name in the field. The names are held by reference, so the array must
// outlive the dialog.
CCreateIOEditAddress::CCreateIOEditAddress(const CString& current, CStringArray& names, CWnd* parent)
    : CSetNameDialog(IDD, parent), m_strCurrent(current), m_names(names)
{
    m_strName = current;
}

void CCreateIOEditAddress::OnOK()
{
    if (!UpdateData(TRUE) || m_strName.IsEmpty())
        return;
    // Only the letter case changes: the set keeps its place in the file.
    if (m_strName.CompareNoCase(m_strCurrent) == 0) {
        EndDialog(IDOK);
        return;
    }
    // The current name cannot be met here, as the case above has already returned, so a match is
    // the name of another set.
    for (int i = 0; i < m_names.GetSize(); ++i) {
        if (m_names[i].CompareNoCase(m_strName) == 0) {
            AfxMessageBox(IDS_NAME_TAKEN, MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(IDC_NAME))
                edit->SetFocus();
            return;
        }
    }
    if (!IsValidSetName(m_strName)) {
        AfxMessageBox(IDS_BAD_NAME, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Keeps the array in step with the rename: the new name now counts as taken and the old one as
    // free.
    for (int i = 0; i < m_names.GetSize(); ++i)
        if (m_names[i].CompareNoCase(m_strCurrent) == 0)
            m_names[i] = m_strName;
    EndDialog(IDOK);
}

// ---- the name to store under ----

CNamedSetSaveDialog::CNamedSetSaveDialog(UINT templateId, NamedSetKind kind, CWnd* parent)
    : CSetNameDialog(templateId, parent), m_kind(kind)
{
}

// The names are listed before the base class loads the name field and sets the state of OK.
BOOL CNamedSetSaveDialog::OnInitDialog()
{
    switch (m_kind) {
    case NamedSetKind::WireNumber: GetWireNumberSetNames(m_names); break;
    case NamedSetKind::Numbering: GetNumberingSetNames(m_names); break;
    case NamedSetKind::Address: GetAddressSetNames(m_names); break;
    default: break;
    }
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST))) {
        for (int i = 0; i < m_names.GetSize(); ++i)
            list->AddString(m_names[i]);
    }
    return CSetNameDialog::OnInitDialog();
}

// Asks before accepting a name that is already listed, without regard to case; any answer but Yes
// keeps the dialog open. The set itself is not stored here.
void CNamedSetSaveDialog::OnOK()
{
    if (!UpdateData(TRUE) || m_strName.IsEmpty())
        return;
    for (int i = 0; i < m_names.GetSize(); ++i) {
        if (m_names[i].CompareNoCase(m_strName) != 0)
            continue;
        CString format, question;
        format.LoadString(IDS_OVERWRITE);
        question.Format(format, static_cast<const wchar_t*>(m_strName));
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    EndDialog(IDOK);
}

// ---- the two kinds ----

CWireNoLoad::CWireNoLoad(CWnd* parent)
    : CNamedSetLoadOf(
          IDD, NamedSetKind::WireNumber, [](const CString& name, CWireNoSet& set) { LoadWireNumberSet(name, set); },
          [](const CString& name, const CWireNoSet& set) { SaveWireNumberSet(name, set, FALSE); }, parent)
{
}

// ReadSet has the first function fill a new set by name, and WriteSet passes each set still listed
// to the second when the file is rewritten.
CNumberingLoad::CNumberingLoad(CWnd* parent)
    : CNamedSetLoadOf(
          IDD, NamedSetKind::Numbering, [](const CString& name, CNumberingSet& set) { LoadNumberingSet(name, set); },
          [](const CString& name, const CNumberingSet& set) { SaveNumberingSet(name, set, FALSE); }, parent)
{
}
