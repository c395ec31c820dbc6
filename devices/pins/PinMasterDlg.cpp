/*
 * Lets the user browse and edit the pin master through a list of records, edit fields and a matrix
 * of contact pins. The records are loaded and sorted once at the start; choosing a row copies its
 * record into the fields, and adding, overwriting or deleting changes the record list and the
 * shown rows together. m_pSelected and m_nSelectedRow tell which record an overwrite acts on, so
 * they must follow those changes. Input passes through PinMasterFields and is checked there before
 * a record is touched. The file is written when the dialog closes after a change.
 */
#include "devices/pins/PinMasterDlg.h"

#include "common/AppShell.h"
#include "controls/DialogItems.h"
#include "devices/pins/PartsListDlg.h"
#include "devices/pins/PinTexts.h"
#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/WideCrt.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "uitools/MtxWnd.h"

IMPLEMENT_DYNCREATE(CPinMasterDlg, CDialog)

namespace {

constexpr DWORD kPinMasterHelp = 65939;

int PmScaled(int width) { return static_cast<int>(width * KvAppShell().GetScreenScale()); }

// Texts are compared in the form a record keeps, two Shift-JIS bytes, so "A12" and "A13" overlap
// as "A1".
PinNo CellPin(const CString& text) { return PinNo::FromText(text); }

}  // namespace

BEGIN_MESSAGE_MAP(CPinMasterDlg, CDialog)
    ON_NOTIFY(NM_CLICK, CPinMasterDlg::IDC_LIST, OnListClick)
    ON_NOTIFY(LVN_KEYDOWN, CPinMasterDlg::IDC_LIST, OnListKey)
    ON_COMMAND(CPinMasterDlg::kRowCommand, OnRowCommand)
    ON_BN_CLICKED(CPinMasterDlg::IDC_CLEAR, OnClear)
    ON_BN_CLICKED(CPinMasterDlg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CPinMasterDlg::IDC_OVERWRITE, OnOverwrite)
    ON_BN_CLICKED(CPinMasterDlg::IDC_DELETE, OnDelete)
    ON_BN_CLICKED(CPinMasterDlg::IDC_REFER, OnRefer)
    ON_BN_CLICKED(CPinMasterDlg::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CPinMasterDlg::CPinMasterDlg(CWnd* parent) : CDialog(IDD, parent) {}

CPinMasterDlg::~CPinMasterDlg() = default;

UINT CPinMasterDlg::Validate(const PinMasterFields& f, CString& pin)
{
    // The checks run in this order and the first that fails decides the result; 0 means accepted.
    // The pin is set only for an overlap, and the reset coil may stay empty.
    if (f.spec.IsEmpty())
        return kIdsPinSpecMissing;
    if (f.setCoil[0].IsEmpty() || f.setCoil[1].IsEmpty())
        return kIdsPinUninput;
    for (int s = 0; s < f.contacts && s < kEditablePinSlots; ++s) {
        const auto& row = f.cells[static_cast<size_t>(s)];
        // A contact needs its COM and at least one of A and B: COM 5 with B 13 passes, COM 5 alone
        // is refused.
        if (CellPin(row[0]).IsEmpty() || (CellPin(row[1]).IsEmpty() && CellPin(row[2]).IsEmpty()))
            return kIdsPinUninput;
    }
    // All 28 pins count, also the rows beyond the contact count.
    std::vector<CString> texts = {f.setCoil[0], f.setCoil[1], f.resetCoil[0], f.resetCoil[1]};
    for (const auto& row : f.cells)
        for (const CString& cell : row)
            texts.push_back(cell);
    UINT result = 0;
    // The search goes on after a hit, so the last overlap found is the one named: set coil 13, 14
    // and reset coil 14, 13 report 14 when no other pins clash.
    for (size_t i = 0; i < texts.size(); ++i) {
        const PinNo a = CellPin(texts[i]);
        // Without this, any two empty cells would count as an overlap.
        if (a.IsEmpty())
            continue;
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (a == CellPin(texts[j])) {
                pin = a.Text();
                result = kIdsPinOverlaps;
            }
    }
    return result;
}

void CPinMasterDlg::StoreFields(const PinMasterFields& f, CPinMaster& r)
{
    r.m_strSpec = f.spec;
    r.m_strRating = f.rating;
    r.m_strMaker = f.maker;
    // The narrowing casts rely on the limits TakeFields has checked: 1 to 8 contacts and a symbol
    // number up to 9999.
    r.m_nContacts = static_cast<BYTE>(f.contacts);
    r.m_nSymbol = static_cast<WORD>(f.symbol);
    r.m_SetCoil[0] = CellPin(f.setCoil[0]);
    r.m_SetCoil[1] = CellPin(f.setCoil[1]);
    r.m_ResetCoil[0] = CellPin(f.resetCoil[0]);
    r.m_ResetCoil[1] = CellPin(f.resetCoil[1]);
    // With 3 contacts, slots 0 to 2 are stored and 3 to 8 are emptied below, including slot 8, for
    // which the matrix has no row.
    for (int s = 0; s < f.contacts && s < kEditablePinSlots; ++s)
        for (int k = 0; k < 3; ++k)
            r.m_Pins[s][k] = CellPin(f.cells[static_cast<size_t>(s)][static_cast<size_t>(k)]);
    // Slots past the count would still be handed out by the allocation.
    r.ClearSlotsFrom(f.contacts);
}

void CPinMasterDlg::LoadFields(const CPinMaster& r, PinMasterFields& f)
{
    f.spec = r.m_strSpec;
    f.rating = r.m_strRating;
    f.maker = r.m_strMaker;
    // A record from the file may have 9 contacts, one more than the matrix has rows. The 9 is
    // shown as it is, and the range check refuses it until it is lowered.
    f.contacts = r.m_nContacts;
    f.symbol = r.m_nSymbol;
    for (int i = 0; i < 2; ++i) {
        f.setCoil[i] = r.m_SetCoil[i].Text();
        f.resetCoil[i] = r.m_ResetCoil[i].Text();
    }
    for (int s = 0; s < kEditablePinSlots; ++s)
        for (int k = 0; k < 3; ++k)
            f.cells[static_cast<size_t>(s)][static_cast<size_t>(k)] = r.m_Pins[s][k].Text();
}

void CPinMasterDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
    // Each range check directly follows the transfer of its own control, since the class library
    // returns the focus to the control exchanged last. The remaining fields are read by
    // GetFieldsShown instead.
    DDX_Text(pDX, IDC_CONTACTS, m_nContactsValue);
    DDV_MinMaxInt(pDX, m_nContactsValue, 1, kEditablePinSlots);
    DDX_Text(pDX, IDC_SYMBOL, m_nSymbolValue);
    DDV_MinMaxUInt(pDX, m_nSymbolValue, 0, 9999);
}

