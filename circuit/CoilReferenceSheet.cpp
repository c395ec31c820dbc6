/*
 * Shows the coils of a drawing and their contacts in a sheet with two pages, one for Hard and one
 * for Input + Soft. A page fills its coil list from the document's reference records, a newly
 * selected coil refills the contact list, and a double click jumps to the entry in the drawing.
 * Rows carry entry serials that are looked up again at each use, so the records may be rebuilt
 * while the sheet stays open. The Hard page can also check the coils for errors and place a
 * reference symbol, partly through callbacks the program supplies. Both pages share one document
 * pointer, which must be set before their windows are made and forgotten when that document
 * closes.
 */
#include "circuit/CoilReferenceSheet.h"

#include "circuit/CircuitStrings.h"
#include "circuit/CrossReferenceModel.h"
#include "circuit/ReferenceJump.h"
#include "common/AppShell.h"
#include "common/ListHeadings.h"
#include "controls/DialogItems.h"
#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "outside/linetag/WireNumber.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/core/system/Process.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"

#include <array>
#include <ctime>

namespace {

// A view that answers 1 to this message counts as a drawing view in ActiveDrawingView.
constexpr UINT kDocKindMessage = 32990;

// A scale of zero or less falls back to 1.0, so that column widths never shrink to nothing.
double ScreenScale()
{
    const double scale = KvAppShell().GetScreenScale();
    return scale > 0 ? scale : 1.0;
}

// The text is a string id and the width is unscaled; AddColumns applies the screen scale.
struct Column {
    UINT text;
    int width;
    int format;
};

// Numbering starts at 0, so the list must not have columns yet. A width of 110 becomes 165 at
// scale 1.5, fractions are cut off, and the last step widens columns whose heading would not fit.
void AddColumns(CListCtrlEx& list, std::initializer_list<Column> columns)
{
    int i = 0;
    for (const Column& c : columns)
        list.AddColumn(CircuitString(c.text), i++, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, c.format,
                       static_cast<int>(c.width * ScreenScale()));
    KvWidenColumnsToHeadings(list);
}

// Empty when either header field is zero; the callers pass that on as separator 0.
CString DrawingSeparator(const CLentraxDoc& doc)
{
    if (doc.m_ZbnHeader.hidePunctuation == 0 || doc.m_ZbnHeader.deviceSeparator == 0)
        return CString();
    return CString(static_cast<wchar_t>(doc.m_ZbnHeader.deviceSeparator));
}

// The wire list of the whole drawing, as the fitting reads it.
BOOL BuildDrawingWires(CLentraxDoc& doc, std::vector<CoilRefWire>& out)
{
    CWireNumber wires;
    // An empty folder stays empty: a backslash put on it would name the root of the drive.
    CString folder = TheAppSettingValues().pathSymbol;
    if (!folder.IsEmpty() && folder.Right(1) != L"\\" && folder.Right(1) != L"/")
        folder += L"\\";
    if (!wires.CreateLinetag(&doc.m_File, 1, doc.m_ZbnHeader.pageCount, folder, 1, 0))
        return FALSE;
    wires.DataSort(&wires);
    for (POSITION p = wires.GetHeadPosition(); p != nullptr;) {
        const CWireRecord* record = wires.GetRecord(p);
        // The texts are copied out because the wire list is local and ends with this function.
        // When the list cannot be created, out has not been touched.
        CoilRefWire wire;
        wire.number = record->m_strWireNo;
        for (POSITION q = record->m_Connects.GetHeadPosition(); q != nullptr;) {
            const CWireConnect* c = record->GetConnect(q);
            wire.ends.push_back({c->m_strDevice, c->m_strCode, c->m_strTerminal, c->m_nPage, c->m_nSecond,
                                 c->m_ptDevice});
        }
        out.push_back(std::move(wire));
    }
    return TRUE;
}

// The page lookup holds the document by reference, so the source must not outlive it. The format
// is copied as wide text up to its terminating zero.
CoilRefTextSource TextSource(CLentraxDoc& doc)
{
    CoilRefTextSource source;
    source.pageInfo = [&doc](int page) -> const CPageInfo* { return doc.GetRefPageInfo(page); };
    source.format = CString(reinterpret_cast<const wchar_t*>(doc.m_ZbnHeader.referenceDisplay));
    return source;
}

// An edit rebuilds its page's records while the window stays open: a row
// keeps its entry's serial, which no later entry takes, and finds nothing
// once the entry is gone.
CReference* RowEntry(CLentraxDoc& doc, CListCtrlEx& list, int row)
{
    return CCrossReferenceModel(doc).FindReference(static_cast<unsigned long long>(list.GetItemData(row)));
}

// Asks the main frame for its view, then makes sure that its window still exists and that it is a
// drawing view. Null in all other cases, which the Hard page takes as "nowhere to place a symbol".
CView* ActiveDrawingView()
{
    CWnd* frame = AfxGetMainWnd();
    auto* view = frame != nullptr ? reinterpret_cast<CView*>(frame->SendMessage(32982)) : nullptr;
    if (view == nullptr || ::IsWindow(view->GetSafeHwnd()) == FALSE)
        return nullptr;
    return view->SendMessage(kDocKindMessage) == 1 ? view : nullptr;
}

}  // namespace

