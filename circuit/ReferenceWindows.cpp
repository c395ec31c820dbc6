/*
 * Runs two modeless windows over a document's cross references: one lists the references of a
 * fixed key, the other finds the key by name, address, comment or sub comment first. The search
 * combos are filled once from the page records; a choice in any of them leads to an item of the
 * name combo, and that item gives the key whose references fill the list. Items carry serials, so
 * an entry is looked up again at each use and may be gone. A double click sends the owner a jump
 * command without the entry, which can be fetched through KvSelectedReferenceEntry. On cancel each
 * window destroys itself and then notifies the main frame.
 */
#include "circuit/ReferenceWindows.h"

#include "circuit/CrossReferenceModel.h"
#include "circuit/ReferenceQueries.h"
#include "common/AttributeCodes.h"
#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "symbols/SymbolAttributes.h"

namespace {

constexpr UINT kReferenceWindowClosed = 33744;

bool IsIoEntry(const CReference& e) { return IsIoReferenceAttribute(e.Code) != 0; }

// Coils (not "*es") and, unless they are contacts, device and function codes.
bool IsSearchable(const CString& code)
{
    if (IsCoilAttribute(code, 0))
        return true;
    return !IsContactAttribute(code, 1) && (IsDeviceAttributeCode(code) || IsFunctionAttributeCode(code));
}

// Items keep their entry's serial: the windows stay open while edits
// collect pages again and free the entries they listed.
void AddItem(CComboBox& combo, const KvReferenceSearchItem& item)
{
    const int at = combo.AddString(item.text);
    // A negative result is an error code, with no item to attach the serial to.
    if (at >= 0)
        combo.SetItemData(at, static_cast<DWORD_PTR>(item.entry->GetSerial()));
}

// The item's entry; null once it is gone (or for no item).
CReference* ItemEntry(CLentraxDoc& doc, DWORD_PTR data)
{
    return CCrossReferenceModel(doc).FindReference(static_cast<unsigned long long>(data));
}

// Posted, not sent, so that the closing window's handler has returned before the frame acts on the
// command.
void TellFrameClosed()
{
    if (CWnd* frame = AfxGetMainWnd())
        ::PostMessage(frame->m_hWnd, WM_COMMAND, kReferenceWindowClosed, 0);
}

// Null for no selection as well as for a line whose entry has been freed since the list was
// filled.
const CReference* SelectedEntry(CLentraxDoc& doc, const CListBox& list)
{
    const int at = list.GetCurSel();
    return at >= 0 ? ItemEntry(doc, list.GetItemData(at)) : nullptr;
}

// The owner's active view takes the selected line and jumps to it.
void AskOwnerToJump(CDialog& window, CLentraxDoc& doc, const CListBox& list)
{
    // Checked before anything is sent, so a line whose entry is gone causes neither a wait cursor
    // nor a command.
    if (SelectedEntry(doc, list) == nullptr)
        return;
    CWaitCursor wait;
    // Sent and not posted: the wait cursor lasts until the jump is done, and the selection cannot
    // change in between.
    if (CWnd* owner = window.GetOwner())
        owner->SendMessage(WM_COMMAND, ID_JUMP_TO_LISTED_REFERENCE, 0);
}

} // namespace

// Answers only for a window of one of the two kinds that shows this very document. A null window,
// another kind of window or another document gives null.
const CReference* KvSelectedReferenceEntry(CWnd* window, const CLentraxDoc& doc)
{
    if (auto* list = dynamic_cast<CRefListDialog*>(window); list != nullptr && &list->Document() == &doc)
        return SelectedEntry(list->Document(), list->m_List);
    if (auto* search = dynamic_cast<CReflistSearchDialog*>(window); search != nullptr && &search->Document() == &doc)
        return SelectedEntry(search->Document(), search->m_List);
    return nullptr;
}

// ---- what the search window lists ----

CString KvReferenceSearchName(const std::vector<CString>& pagePrefixes, const CReference& entry)
{
    const CString name = entry.Name;
    // Only device names get the page's device code in front; a display name with a comma in it
    // keeps the entry's name bare.
    if (!IsDeviceNameAttribute(entry.Code) || CString(entry.DisplayName).Find(L',') >= 0)
        return name;
    const size_t page = entry.Page;
    if (page == 0 || page > pagePrefixes.size())
        return name;
    // Pages count from 1 and the table from 0: an entry R1 on page 3 takes element 2, and with "A"
    // there becomes "AR1".
    return pagePrefixes[page - 1] + name;
}