BOOL CPinMasterDlg::OnInitDialog()
{
    // The base class runs the data exchange that attaches m_List, so the list can be used only
    // after this call.
    CDialog::OnInitDialog();
    const bool japanese = KvResourceLanguage() == 1041;
    // The text limits follow the field sizes of the record: 20 for maker and rating, 40 for the
    // model and 2 for a pin.
    for (int id : {IDC_MAKER, IDC_RATING})
        static_cast<CEdit*>(GetDlgItem(id))->SetLimitText(20);
    static_cast<CEdit*>(GetDlgItem(IDC_SPEC))->SetLimitText(40);
    for (int id : {IDC_SET1, IDC_SET2, IDC_RESET1, IDC_RESET2})
        static_cast<CEdit*>(GetDlgItem(id))->SetLimitText(2);

    // The matrix under the "Contacts :" label.
    CRect label;
    GetDlgItem(IDC_CONTACTS_LABEL)->GetWindowRect(&label);
    ScreenToClient(&label);
    // Row 0 holds the headings and column 0 the slot numbers, so pin k of slot s is found at cell
    // (s + 1, k + 1), with the columns in the order COM, A, B.
    m_pMatrix = std::make_unique<CMtxWnd>(kEditablePinSlots + 1, 4, 0);
    m_pMatrix->Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_BORDER,
                      CRect(label.left, label.top + 16, label.left + 138, label.top + 16 + (japanese ? 171 : 95)), this,
                      IDC_MATRIX);
    const wchar_t* heads[] = {L"No", L"COM", L" A", L" B"};
    for (int c = 0; c < 4; ++c)
        m_pMatrix->SetCellText(0, c, heads[c]);
    for (int r = 1; r <= kEditablePinSlots; ++r) {
        CString n;
        n.Format(L"%d", r);
        m_pMatrix->SetCellText(r, 0, n);
    }
    m_pMatrix->SetCellWidth(0, 20);
    for (int c = 1; c < 4; ++c)
        m_pMatrix->SetCellWidth(c, 34);
    for (int r = 1; r <= kEditablePinSlots; ++r)
        for (int c = 1; c < 4; ++c)
            m_pMatrix->SetCellAlign(r, c, 0);
    m_pMatrix->HScrollChk();

    m_List.SetHighlightType(1);
    m_List.EnableSort(TRUE);
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    const struct {
        UINT title;
        int ja, en;
    } columns[] = {{24531, 230, 210}, {24532, 146, 126}, {24533, 100, 85}, {24534, 48, 68}, {24535, 90, 60}};
    for (int c = 0; c < 5; ++c)
        m_List.AddColumn(PinString(columns[c].title), c, c, mask, LVCFMT_LEFT,
                         PmScaled(japanese ? columns[c].ja : columns[c].en));

    const PinFileResult read = m_Master.LoadFile(CPinMasterList::DefaultPath());
    if (read.damaged)
        ShowPinFileDamaged(read.path);
    // Sorted before the rows are filled in, because OnAdd looks for its place in ascending order.
    m_Master.SortBySpecification();
    int row = 0;
    for (POSITION pos = m_Master.GetHeadPosition(); pos;) {
        const auto* r = static_cast<const CPinMaster*>(m_Master.GetNext(pos));
        // Such records stay in m_Master without a row, so a row number is no index into m_Master;
        // the handlers look records up by model and rating instead.
        if (r->m_strSpec.IsEmpty())
            continue;
        m_List.InsertItem(row, r->m_strSpec);
        SetRowTexts(row, *r);
        ++row;
    }
    EnableOverwrite(FALSE);
    return TRUE;
}