// One set of callbacks for the whole program, made at the first call. A callback may be unset, so
// test it before calling it.
CoilRefProgramLink& KvCoilRefProgramLink()
{
    static CoilRefProgramLink link;
    return link;
}

// ---- the pages ----

BEGIN_MESSAGE_MAP(CCoilRefPage, CPropertyPage)
    ON_NOTIFY(LVN_ITEMCHANGED, CCoilRefPage::IDC_COILS, OnCoilsChanged)
    ON_NOTIFY(NM_DBLCLK, CCoilRefPage::IDC_COILS, OnCoilsDblclk)
    ON_NOTIFY(NM_DBLCLK, CCoilRefPage::IDC_CONTACTS, OnContactsDblclk)
END_MESSAGE_MAP()

CCoilRefPage::CCoilRefPage(UINT templateId, BOOL soft) : CPropertyPage(templateId), m_bSoft(soft) {}

void CCoilRefPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONTACTS, m_Contacts);
    DDX_Control(pDX, IDC_COILS, m_Coils);
}

// The order matters: the base call binds the list controls, the columns must exist before
// FillCoilList writes texts into them, and the derived page supplies both the columns and the row
// texts.
BOOL CCoilRefPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Images are 16 pixels wide and pure green is the transparent colour. Without the bitmap the
    // lists still work, only without icons.
    if (m_Images.Create(130, 16, 64, RGB(0, 255, 0))) {
        m_Coils.SetImageList(&m_Images, LVSIL_SMALL);
        m_Contacts.SetImageList(&m_Images, LVSIL_SMALL);
    }
    m_Coils.SetHighlightType(2);
    m_Contacts.SetHighlightType(2);
    AddCoilColumns();
    AddColumns(m_Contacts, {{24500, 110, LVCFMT_LEFT}, {24682, 36, LVCFMT_LEFT}});
    FillCoilList();
    return TRUE;
}

// Empties both lists first, since contacts left from before would belong to no selected coil.
// Without a document both stay empty.
void CCoilRefPage::FillCoilList()
{
    m_Coils.DeleteAllItems();
    m_Contacts.DeleteAllItems();
    if (m_pDoc == nullptr)
        return;
    for (const CoilRefCoilRow& coil : KvCollectCoilRefCoils(m_pDoc->m_RefManagers, m_bSoft)) {
        const int row = m_Coils.InsertItem(m_Coils.GetItemCount(), KvCoilRefPageText(*coil.record),
                                           KvCoilRefPageIcon(*coil.record));
        if (row < 0)
            continue;
        FillCoilRow(row, coil);
        // The entry's serial, not its address: a rebuild of the references
        // may free the entries while the rows stay.
        m_Coils.SetItemData(row, static_cast<DWORD_PTR>(coil.entry->GetSerial()));
    }
}