// Two passes, because the names built in the second need the device codes gathered in the first.
// The items point at entries the document owns, so they hold only until pages are collected again.
KvReferenceSearchLists KvCollectReferenceSearchLists(const CLentraxDoc& doc)
{
    KvReferenceSearchLists out;
    // The page number of the last record sets the size: 5 gives elements 0 to 4. Records with a
    // number outside that range are skipped below, and their names stay without a prefix.
    if (!doc.m_RefManagers.IsEmpty())
        out.pagePrefixes.resize(static_cast<const CRefManager*>(doc.m_RefManagers.GetTail())->m_nPage);
    for (POSITION pos = doc.m_RefManagers.GetHeadPosition(); pos;) {
        auto* record = static_cast<CRefManager*>(doc.m_RefManagers.GetNext(pos));
        if (record->m_nPage >= 1 && record->m_nPage <= out.pagePrefixes.size())
            out.pagePrefixes[record->m_nPage - 1] = record->m_PageInfo.m_strDeviceCode;
    }
    for (POSITION pos = doc.m_RefManagers.GetHeadPosition(); pos;) {
        auto* record = static_cast<CRefManager*>(doc.m_RefManagers.GetNext(pos));
        for (POSITION at = record->m_RefList.GetHeadPosition(); at;) {
            auto* e = static_cast<CReference*>(record->m_RefList.GetNext(at));
            if (CString(e->Name).IsEmpty())
                continue;
            // I/O entries go into the name list only, with the address as part of the text, and
            // each text once; the first entry found stands for it.
            if (IsIoEntry(*e)) {
                const CString text = CString(e->Address).IsEmpty() ? CString(e->Name) : MakeDottedName(e->Name, e->Address);
                bool held = false;
                for (const KvReferenceSearchItem& item : out.names)
                    held = held || item.text == text;
                if (!held)
                    out.names.push_back({text, e});
                continue;
            }
            if (!IsSearchable(e->Code))
                continue;
            // Unlike I/O names these are not checked for duplicates: a device with three
            // searchable entries gives three equal items, and a search by text finds the first.
            out.names.push_back({KvReferenceSearchName(out.pagePrefixes, *e), e});
            if (!CString(e->Address).IsEmpty())
                out.addresses.push_back({CString(e->Address), e});
            if (!CString(e->MainComment).IsEmpty())
                out.comments.push_back({CString(e->MainComment), e});
            if (!CString(e->SubComment).IsEmpty())
                out.subComments.push_back({CString(e->SubComment), e});
        }
    }
    return out;
}

// Compares whole texts, and the first match wins. The -1 for no match can go straight into
// SetCurSel, which then clears the combo.
int KvFindItemNoCase(const CComboBox& combo, const CString& text)
{
    const int count = combo.GetCount();
    for (int i = 0; i < count; ++i) {
        CString item;
        combo.GetLBText(i, item);
        if (item.CompareNoCase(text) == 0)
            return i;
    }
    return -1;
}

// ---- the reference list ----

CRefListDialog::CRefListDialog(CLentraxDoc& doc, const CString& key, const CString& title)
    : CDialog(IDD_REFERENCE_LIST), m_doc(doc), m_strKey(key), m_strTitle(title)
{
}

BEGIN_MESSAGE_MAP(CRefListDialog, CDialog)
    ON_LBN_DBLCLK(CRefListDialog::IDC_LIST, OnDblclkList)
    ON_MESSAGE(WM_KV_DOCUMENT_CLOSING, OnDocumentClosing)
END_MESSAGE_MAP()

BOOL CRefListDialog::Create(CWnd* owner) { return CDialog::Create(IDD_REFERENCE_LIST, owner); }

void CRefListDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CRefListDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The whole-number division comes first: a base width of 8 gives 20 * 2 = 40, and 7 gives 20 *
    // 1 = 20. A single stop repeats at that distance.
    const int stop = 20 * (LOWORD(GetDialogBaseUnits()) / 4);
    m_List.SetTabStops(1, &stop);
    SetWindowText(m_strTitle);
    CWaitCursor wait;
    CReferenceQueries(m_doc).FillReferenceListBox(m_strKey, m_List);
    return TRUE;
}