void CPinMasterDlg::SetRowTexts(int row, const CPinMaster& r)
{
    CString number;
    // FindRow, OnRowCommand and OnDelete recognise a record by the texts in columns 0 and 1, so
    // these two must keep their places.
    m_List.SetItemText(row, 0, r.m_strSpec);
    m_List.SetItemText(row, 1, r.m_strRating);
    m_List.SetItemText(row, 2, r.m_strMaker);
    number.Format(L"%d", static_cast<int>(r.m_nContacts));
    m_List.SetItemText(row, 3, number);
    number.Format(L"%d", static_cast<int>(r.m_nSymbol));
    m_List.SetItemText(row, 4, number);
}

void CPinMasterDlg::EnableOverwrite(BOOL enable)
{
    KvEnableDlgItem(this, IDC_OVERWRITE, enable);
}

void CPinMasterDlg::ClearMatrix()
{
    for (int r = 1; r <= kEditablePinSlots; ++r)
        for (int c = 1; c < 4; ++c)
            m_pMatrix->SetCellText(r, c, L"");
    m_pMatrix->Invalidate();
}

PinMasterFields CPinMasterDlg::GetFieldsShown() const
{
    PinMasterFields f;
    auto text = [this](int id) {
        CString t;
        GetDlgItemText(id, t);
        return t;
    };
    f.spec = text(IDC_SPEC);
    f.rating = text(IDC_RATING);
    f.maker = text(IDC_MAKER);
    f.setCoil[0] = text(IDC_SET1);
    f.setCoil[1] = text(IDC_SET2);
    f.resetCoil[0] = text(IDC_RESET1);
    f.resetCoil[1] = text(IDC_RESET2);
    // No limits are applied here, and _wtoi gives 0 for an empty or non-numeric text. OnRefer uses
    // the fields as they are, while TakeFields puts in the checked numbers.
    f.contacts = _wtoi(text(IDC_CONTACTS));
    f.symbol = static_cast<UINT>(_wtoi(text(IDC_SYMBOL)));
    if (m_pMatrix) {
        for (int s = 0; s < kEditablePinSlots; ++s)
            for (int k = 0; k < 3; ++k) {
                const wchar_t* cell = m_pMatrix->GetCellTextPtr(s + 1, k + 1);
                f.cells[static_cast<size_t>(s)][static_cast<size_t>(k)] = cell != nullptr ? cell : L"";
            }
    }
    return f;
}