// With no coil selected the contacts stay as they are; otherwise they are rebuilt from the
// records. The coil is found by its listed name, read through NameColumn() because that text moves
// from column 1 to 2 on the Hard page once the error column is in.
void CCoilRefPage::FillContactList()
{
    const int selected = m_Coils.GetSelectedItem();
    if (selected < 0)
        return;
    m_Contacts.DeleteAllItems();
    if (m_pDoc == nullptr)
        return;
    const CString coil = m_Coils.GetItemText(selected, NameColumn());
    for (const CoilRefContactRow& contact : KvCollectCoilRefContacts(m_pDoc->m_RefManagers, coil, m_bSoft)) {
        const int row = m_Contacts.InsertItem(m_Contacts.GetItemCount(), KvCoilRefPageText(*contact.record),
                                              KvCoilRefPageIcon(*contact.record));
        if (row < 0)
            continue;
        m_Contacts.SetItemText(row, 1, contact.aContact ? L"A" : L"B");
        m_Contacts.SetItemData(row, static_cast<DWORD_PTR>(contact.entry->GetSerial()));
    }
}

// Accepts the -1 of an empty selection. A row whose entry has gone since the list was filled does
// nothing.
void CCoilRefPage::JumpToRow(CListCtrlEx& list, int row)
{
    if (m_pDoc == nullptr || row < 0 || row >= list.GetItemCount())
        return;
    const CReference* entry = RowEntry(*m_pDoc, list, row);
    if (entry == nullptr)
        return;
    KvJumpActiveViewToReference(m_pDoc, *entry);
}

// Counts the page itself and windows directly on it, not windows nested deeper.
BOOL CCoilRefPage::HasFocusWithin() const
{
    const HWND focus = ::GetFocus();
    if (focus == nullptr || m_hWnd == nullptr)
        return FALSE;
    return focus == m_hWnd || ::GetParent(focus) == m_hWnd ? TRUE : FALSE;
}

// A page that was never shown has no window and no bound lists, so the rows are deleted only when
// there is one. The pointer is cleared in either case.
void CCoilRefPage::ForgetDocument()
{
    if (m_hWnd != nullptr) {
        m_Contacts.DeleteAllItems();
        m_Coils.DeleteAllItems();
    }
    m_pDoc = nullptr;
}

// The list tells the new selection after it moved (by click or arrow
// key), so the contacts are those of the row now selected: taken at the
// key press, they would be those of the row the key leaves.
void CCoilRefPage::OnCoilsChanged(NMHDR* nm, LRESULT* result)
{
    // Moving the selection also reports the row that loses it, and focus changes come through here
    // too. Only a row going from unselected to selected refills the contacts, so one move causes
    // one refill.
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(nm);
    if (change != nullptr && (change->uChanged & LVIF_STATE) != 0 && (change->uNewState & LVIS_SELECTED) != 0 &&
        (change->uOldState & LVIS_SELECTED) == 0)
        OnCoilSelectionChanged();
    if (result != nullptr)
        *result = 0;
}

void CCoilRefPage::OnCoilsDblclk(NMHDR*, LRESULT* result)
{
    JumpToRow(m_Coils, m_Coils.GetSelectedItem());
    if (result != nullptr)
        *result = 0;
}

void CCoilRefPage::OnContactsDblclk(NMHDR*, LRESULT* result)
{
    JumpToRow(m_Contacts, m_Contacts.GetSelectedItem());
    if (result != nullptr)
        *result = 0;
}

// ---- Hard ----

BEGIN_MESSAGE_MAP(CCoilRefHard, CCoilRefPage)
    ON_BN_CLICKED(CCoilRefHard::IDC_COIL_SPEC, OnCoilSpecSetup)
    ON_BN_CLICKED(CCoilRefHard::IDC_DETECT_ERROR, OnDetectError)
    ON_BN_CLICKED(CCoilRefHard::IDC_ARRANGE, OnArrangeReference)
END_MESSAGE_MAP()

CCoilRefHard::CCoilRefHard() : CCoilRefPage(IDD, FALSE) {}

CCoilRefHard::~CCoilRefHard() { ClearErrors(); }