void CRefListDialog::OnDblclkList() { AskOwnerToJump(*this, m_doc, m_List); }

// 1 tells the sender that this window shows the closing document; the window does not close itself
// here. The pointer is cast to CDocument first, as a direct cast to the derived class could
// compare a different address.
LRESULT CRefListDialog::OnDocumentClosing(WPARAM, LPARAM lParam)
{
    return reinterpret_cast<CDocument*>(lParam) == &m_doc ? 1 : 0;
}

void CRefListDialog::OnCancel()
{
    // A modeless dialog has to be destroyed, since EndDialog from the base OnCancel would only
    // hide it. The call after it uses nothing of this object.
    DestroyWindow();
    TellFrameClosed();
}

// ---- the search window ----

CReflistSearchDialog::CReflistSearchDialog(CLentraxDoc& doc, const CString& name)
    : CDialog(IDD_REFERENCE_SEARCH), m_doc(doc), m_strInitialName(name)
{
}

BEGIN_MESSAGE_MAP(CReflistSearchDialog, CDialog)
    ON_LBN_DBLCLK(CReflistSearchDialog::IDC_LIST, OnDblclkList)
    ON_CBN_SELCHANGE(CReflistSearchDialog::IDC_NAME, OnNameSelChange)
    ON_CBN_SELCHANGE(CReflistSearchDialog::IDC_ADDRESS, OnAddressSelChange)
    ON_CBN_SELCHANGE(CReflistSearchDialog::IDC_COMMENT, OnCommentSelChange)
    ON_CBN_SELCHANGE(CReflistSearchDialog::IDC_SUB_COMMENT, OnSubCommentSelChange)
    ON_CBN_EDITCHANGE(CReflistSearchDialog::IDC_NAME, OnNameEditChange)
    ON_CBN_EDITCHANGE(CReflistSearchDialog::IDC_ADDRESS, OnAddressEditChange)
    ON_CBN_EDITCHANGE(CReflistSearchDialog::IDC_COMMENT, OnCommentEditChange)
    ON_CBN_EDITCHANGE(CReflistSearchDialog::IDC_SUB_COMMENT, OnSubCommentEditChange)
    ON_MESSAGE(WM_KV_DOCUMENT_CLOSING, OnDocumentClosing)
END_MESSAGE_MAP()

LRESULT CReflistSearchDialog::OnDocumentClosing(WPARAM, LPARAM lParam)
{
    return reinterpret_cast<CDocument*>(lParam) == &m_doc ? 1 : 0;
}

BOOL CReflistSearchDialog::Create(CWnd* owner) { return CDialog::Create(IDD_REFERENCE_SEARCH, owner); }

void CReflistSearchDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NAME, m_Name);
    DDX_Control(pDX, IDC_ADDRESS, m_Address);
    DDX_Control(pDX, IDC_COMMENT, m_Comment);
    DDX_Control(pDX, IDC_SUB_COMMENT, m_SubComment);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CReflistSearchDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    KvReferenceSearchLists lists = KvCollectReferenceSearchLists(m_doc);
    // Kept for SelectOther, which must build names exactly as the name combo holds them.
    m_PagePrefixes = std::move(lists.pagePrefixes);
    // Reserves memory and sets no limit: 880000 bytes for 22000 items is 40 bytes of text each,
    // and the two comment combos get 200.
    m_Name.InitStorage(22000, 880000);
    m_Address.InitStorage(22000, 880000);
    m_Comment.InitStorage(22000, 4400000);
    m_SubComment.InitStorage(22000, 4400000);
    CComboBox* combos[] = {&m_Name, &m_Address, &m_Comment, &m_SubComment};
    for (CComboBox* c : combos)
        c->SetRedraw(FALSE);
    for (const auto& item : lists.names)
        AddItem(m_Name, item);
    for (const auto& item : lists.addresses)
        AddItem(m_Address, item);
    for (const auto& item : lists.comments)
        AddItem(m_Comment, item);
    for (const auto& item : lists.subComments)
        AddItem(m_SubComment, item);
    for (CComboBox* c : combos) {
        c->SetCurSel(-1);
        c->SetRedraw(TRUE);
    }
    if (!m_strInitialName.IsEmpty()) {
        m_Name.SetWindowText(m_strInitialName);
        // Handles the preset name as if it had been typed: a match fills the list, otherwise the
        // text stays and the list is empty.
        OnEditChanged(m_Name);
    }
    return TRUE;
}