void CPinMasterDlg::ShowFields(const PinMasterFields& f)
{
    // The matrix must exist, so this may run only after OnInitDialog has created it. The chosen
    // record and row are not touched.
    SetDlgItemText(IDC_SPEC, f.spec);
    SetDlgItemText(IDC_RATING, f.rating);
    SetDlgItemText(IDC_MAKER, f.maker);
    SetDlgItemText(IDC_SET1, f.setCoil[0]);
    SetDlgItemText(IDC_SET2, f.setCoil[1]);
    SetDlgItemText(IDC_RESET1, f.resetCoil[0]);
    SetDlgItemText(IDC_RESET2, f.resetCoil[1]);
    SetDlgItemInt(IDC_CONTACTS, static_cast<UINT>(f.contacts), FALSE);
    SetDlgItemInt(IDC_SYMBOL, f.symbol, FALSE);
    ClearMatrix();
    for (int s = 0; s < kEditablePinSlots; ++s)
        for (int k = 0; k < 3; ++k)
            m_pMatrix->SetCellText(s + 1, k + 1, f.cells[static_cast<size_t>(s)][static_cast<size_t>(k)]);
    m_pMatrix->Invalidate();
}

// The fields with their limits checked and their pins validated; false
// (after the message) when one is out of them or refused.
bool CPinMasterDlg::TakeFields(PinMasterFields& f)
{
    if (!UpdateData(TRUE))
        return false;   // the class library has said which value is out of range
    f = GetFieldsShown();
    // UpdateData has just checked these two values, so they replace the ones read without limits.
    f.contacts = m_nContactsValue;
    f.symbol = m_nSymbolValue;
    CString pin;
    if (const UINT refusal = Validate(f, pin)) {
        ShowPinValidation(refusal, pin);
        return false;
    }
    return true;
}

int CPinMasterDlg::FindRow(const CString& spec, const CString& rating, int except) const
{
    // The except row lets OnOverwrite leave out the record's own row; -1 leaves out none.
    for (int row = 0; row < m_List.GetItemCount(); ++row)
        if (row != except && m_List.GetItemText(row, 0) == spec && m_List.GetItemText(row, 1) == rating)
            return row;
    return -1;
}

void CPinMasterDlg::OnListClick(NMHDR*, LRESULT* result)
{
    // Posted rather than called, so the list finishes handling the click before OnRowCommand reads
    // its selection.
    PostMessage(WM_COMMAND, kRowCommand, 0);
    *result = 0;
}

void CPinMasterDlg::OnListKey(NMHDR*, LRESULT* result)
{
    // The list reports a key before acting on it, so a direct call would still find the old row
    // selected.
    PostMessage(WM_COMMAND, kRowCommand, 0);
    *result = 0;
}

void CPinMasterDlg::ChooseRow(int row)
{
    m_List.UnselectItemAll();
    m_List.SelectItem(row);
    // The selection is already in place here, so the handler can be called at once.
    OnRowCommand();
}

void CPinMasterDlg::OnRowCommand()
{
    const int row = m_List.GetSelectedItem();
    // With no row selected, the fields and the record chosen before stay as they are.
    if (row < 0)
        return;
    m_nSelectedRow = row;
    const CString spec = m_List.GetItemText(row, 0);
    const CString rating = m_List.GetItemText(row, 1);
    CPinMaster* found = nullptr;
    for (POSITION pos = m_Master.GetHeadPosition(); pos;) {
        auto* r = static_cast<CPinMaster*>(m_Master.GetNext(pos));
        if (r->m_strSpec == spec && r->m_strRating == rating)
            found = r;   // the last one wins
    }
    if (found == nullptr)
        return;
    m_pSelected = found;
    PinMasterFields f;
    LoadFields(*found, f);
    // A press at the matrix's corner ends a cell edit in progress, so its
    // text cannot land later over the record's pins.
    m_pMatrix->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(0, 0));
    ShowFields(f);
    m_List.SetFocus();
    EnableOverwrite(TRUE);
}

void CPinMasterDlg::OnClear()
{
    // Only the fields are reset. The chosen record stays chosen, so an overwrite after this still
    // acts on it.
    PinMasterFields f;
    ShowFields(f);
}

void CPinMasterDlg::OnAdd()
{
    PinMasterFields f;
    if (!TakeFields(f))
        return;
    // Model and rating together must be unique; a known model with a new rating is accepted.
    if (m_Master.Find(f.spec, f.rating) != nullptr) {
        ShowPinAlreadyRegistered(f.spec, f.rating);
        return;
    }
    auto* record = new CPinMaster;
    StoreFields(f, *record);
    // From here m_Master owns the record. It goes to the tail whatever its row is; the next load
    // sorts it into place.
    m_Master.AddTail(record);
    int row = 0;
    // The new row goes behind those with the same model: with rows A, C, C, E a further C gets row
    // 3. InsertItem then returns the row to use from there on.
    while (row < m_List.GetItemCount() && m_List.GetItemText(row, 0).Compare(f.spec) <= 0)
        ++row;
    row = m_List.InsertItem(row, f.spec);
    SetRowTexts(row, *record);
    m_List.UnselectItemAll();
    m_List.SelectItem(row);
    m_List.EnsureVisible(row, FALSE);
    m_nSelectedRow = row;
    m_pSelected = record;
    EnableOverwrite(TRUE);
    m_bChanged = TRUE;
}