BOOL CCoilRefHard::OnInitDialog()
{
    CCoilRefPage::OnInitDialog();
    if (m_Font.CreateFont(-9, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, L"メイリオ"))
        SetFont(&m_Font, FALSE);
    KvShowDlgItems(this, {IDC_COIL_SPEC, IDC_DETECT_ERROR, IDC_ARRANGE}, SW_HIDE);
    // The contact list reaches as far down as the coil list.
    CRect coils;
    CRect contacts;
    // Client sizes leave out the border, so two edges are added to get the outer size: a coil list
    // with a client height of 300 and edges of 2 makes the contact list 304 high. Its width stays
    // the same.
    m_Coils.GetClientRect(&coils);
    m_Contacts.GetClientRect(&contacts);
    m_Contacts.SetWindowPos(nullptr, 0, 0, contacts.Width() + 2 * ::GetSystemMetrics(SM_CXEDGE),
                            coils.Height() + 2 * ::GetSystemMetrics(SM_CYEDGE), SWP_NOMOVE | SWP_NOZORDER);
    CRect page;
    GetClientRect(&page);
    SetWindowPos(nullptr, 0, 0, page.Width(), page.Height() + 200, SWP_NOMOVE | SWP_NOZORDER);
    UpdateArrangeButton();
    return TRUE;
}

void CCoilRefHard::AddCoilColumns()
{
    const BYTE types[5] = {2, 1, 2, 1, 1};
    if (m_Coils.SetColumnTypes(types, 5))
        m_Coils.EnableSort(TRUE);
    AddColumns(m_Coils, {{24500, 110, LVCFMT_LEFT},
                         {24232, 108, LVCFMT_LEFT},
                         {24684, 48, LVCFMT_RIGHT},
                         {24626, 300, LVCFMT_LEFT}});
}

// Name, contact count and comment go into three neighbouring columns. The order is relied on
// elsewhere: the comment at NameColumn() + 2 is also the name of the pin master model and the
// comment the error check reads.
void CCoilRefHard::FillCoilRow(int row, const CoilRefCoilRow& coil)
{
    const int column = NameColumn();
    CString count;
    count.Format(L"%d", CountCoilContacts(coil.name));
    m_Coils.SetItemText(row, column, coil.name);
    m_Coils.SetItemText(row, column + 1, count);
    m_Coils.SetItemText(row, column + 2, coil.entry->MainComment);
}

void CCoilRefHard::OnCoilSelectionChanged()
{
    UpdateArrangeButton();
    FillContactList();
}

// A symbol can be arranged only with an active drawing view and a selected coil whose comment is
// not empty, since that comment names the model. Must run again whenever the selection changes.
void CCoilRefHard::UpdateArrangeButton()
{
    CWnd* button = GetDlgItem(IDC_ARRANGE);
    if (button == nullptr)
        return;
    const int row = m_Coils.GetSelectedItem();
    const BOOL enable = m_pDoc != nullptr && ActiveDrawingView() != nullptr && row >= 0 &&
                        !m_Coils.GetItemText(row, NameColumn() + 2).IsEmpty();
    button->EnableWindow(enable);
}

// Done once per list: the column stays, and later checks only rewrite its texts.
void CCoilRefHard::AddErrorColumn()
{
    if (m_bErrorColumn)
        return;
    // The rows' texts move one column to the right, whether or not the list
    // moves them itself.
    const int rows = m_Coils.GetItemCount();
    std::vector<std::array<CString, 3>> texts(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < 3; ++c)
            texts[static_cast<size_t>(i)][static_cast<size_t>(c)] = m_Coils.GetItemText(i, c + 1);
    m_Coils.InsertColumn(1, CircuitString(24688), LVCFMT_LEFT, 110);
    KvWidenColumnsToHeadings(m_Coils);
    // Name, count and comment go from columns 1, 2, 3 to 2, 3, 4, which leaves column 1 free for
    // the error texts.
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < 3; ++c)
            m_Coils.SetItemText(i, c + 2, texts[static_cast<size_t>(i)][static_cast<size_t>(c)]);
    // The types of AddCoilColumns with a 1 put in at index 1 for the new column; without it the
    // sort types would be off by one from there on.
    const BYTE types[6] = {2, 1, 1, 2, 1, 1};
    m_Coils.SetColumnTypes(types, 6);
    m_bErrorColumn = TRUE;
}