BOOL CReflistSearchDialog::HasFocusWithin() const
{
    CWnd* focus = CWnd::GetFocus();
    if (focus == nullptr || GetSafeHwnd() == nullptr)
        return FALSE;
    // IsChild covers descendants of any depth, so the edit field inside a combo counts too.
    return focus->GetSafeHwnd() == GetSafeHwnd() || IsChild(focus) ? TRUE : FALSE;
}

void CReflistSearchDialog::FillList(const CString& key)
{
    CReferenceQueries(m_doc).FillReferenceListBox(key, m_List);
}

// The combo passed as keep is left alone because clearing its selection would also wipe the text
// being typed there.
void CReflistSearchDialog::ClearOthers(const CComboBox* keep)
{
    m_List.ResetContent();
    for (CComboBox* c : {&m_Name, &m_Address, &m_Comment, &m_SubComment})
        if (c != keep)
            c->SetCurSel(-1);
}

void CReflistSearchDialog::SelectName(int item)
{
    // Clears before the checks, so an unknown name or a freed entry does not leave an earlier
    // result on show.
    ClearOthers(&m_Name);
    if (item < 0)
        return;
    m_Name.SetCurSel(item);
    const CReference* entry = ItemEntry(m_doc, m_Name.GetItemData(item));
    if (entry == nullptr)
        return;
    if (IsIoEntry(*entry)) {
        // The dotted item text is not the key of an I/O entry, so the key is made from name and
        // address. The other three combos stay empty.
        FillList(MakeIoReferenceKey(entry->Name, entry->Address));
        return;
    }
    CString text;
    m_Name.GetLBText(item, text);
    // For the remaining entries the item text, device code included, is itself the key.
    FillList(text);
    m_Address.SetCurSel(KvFindItemNoCase(m_Address, entry->Address));
    m_Comment.SetCurSel(KvFindItemNoCase(m_Comment, entry->MainComment));
    m_SubComment.SetCurSel(KvFindItemNoCase(m_SubComment, entry->SubComment));
}

// Goes through the name so that all combos end up consistent: the first item of that name decides
// what they show, the combo just used included.
void CReflistSearchDialog::SelectOther(CComboBox& combo, int item)
{
    if (item < 0)
        return;
    combo.SetCurSel(item);
    const CReference* entry = ItemEntry(m_doc, combo.GetItemData(item));
    if (entry == nullptr)
        return;
    SelectName(KvFindItemNoCase(m_Name, KvReferenceSearchName(m_PagePrefixes, *entry)));
}

void CReflistSearchDialog::OnEditChanged(CComboBox& combo)
{
    CString typed;
    combo.GetWindowText(typed);
    // Only a complete text counts, in either case: with an item "R10", typing "r1" clears the list
    // and "r10" fills it, provided no "R1" is listed.
    const int item = KvFindItemNoCase(combo, typed);
    if (item < 0) {
        ClearOthers(&combo);
        return;
    }
    if (&combo == &m_Name)
        SelectName(item);
    else
        SelectOther(combo, item);
}

// Selection handlers go by index, because the edit field still holds the previous text when
// CBN_SELCHANGE arrives.
void CReflistSearchDialog::OnNameSelChange() { SelectName(m_Name.GetCurSel()); }
void CReflistSearchDialog::OnAddressSelChange() { SelectOther(m_Address, m_Address.GetCurSel()); }
void CReflistSearchDialog::OnCommentSelChange() { SelectOther(m_Comment, m_Comment.GetCurSel()); }
void CReflistSearchDialog::OnSubCommentSelChange() { SelectOther(m_SubComment, m_SubComment.GetCurSel()); }
void CReflistSearchDialog::OnNameEditChange() { OnEditChanged(m_Name); }
void CReflistSearchDialog::OnAddressEditChange() { OnEditChanged(m_Address); }
void CReflistSearchDialog::OnCommentEditChange() { OnEditChanged(m_Comment); }
void CReflistSearchDialog::OnSubCommentEditChange() { OnEditChanged(m_SubComment); }

void CReflistSearchDialog::OnDblclkList() { AskOwnerToJump(*this, m_doc, m_List); }

void CReflistSearchDialog::OnCancel()
{
    // Same order as in the list window: the window is gone before the frame is told.
    DestroyWindow();
    TellFrameClosed();
}