void CPinMasterDlg::OnOverwrite()
{
    if (m_pSelected == nullptr || m_nSelectedRow < 0)
        return;
    PinMasterFields f;
    if (!TakeFields(f))
        return;
    // The list may have been sorted since the record was chosen: its row is
    // the one that shows it now.
    PinMasterFields shown;
    // The old model and rating are read before StoreFields replaces them, as they are what
    // identifies the row.
    LoadFields(*m_pSelected, shown);
    const int row = FindRow(shown.spec, shown.rating, -1);
    if (row < 0)
        return;
    // The record's own row is left out, so changing only its pins is not refused as a duplicate.
    if (FindRow(f.spec, f.rating, row) >= 0) {
        ShowPinAlreadyRegistered(f.spec, f.rating);
        return;
    }
    // The record is changed in place, which keeps m_pSelected valid. The row is not moved, even
    // when the new model sorts elsewhere.
    StoreFields(f, *m_pSelected);
    SetRowTexts(row, *m_pSelected);
    m_nSelectedRow = row;
    m_bChanged = TRUE;
}

void CPinMasterDlg::OnDelete()
{
    const int row = m_List.GetSelectedItem();
    if (row < 0)
        return;
    const CString spec = m_List.GetItemText(row, 0);
    const CString rating = m_List.GetItemText(row, 1);
    if (!AskPinDelete(spec, rating, m_List.GetItemText(row, 2)))
        return;
    for (POSITION pos = m_Master.GetHeadPosition(); pos;) {
        // RemoveAt needs this record's position, and GetNext has already moved pos to the next
        // one.
        POSITION here = pos;
        auto* r = static_cast<CPinMaster*>(m_Master.GetNext(pos));
        if (r->m_strSpec == spec && r->m_strRating == rating) {
            if (r == m_pSelected)
                m_pSelected = nullptr;
            m_Master.RemoveAt(here);
            delete r;
            break;
        }
    }
    m_List.DeleteItem(row);
    m_bChanged = TRUE;
    EnableOverwrite(FALSE);
    // The record may be gone and the rows behind it have moved up, so no earlier choice may be
    // kept.
    m_nSelectedRow = -1;
    m_pSelected = nullptr;
    m_List.UnselectItemAll();
}

void CPinMasterDlg::OnRefer()
{
    // Read before the parts list opens, so that pins and contacts already entered survive the
    // choice unless the clear box is checked.
    PinMasterFields f = GetFieldsShown();
    CPartsListDlg parts(this);
    if (parts.DoModal() != IDOK)
        return;
    if (IsDlgButtonChecked(IDC_CLEAR_ON_REFER)) {
        for (int i = 0; i < 2; ++i) {
            f.setCoil[i].Empty();
            f.resetCoil[i].Empty();
        }
        // 1 is the lowest count the range check accepts.
        f.contacts = 1;
        for (auto& row : f.cells)
            for (CString& cell : row)
                cell.Empty();
    }
    f.spec = parts.m_strSpec;
    f.rating = parts.m_strRating;
    f.maker = parts.m_strMaker;
    f.symbol = 0;
    ShowFields(f);
    // With nothing chosen and Overwrite disabled, the referred model can only be added, not stored
    // over the record chosen before.
    m_List.UnselectItemAll();
    m_nSelectedRow = -1;
    m_pSelected = nullptr;
    EnableOverwrite(FALSE);
}

void CPinMasterDlg::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kPinMasterHelp);
}

void CPinMasterDlg::OnCancel()
{
    // Closing is what brings the edits to the file, and there is no way here to leave without
    // saving them. After a failed write the message is shown and the dialog closes all the same.
    if (m_bChanged) {
        const int saved = m_Master.Save();
        // Said, so the edits are not lost unseen.
        if (!saved)
            ShowPinFileNotWritten(CPinMasterList::DefaultPath());
    }
    CDialog::OnCancel();
}