void CCoilRefHard::OnDetectError()
{
    // On OK the dialog has already stored its choices in the shared settings, where RunErrorCheck
    // reads them.
    CCoilRefErrCheckDialog dialog(this);
    if (dialog.DoModal() == IDOK)
        RunErrorCheck();
}

// Checks the coils as the list shows them, not the records. The log, if wanted, is written even
// when no error was found; the error column is added only when there is one.
void CCoilRefHard::RunErrorCheck()
{
    if (m_pDoc == nullptr)
        return;
    CoilRefCheckSettings& settings = TheCoilRefCheckSettings();
    CString logPath;
    if (settings.logFile)
        logPath = KvCoilRefLogPath(settings.path);
    std::vector<CoilRefCheckRow> rows;
    const int column = NameColumn();
    for (int i = 0; i < m_Coils.GetItemCount(); ++i)
        rows.push_back({m_Coils.GetItemText(i, column), m_Coils.GetItemText(i, column + 2)});
    ClearErrors();
    std::vector<CString> log;
    {
        // The block ends the wait cursor before any message box appears.
        CWaitCursor wait;
        CoilRefCheckSource source;
        CLentraxDoc* doc = m_pDoc;
        // Only handed over here: the duplicate check does not get the source, so a run with that
        // check alone never builds the wire list.
        source.buildWires = [doc](std::vector<CoilRefWire>& wires) { return BuildDrawingWires(*doc, wires); };
        const CString separator = DrawingSeparator(*m_pDoc);
        source.separator = separator.IsEmpty() ? 0 : separator[0];
        if (settings.duplicates)
            CheckDuplicateCoils(rows, log);
        if (settings.overflow)
            CheckContactOverflow(rows, source, log);
    }
    if (settings.logFile) {
        wchar_t stamp[32] = {};
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::wcsftime(stamp, 32, L"%Y/%m/%d %H:%M:%S", &local);
        if (KvWriteCoilRefLog(logPath, m_pDoc->GetPathName(), stamp, log)) {
            if (settings.openAfter) {
                // The program's own way of opening a text file goes first; the shell is the
                // fallback.
                if (KvCoilRefProgramLink().openTextFile)
                    KvCoilRefProgramLink().openTextFile(logPath);
                else
                    ::ShellExecute(nullptr, L"open", logPath, nullptr, nullptr, SW_SHOWNORMAL);
            }
        } else {
            CString text;
            // If no usable log path came out, the message names the path as it was typed.
            text.Format(CircuitString(24707), (logPath.IsEmpty() ? settings.path : logPath).GetString());
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        }
    }
    if (m_Errors.IsEmpty()) {
        AfxMessageBox(CircuitString(24687), MB_OK | MB_ICONINFORMATION);
        return;
    }
    AddErrorColumn();
    for (int i = 0; i < m_Coils.GetItemCount(); ++i) {
        // The name is in column 2 now that the error column exists. The lookup goes by name, so
        // all rows of a duplicated coil get the same text, and a row without an error gets an
        // empty one that wipes the mark of an earlier check.
        const CCoilRefError* error = FindError(m_Coils.GetItemText(i, 2));
        m_Coils.SetItemText(i, 1, error != nullptr ? error->GetKindText() : CString());
    }
    // The rows hold copies of the texts, so the error records are no longer needed.
    ClearErrors();
    AfxMessageBox(CircuitString(24689), MB_OK | MB_ICONEXCLAMATION);
}

// The list is refilled whether or not the callback ran; this drops the selection and empties the
// contacts.
void CCoilRefHard::OnCoilSpecSetup()
{
    if (m_pDoc != nullptr && KvCoilRefProgramLink().runPinAllocation)
        KvCoilRefProgramLink().runPinAllocation(*m_pDoc);
    FillCoilList();
}

// Places the reference symbol of the selected coil. The model, its symbol and the symbol's texts
// are all checked before the user is asked about pins, and nothing is placed until the texts have
// been built.
void CCoilRefHard::OnArrangeReference()
{
    const int row = m_Coils.GetSelectedItem();
    if (m_pDoc == nullptr || ActiveDrawingView() == nullptr || row < 0)
        return;
    // The records may have been rebuilt since the coil was selected, and the pin count below
    // relies on these rows.
    FillContactList();
    const CString coil = m_Coils.GetItemText(row, NameColumn());
    const CString specName = m_Coils.GetItemText(row, NameColumn() + 2);
    // The reload comes before the lookup, not after, because the model found is used to the end of
    // this method.
    ReloadPinMaster();
    const CoilPinSpec* spec = FindPinMaster(specName);
    CString text;
    if (spec == nullptr || spec->symbol == 0) {
        // 24693 reports that no model has this name, 24701 that the model has no symbol.
        text.Format(CircuitString(spec == nullptr ? 24693 : 24701), specName.GetString());
        AfxMessageBox(text, MB_OK);
        return;
    }
    CoilRefProgramLink& link = KvCoilRefProgramLink();
    std::vector<CString> symbolTexts;
    if (!link.readSymbolTexts || !link.readSymbolTexts(*m_pDoc, spec->symbol, symbolTexts)) {
        text.Format(CircuitString(24702), spec->symbol);
        AfxMessageBox(text, MB_OK);
        return;
    }
    bool reference = false;
    // One matching text is enough to make it a reference symbol.
    for (const CString& t : symbolTexts)
        reference = reference || KvIsReferenceSymbolText(t);
    if (!reference) {
        text.Format(CircuitString(24703), spec->symbol);
        AfxMessageBox(text, MB_OK);
        return;
    }
    const int rows = m_Contacts.GetItemCount();
    int pins = 0;
    // Each contact can have two pin texts, so 3 contacts give 0 to 6. With 6 the user may keep the
    // drawing's pins, with 1 to 5 the user must agree to go on, and with 0 the work goes on
    // unasked. A row whose entry is gone adds nothing.
    for (int i = 0; i < rows; ++i)
        if (const CReference* entry = RowEntry(*m_pDoc, m_Contacts, i))
            pins += (entry->JumpText1.IsEmpty() ? 0 : 1) + (entry->JumpText2.IsEmpty() ? 0 : 1);
    BOOL useDrawingPins = FALSE;
    if (rows == 0) {
        text.Format(CircuitString(24704), coil.GetString());
        if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    } else if (pins == 2 * rows) {
        const int answer = AfxMessageBox(CircuitString(24705), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        // Yes keeps the pins of the drawing, No has them assigned from the model. This is the one
        // path that keeps them; a partly numbered coil is fitted anew.
        useDrawingPins = answer == IDYES;
    } else if (pins > 0 && AfxMessageBox(CircuitString(24706), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    std::vector<std::pair<CString, CString>> texts;
    // FALSE means the contacts did not fit the model, and the user has already been told.
    if (!BuildReferenceSymbol(texts, symbolTexts, coil, specName, *spec, useDrawingPins))
        return;
    if (!link.placeReferenceSymbol)
        return;
    // The sheet is the page's parent. The message is sent, not posted, so the sheet is out of the
    // way before placing starts.
    if (CWnd* sheet = GetParent())
        sheet->SendMessage(WM_COMMAND, CCoilRefSheet::kMinimizeCommand, 0);
    link.placeReferenceSymbol(*m_pDoc, spec->symbol, texts);
}

// Turns the wires of the drawing into the contacts of the coil, gives them pins from the model
// unless the drawing's pins are kept, and walks the symbol texts with the result. On FALSE the
// texts are left empty.
BOOL CCoilRefHard::BuildReferenceSymbol(std::vector<std::pair<CString, CString>>& texts,
                                        const std::vector<CString>& symbolTexts, const CString& coil,
                                        const CString& spec, const CoilPinSpec& model, BOOL useDrawingPins)
{
    texts.clear();
    std::vector<CoilRefWire> wires;
    // Without a wire list the symbol is still placed, without its texts.
    if (m_pDoc == nullptr || !BuildDrawingWires(*m_pDoc, wires))
        return TRUE;
    CContactorPinList contacts;
    const CString separator = DrawingSeparator(*m_pDoc);
    // Without a separator in the drawing, 0 is passed.
    CollectContactWires(coil, wires, contacts, useDrawingPins, separator.IsEmpty() ? 0 : separator[0]);
    if (!useDrawingPins) {
        const int result = AssignContactPins(contacts, model);
        if (result != kCoilPinsFitted) {
            AfxMessageBox(CircuitString(KvCoilPinsMessage(result)), MB_OK);
            return FALSE;
        }
    }
    texts = KvWalkReferenceSymbol(symbolTexts, coil, spec, model, contacts, TextSource(*m_pDoc));
    return TRUE;
}

// ---- Input + Soft ----

CCoilRefSoft::CCoilRefSoft() : CCoilRefPage(IDD, TRUE) {}

void CCoilRefSoft::AddCoilColumns()
{
    const BYTE types[4] = {2, 1, 1, 1};
    if (m_Coils.SetColumnTypes(types, 4))
        m_Coils.EnableSort(TRUE);
    AddColumns(m_Coils, {{24500, 110, LVCFMT_LEFT},
                         {24232, 110, LVCFMT_LEFT},
                         {24487, 110, LVCFMT_LEFT},
                         {24626, 236, LVCFMT_LEFT}});
}

// Fixed column numbers will do here, as only the Hard page gets an error column. The address
// stands where that page shows the contact count.
void CCoilRefSoft::FillCoilRow(int row, const CoilRefCoilRow& coil)
{
    m_Coils.SetItemText(row, 1, coil.name);
    m_Coils.SetItemText(row, 2, coil.entry->Address);
    m_Coils.SetItemText(row, 3, coil.entry->MainComment);
}

// ---- the error check dialog ----

BEGIN_MESSAGE_MAP(CCoilRefErrCheckDialog, CDialog)
    ON_BN_CLICKED(CCoilRefErrCheckDialog::IDC_DUPLICATES, OnOptionChanged)
    ON_BN_CLICKED(CCoilRefErrCheckDialog::IDC_OVERFLOW, OnOptionChanged)
    ON_BN_CLICKED(CCoilRefErrCheckDialog::IDC_LOG, OnOptionChanged)
    ON_BN_CLICKED(CCoilRefErrCheckDialog::IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CCoilRefErrCheckDialog::CCoilRefErrCheckDialog(CWnd* parent)
    : CDialog(IDD, parent), m_Settings(TheCoilRefCheckSettings())
{
}

// Works on the dialog's own copy of the settings, so Cancel leaves the shared ones as they were.
void CCoilRefErrCheckDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DUPLICATES, m_Settings.duplicates);
    DDX_Check(pDX, IDC_OVERFLOW, m_Settings.overflow);
    DDX_Check(pDX, IDC_LOG, m_Settings.logFile);
    DDX_Check(pDX, IDC_OPEN_AFTER, m_Settings.openAfter);
    DDX_Text(pDX, IDC_PATH, m_Settings.path);
}

BOOL CCoilRefErrCheckDialog::OnInitDialog()
{
    // The default path must be set before the base call, which is what puts the settings into the
    // controls.
    if (m_Settings.path.IsEmpty())
        m_Settings.path.Format(L"%s\\coilerr.txt", KvAppShell().GetProgramFolder().GetString());
    CDialog::OnInitDialog();
    UpdateControls();
    return TRUE;
}

// OK needs at least one of the two checks, and the path controls need the log option as well. With
// overflow on and the log off, OK is enabled and the path is not. Reads m_Settings, not the
// controls, so they must have been transferred first.
void CCoilRefErrCheckDialog::UpdateControls()
{
    const BOOL check = m_Settings.duplicates || m_Settings.overflow;
    const BOOL log = check && m_Settings.logFile;
    auto enable = [this](int id, BOOL on) {
        KvEnableDlgItem(this, id, on);
    };
    enable(IDOK, check);
    enable(IDC_LOG, check);
    for (int id : {IDC_OPEN_AFTER, IDC_PATH, IDC_BROWSE, IDC_PATH_LABEL})
        enable(id, log);
}

// The new state is fetched before the controls are updated; otherwise they would follow the
// previous choice.
void CCoilRefErrCheckDialog::OnOptionChanged()
{
    UpdateData(TRUE);
    UpdateControls();
}

// Input that fails to transfer keeps the dialog open. The settings are stored before it closes
// because the check reads them as soon as DoModal returns.
void CCoilRefErrCheckDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    TheCoilRefCheckSettings() = m_Settings;
    CDialog::OnOK();
}

// ---- the sheet ----

BEGIN_MESSAGE_MAP(CCoilRefSheet, CPropertySheet)
    ON_COMMAND(CCoilRefSheet::kMinimizeCommand, OnMinimize)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_KV_DOCUMENT_CLOSING, OnDocumentClosing)
END_MESSAGE_MAP()

CCoilRefSheet::CCoilRefSheet() : CPropertySheet(CircuitString(25209), nullptr, 0)
{
    AddPage(&m_Hard);
    AddPage(&m_Soft);
}

CCoilRefSheet::~CCoilRefSheet()
{
    // The pages go with the sheet's members: their windows first.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

// The document goes to the pages first, since they fill their lists from it while their windows
// are being made. The sheet only borrows it.
BOOL CCoilRefSheet::Create(CWnd* owner, CLentraxDoc* doc)
{
    m_Hard.m_pDoc = doc;
    m_Soft.m_pDoc = doc;
    return CPropertySheet::Create(owner, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0);
}

// The font has to be in the dialog templates before the windows are made from them, because a
// dialog's layout is measured in units of its font. Pages without a loaded template are passed
// over.
void CCoilRefSheet::BuildPropPageArray()
{
    CPropertySheet::BuildPropPageArray();
    for (CPropertyPage* page : m_pages)
        if (page != nullptr && page->m_bTemplateLoaded)
            page->m_pageTemplate.SetFont(L"メイリオ", 9);
}

BOOL CCoilRefSheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    // A window beside the drawing: no OK, Cancel or Apply.
    KvShowDlgItems(this, {IDOK, IDCANCEL, ID_APPLY_NOW}, SW_HIDE);
    if (m_Font.CreateFont(-9, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, L"メイリオ"))
        SetFont(&m_Font, TRUE);
    return TRUE;
}

// The tab control and the pages are direct children of the sheet, but the controls on a page lie
// one level deeper, so the pages are asked as well.
BOOL CCoilRefSheet::HasFocusWithin() const
{
    const HWND focus = ::GetFocus();
    if (focus == nullptr || m_hWnd == nullptr)
        return FALSE;
    if (focus == m_hWnd || ::GetParent(focus) == m_hWnd)
        return TRUE;
    return m_Hard.HasFocusWithin() || m_Soft.HasFocusWithin();
}

void CCoilRefSheet::OnMinimize() { ShowWindow(SW_MINIMIZE); }

// Posted rather than sent, so the main frame handles it only after the destruction has finished.
void CCoilRefSheet::OnDestroy()
{
    CPropertySheet::OnDestroy();
    if (CWnd* frame = AfxGetMainWnd())
        ::PostMessage(frame->m_hWnd, WM_COMMAND, kClosedCommand, 0);
}

// Returns 1 when the closing document is the one shown here, otherwise 0. Asking the Hard page is
// enough, as Create gives both pages the same document. Once forgotten, the pointer is null and
// later notices are ignored.
LRESULT CCoilRefSheet::OnDocumentClosing(WPARAM, LPARAM lParam)
{
    CDocument* closing = reinterpret_cast<CDocument*>(lParam);
    if (m_Hard.m_pDoc == nullptr || closing != static_cast<CDocument*>(m_Hard.m_pDoc))
        return 0;
    // The rows point into that drawing's records: the sheet goes with it.
    m_Hard.ForgetDocument();
    m_Soft.ForgetDocument();
    return 1;
}
