/*
 * Builds new drawing pages from templates for a list of cards, giving the address texts on the
 * pages consecutive values from the card's counter. CCreateIOCard lists the cards, owns them
 * through its list's item data and opens CCreateIOSet to edit one. OnPriorCheck plans the run with
 * KvPlanIOPages, from the templates alone, and shows it in CCreateIOTest by way of a text file;
 * OnOK runs KvCreateIODrawings, which inserts and writes the pages. Both number through
 * KvNumberPageAddresses with a fresh counter for each card, which keeps their address ranges
 * alike.
 */
#include "plc/CreateIODrawings.h"

#include "common/AppShell.h"
#include "common/CountUpSettings.h"
#include "common/DelimitedText.h"
#include "common/LoadText.h"
#include "common/NumberPartFields.h"
#include "controls/DialogItems.h"
#include "files/DocumentPageWalk.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "common/PageGrid.h"
#include "common/PageReadingOrder.h"
#include "common/PathNames.h"
#include "document/BatchPageHost.h"
#include "document/LentraxDoc.h"
#include "files/CreatePageMethodDialog.h"
#include "files/DrawingHeaderRecords.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "common/DrawingConvert.h"
#include "document/DocumentAppState.h"
#include "document/DocumentFrameLink.h"
#include "outside/streamer/DrawingType.h"
#include "files/FramePageCommands.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "plc/CircuitchgSoftAddress.h"
#include "plc/IONamedSets.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr UINT IDS_IO_NO_ADDRESS = 28554;
constexpr UINT IDS_IO_NO_TEMPLATE = 28555;
constexpr UINT IDS_IO_ALL_FIX = 28556;
constexpr UINT IDS_IO_CREATE_QUESTION = 28557;
constexpr UINT IDS_IO_INPUT_CIRCUIT = 28558;
constexpr UINT IDS_IO_OUTPUT_CIRCUIT = 28559;
constexpr UINT IDS_IO_PLAN_OPEN_FAILED = 28561;
constexpr UINT IDS_IO_INPUT = 28577;       // Input, Output
constexpr UINT IDS_IO_COL_TYPE = 28579;    // Type, Address
constexpr UINT IDS_IO_COL_START = 28562;   // Start Address, Pages, Use Template
constexpr UINT IDS_IO_COL_PAGE = 28565;    // Page, Template
constexpr UINT IDS_IO_STEP_FIRST = 28567;  // five step kinds
constexpr UINT IDS_IO_LF_FIRST = 28572;    // three line-feed positions
constexpr UINT IDS_IO_NAME_FIRST = 28575;  // two page-name choices
// The register button's tip is the text with the next number, so the code uses this value plus 1;
// the same holds for the address pair below.
constexpr UINT IDS_IO_TIP_READ_UNIT = 28590;     // read, register
constexpr UINT IDS_IO_TIP_READ_ADDRESS = 25014;  // read, register
// The list buttons' tips are the edit list's own texts.
constexpr UINT IDS_IO_TIP_ADD = 24277;
constexpr UINT IDS_IO_TIP_DELETE = 24278;
constexpr UINT IDS_IO_TIP_UP = 24279;
constexpr UINT IDS_IO_TIP_DOWN = 24280;
// The list buttons' pictures, shared with the other list editors.
constexpr int IDI_IO_ADD = 741;
constexpr int IDI_IO_DOWN = 745;
constexpr int IDI_IO_UP = 746;
constexpr int IDI_IO_DELETE = 747;
constexpr int IDI_IO_READ = 742;
constexpr int IDI_IO_REGISTER = 743;
constexpr UINT IDS_IO_SET_UP_TEMPLATES = 28592;
constexpr DWORD kIOCardHelp = 0x10000 + 581;
constexpr DWORD kIOSetHelp = 0x10000 + 582;
const wchar_t kCreateIOSection[] = L"CREATE_IO";

int IOScaled(int pixels) { return static_cast<int>(pixels * KvAppShell().GetScreenScale()); }

void IOSetUpReport(CListCtrlEx& list)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

struct IOPictureButton {
    int id;
    int picture;
    UINT tip;
};

// The template's text buttons become pictures with their tips.
template <size_t N>
void IOSetUpPictureButtons(CDialog& dialog, CButtonST (&buttons)[N], const IOPictureButton (&looks)[N])
{
    // Both arrays share N, so a button member and its look are paired by position and a differing
    // count does not compile. A control that cannot be subclassed is passed over without icon and
    // tip.
    for (size_t i = 0; i < N; ++i)
        if (buttons[i].SubclassDlgItem(looks[i].id, &dialog)) {
            buttons[i].SetIcon(looks[i].picture);
            buttons[i].SetTooltipText(static_cast<int>(looks[i].tip));
        }
}

// The entity lists hold plain pointers and free nothing themselves, so each path that drops a list
// has to come through here. Deleting as CObject is right because its destructor is virtual.
void IOFreeEntities(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
}

// An address can be broken over lines by the card's line-feed setting; page names and wire numbers
// need it in one piece. The text is taken by value, so the caller's copy keeps its breaks.
CString IOWithoutLineFeeds(CString text)
{
    text.Remove(L'\r');
    text.Remove(L'\n');
    return text;
}

// The header as the file has it now (an insert has moved the page count).
bool IOFileHeader(CFile& file, ZbnHeaderED& header)
{
    // The list, count and page info exist just to satisfy the call; the caller gets the header
    // alone.
    CObList none;
    CDLL_Rawfile reader(&none);
    UINT count = 0;
    CPageInfo unused;
    return reader.OpenedZbnDataRead(file, &header, 0, count, &unused) != 0;
}

// Count-down off while the addresses are given, as they always count up.
class IOCountUpOnly {
public:
    // The setting is shared by the program, so the old value is saved here and put back by the
    // destructor, also on the early returns of a run. Copying is barred, since a second object
    // would restore it twice.
    IOCountUpOnly() : m_saved(TheCountUpSettings().countDown) { TheCountUpSettings().countDown = FALSE; }
    ~IOCountUpOnly() { TheCountUpSettings().countDown = m_saved; }
    IOCountUpOnly(const IOCountUpOnly&) = delete;
    IOCountUpOnly& operator=(const IOCountUpOnly&) = delete;

private:
    BOOL m_saved;
};
}  // namespace

// Gives the next counter value to each matching address text, in list order, so the order of the
// list decides which text gets which address. The counter belongs to the caller and runs on over
// the pages of a card. If three texts get A0, A1 and A2, first is A0 and last is A2; on a page
// without address texts both keep what the caller passed in.
void KvNumberPageAddresses(CObList* list, int pageKind, KvCardAddressCounter& counter, BOOL convert, CString& first,
                           CString& last)
{
    // A page of kind 3 is numbered through its *ds texts, any other kind through *es. The
    // comparison minds case, which matters because *ES is a wire code further down.
    const CString code = pageKind == 3 ? L"*ds" : L"*es";
    bool any = false;
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
        // The list can hold entities of other classes; the cast gives null for those and they are
        // passed over.
        auto* symbol = dynamic_cast<CSymbol*>(static_cast<CObject*>(list->GetNext(pos)));
        if (symbol == nullptr)
            continue;
        bool changed = false;
        for (POSITION at = symbol->m_AttList.GetHeadPosition(); at != nullptr;) {
            auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(at));
            if (CString(att->m_Code) != code)
                continue;
            CString address;
            counter.Next(address, convert);
            att->m_Value = address;
            changed = true;
            if (!any)
                first = address;
            last = address;
            any = true;
        }
        // The symbol is put together again once, after all its texts are set, and only if it has
        // an attribute buffer.
        if (changed && symbol->m_nAttBufferLen > 0)
            symbol->AttTextPuttingTogether();
    }
}

// Copies each address into the wire number texts that lie in the same page row, and returns how
// many times a text was written. The walk remembers the last address met and its row. With *es
// holding A5 in row 4, a later *ES in row 4 becomes A5, while one in row 5 keeps its value because
// 5 is not the remembered row. The list must be in page order; pass sorted as FALSE to have it
// sorted here.
int MatchWireNumbersToAddresses(CObList* list, const CPageInfo& page, BOOL sorted)
{
    if (list == nullptr || list->IsEmpty())
        return 0;
    if (!sorted)
        SortEntitiesByPageDirection(list, &page, FALSE);
    std::vector<CSymbol*> symbols;
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
        if (auto* symbol = dynamic_cast<CSymbol*>(static_cast<CObject*>(list->GetNext(pos))))
            symbols.push_back(symbol);
    // A wire text can only take an address that was already met, so pages of kind 3 are walked
    // from the end of the sorted order. The copy in the vector is turned round; the list itself
    // keeps its order.
    if (page.pageKind == 3)
        std::reverse(symbols.begin(), symbols.end());
    CString address;
    // No page row equals -1, so wire texts ahead of the first address are left alone.
    int currentRow = -1;
    int set = 0;
    for (CSymbol* symbol : symbols) {
        double x = symbol->m_ptOrigin.x, y = symbol->m_ptOrigin.y;
        WORD row = 0, column = 0;
        // A symbol outside the page grid has no row to compare, and one without attributes has
        // nothing to give or take.
        if (GetPageCellAtPoint(page, x, y, row, column) < 0 || symbol->m_AttList.IsEmpty())
            continue;
        bool addressSymbol = false;
        bool changed = false;
        CSymAttText* wire = nullptr;
        for (POSITION at = symbol->m_AttList.GetHeadPosition(); at != nullptr;) {
            auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(at));
            const CString code(att->m_Code);
            if (code == L"*ds" || code == L"*es") {
                // Kept without line breaks, so a wire number stays on one line even where the
                // address text has two.
                address = IOWithoutLineFeeds(CString(att->m_Value));
                currentRow = row;
                addressSymbol = true;
            } else if (code == L"*ES" || code == L"*EO" || code == L"*EN" || code == L"*IS" || code == L"*ID") {
                // Remembered even when the row does not fit yet, for the case that the address
                // follows later in the same symbol. With several wire texts in a symbol, the last
                // one is held.
                wire = att;
                if (static_cast<int>(row) == currentRow) {
                    att->m_Value = address;
                    changed = true;
                    ++set;
                }
            }
        }
        // Within one symbol the wire text can stand before the address text. The loop then left it
        // unset or gave it the previous address, so it is set once more here from the symbol's own
        // address.
        if (addressSymbol && wire != nullptr && CString(wire->m_Value) != address) {
            wire->m_Value = address;
            changed = true;
            ++set;
        }
        if (changed && symbol->m_nAttBufferLen > 0)
            symbol->AttTextPuttingTogether();
    }
    return set;
}

// Works out which addresses each page would get, without touching a drawing. The entities are
// loaded, numbered and thrown away again; only kind, first and last address are kept.
void KvPlanIOPages(const std::vector<const CParamIO*>& cards, std::vector<KvIOPagePlan>& plans)
{
    IOCountUpOnly countUp;
    int number = 0;
    for (const CParamIO* card : cards) {
        // A new counter for each card starts again at that card's own start address; it must stay
        // outside the template loop, or each page would begin anew.
        KvCardAddressCounter counter(*card);
        for (INT_PTR t = 0; t < card->m_Templates.GetSize(); ++t) {
            // Counted before reading, so an unreadable template keeps its number and leaves a gap:
            // if the second of three fails, the plan shows pages 1 and 3. It uses up no addresses.
            ++number;
            CObList list;
            CDLL_Rawfile reader(&list);
            KvIOPagePlan plan;
            CPageInfo info;
            UINT count = 0;
            const int read = reader.ReadTemplate(card->m_Templates[t], info, count);
            // Stored order, no sorting: each page takes as many addresses
            // as it has address texts, so the ranges match Create's.
            if (read)
                KvNumberPageAddresses(&list, info.pageKind, counter, FALSE, plan.first, plan.last);
            IOFreeEntities(list);
            if (!read)
                continue;
            plan.number = number;
            plan.pageKind = info.pageKind;
            plans.push_back(plan);
        }
    }
}

// Makes one line of three comma-separated fields for each page, such as 1,Input,A0-A7 with CR LF
// at the end. CCreateIOTest splits these lines again and expects exactly three fields in code page
// 932, so the two must be changed together.
std::string KvIOPlanText(const std::vector<KvIOPagePlan>& plans)
{
    CString text;
    for (const KvIOPagePlan& plan : plans) {
        CString line;
        line.Format(L"%d,%s,%s-%s\r\n", plan.number, KvLoadText(plan.pageKind == 3 ? IDS_IO_INPUT : IDS_IO_INPUT + 1).GetString(),
                    plan.first.GetString(), plan.last.GetString());
        text += line;
    }
    return WideToCp932(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())));
}

// Inserts the made pages one after another behind activePage and returns how many were written.
// With activePage 5 and three good templates they become pages 6, 7 and 8. An unreadable template
// is skipped, while a failed insert or write stops the run; pages finished before that stay in the
// drawing and are in the count.
int KvCreateIODrawings(CLentraxDoc& doc, const std::vector<const CParamIO*>& cards, int activePage, int pageName,
                       BOOL matchWires)
{
    IOCountUpOnly countUp;
    const CString path = doc.GetPathName();
    // Taken once from the document's header before the run; it decides below whether pages must
    // carry their symbols and formats.
    const bool expanded = IsExpandedVersionCode(HeaderVersionCode(doc.m_ZbnHeader)) != FALSE;
    const CString symbolFolder = FrameFileHost().GetSymbolFolder();
    const CString symbolExtension = TheDocumentAppState().symbolExtension;
    int page = activePage;
    int made = 0;
    for (const CParamIO* card : cards) {
        KvCardAddressCounter counter(*card);
        for (INT_PTR t = 0; t < card->m_Templates.GetSize(); ++t) {
            CObList list;
            // The same object reads the template and later writes the page, and it works on list
            // by pointer. The entities must therefore stay alive until the write is over.
            CDLL_Rawfile writer(&list);
            CPageInfo info;
            UINT count = 0;
            if (!writer.ReadTemplate(card->m_Templates[t], info, count)) {
                IOFreeEntities(list);
                continue;
            }
            // Sorted before numbering, since the counter follows list order: addresses are to rise
            // in page direction, not in the order the template was stored.
            SortEntitiesByPageDirection(&list, &info, FALSE);
            CString first, last;
            KvNumberPageAddresses(&list, info.pageKind, counter, TRUE, first, last);
            // With choice 1 the template's page name is replaced by the circuit text and the
            // address range, in the form text (A0-A7). With the other choice the name from the
            // template stays.
            if (pageName == 1) {
                info.m_strPageName.Format(L"%s (%s-%s)",
                                          KvLoadText(info.pageKind == 3 ? IDS_IO_INPUT_CIRCUIT : IDS_IO_OUTPUT_CIRCUIT).GetString(),
                                          IOWithoutLineFeeds(first).GetString(), IOWithoutLineFeeds(last).GetString());
            }
            // Must come after the numbering, whose new addresses it copies. TRUE says that the
            // list was already sorted above.
            if (matchWires)
                MatchWireNumbersToAddresses(&list, info, TRUE);
            // A refused insert (page table full, authentication kept) ends
            // the run: the template page never goes over an existing page.
            if (!CFramePageCommands::InsertPage(path, page + 1)) {
                IOFreeEntities(list);
                return made;
            }
            // Moved on only after the insert has worked, so page is the number of the new empty
            // page from here on and skipped templates leave no gap.
            ++page;
            // A template of an older coding going into a drawing whose pages
            // carry their symbols and formats takes them along.
            if (expanded && writer.m_nDrawingType != kDrawingTypeVX0) {
                writer.m_nDrawingType = kDrawingTypeVX0;
                CDLL_Rawfile::SymbolDataSet(&list, symbolFolder, symbolExtension, info, 0);
                if (!info.m_strFormatName.IsEmpty())
                    SetWriterFormatData(writer, info.m_strFormatName);
            }
            bool written = false;
            {
                // The inner block ends the write scope before DeletePage or UpdatePageInfo goes to
                // the same drawing by its path.
                CDrawingWriteScope scope(doc);
                ZbnHeaderED header{};
                // The header is read afresh inside the scope; without an open scope or a readable
                // header nothing is written and the failure branch below removes the page.
                if (scope.IsOpen() && IOFileHeader(doc.m_File, header))
                    written = writer.OpenedZbnDataWrite(doc.m_File, &header, static_cast<short>(page), &info, 1) != 0;
            }
            IOFreeEntities(list);
            if (!written) {
                // The empty page inserted for it goes again.
                CFramePageCommands::DeletePage(path, page);
                ReportPageNotWritten(page);
                return made;
            }
            // The page host is told only about pages that really reached the file.
            BatchPageHost().UpdatePageInfo(path, page, info);
            ++made;
        }
    }
    return made;
}

// ---- CCreateIOSet ----

BEGIN_MESSAGE_MAP(CCreateIOSet, CDialog)
    ON_EN_CHANGE(IDC_FRONT, OnPartChanged)
    ON_EN_CHANGE(IDC_CENTRE, OnPartChanged)
    ON_EN_CHANGE(IDC_REAR, OnPartChanged)
    ON_EN_CHANGE(IDC_DELIMITER1, OnPartChanged)
    ON_EN_CHANGE(IDC_DELIMITER2, OnPartChanged)
    ON_CBN_SELCHANGE(IDC_LINE_FEED, OnPartChanged)
    ON_BN_CLICKED(IDC_ADD, OnAdd)
    ON_BN_CLICKED(IDC_UP, OnUp)
    ON_BN_CLICKED(IDC_DOWN, OnDown)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_SET_HELP, OnHelpButton)
    ON_BN_CLICKED(IDC_READ_UNIT, OnReadUnit)
    ON_BN_CLICKED(IDC_REGISTER_UNIT, OnRegisterUnit)
    ON_BN_CLICKED(IDC_READ_ADDRESS, OnReadAddressSet)
    ON_BN_CLICKED(IDC_REGISTER_ADDRESS, OnRegisterAddressSet)
    ON_NOTIFY(NM_CLICK, IDC_TEMPLATES, OnListClick)
    ON_NOTIFY(NM_DBLCLK, IDC_TEMPLATES, OnListDoubleClick)
END_MESSAGE_MAP()

CCreateIOSet::CCreateIOSet(CParamIO* card, BOOL newFormat, CWnd* parent)
    : CDialog(IDD, parent), m_pCard(card), m_bNewFormat(newFormat)
{
}

// The exchange runs in both directions over all parts of the address. The template list is
// attached here but its rows are not exchanged; OnInitDialog fills them and OnOK reads them.
void CCreateIOSet::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEMPLATES, m_list);
    KvExchangeNumberParts(pDX, {IDC_FRONT, IDC_CENTRE, IDC_REAR, IDC_DELIMITER1, IDC_DELIMITER2}, m_strFront, m_strCentre,
                          m_strRear, m_strDelimiter1, m_strDelimiter2);
    DDX_Text(pDX, IDC_PREVIEW, m_strPreview);
    DDX_CBIndex(pDX, IDC_FRONT_STEP, m_nFrontStep);
    DDX_CBIndex(pDX, IDC_CENTRE_STEP, m_nCentreStep);
    DDX_CBIndex(pDX, IDC_REAR_STEP, m_nRearStep);
    DDX_CBIndex(pDX, IDC_LINE_FEED, m_nLineFeed);
    DDX_Check(pDX, IDC_FIXED_DIGITS, m_bFixedDigits);
}

// A null m_pCard means a new card: the fields keep their defaults and the digit option comes from
// the program settings. An existing card is copied into the members, so that editing does not
// touch it before OK.
BOOL CCreateIOSet::OnInitDialog()
{
    if (m_pCard != nullptr) {
        m_strFront = m_pCard->m_strFront;
        m_strCentre = m_pCard->m_strCentre;
        m_strRear = m_pCard->m_strRear;
        m_strPreview = m_pCard->m_strPreview;
        m_strDelimiter1 = m_pCard->m_strDelimiter1;
        m_strDelimiter2 = m_pCard->m_strDelimiter2;
        m_nFrontStep = m_pCard->m_nFrontStep;
        m_nCentreStep = m_pCard->m_nCentreStep;
        m_nRearStep = m_pCard->m_nRearStep;
        m_nLineFeed = m_pCard->m_nLineFeed;
        m_bFixedDigits = m_pCard->m_bFixedDigits;
    } else {
        m_bFixedDigits = TheProgramSettings().autoAddress.ketaawase != 0 ? 1 : 0;
    }
    // The combo boxes need their strings before the base call, because that call sets their
    // selection by index.
    for (int id : {IDC_FRONT_STEP, IDC_CENTRE_STEP, IDC_REAR_STEP})
        KvFillComboWithStrings(this, id, IDS_IO_STEP_FIRST, 5);
    KvFillComboWithStrings(this, IDC_LINE_FEED, IDS_IO_LF_FIRST, 3);
    CDialog::OnInitDialog();
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_list.AddColumn(KvLoadText(IDS_IO_COL_PAGE), 0, 0, mask, LVCFMT_RIGHT, IOScaled(50));
    m_list.AddColumn(KvLoadText(IDS_IO_COL_PAGE + 1), 1, 1, mask, LVCFMT_LEFT, IOScaled(350));
    IOSetUpReport(m_list);
    // Addresses and delimiters are typed without the input method.
    KvNoInputMethod(this, {IDC_FRONT, IDC_CENTRE, IDC_REAR, IDC_DELIMITER1, IDC_DELIMITER2});
    if (m_pCard != nullptr)
        for (INT_PTR i = 0; i < m_pCard->m_Templates.GetSize(); ++i) {
            // Column 1 holds the full template path and is the only copy of it during editing.
            // Column 0 stays blank until RenumberRows below.
            const int row = m_list.InsertItem(static_cast<int>(i), L"");
            m_list.SetItemText(row, 1, m_pCard->m_Templates[i]);
        }
    RenumberRows();
    const IOPictureButton buttons[] = {{IDC_ADD, IDI_IO_ADD, IDS_IO_TIP_ADD},
                                       {IDC_UP, IDI_IO_UP, IDS_IO_TIP_UP},
                                       {IDC_DOWN, IDI_IO_DOWN, IDS_IO_TIP_DOWN},
                                       {IDC_DELETE, IDI_IO_DELETE, IDS_IO_TIP_DELETE},
                                       {IDC_READ_UNIT, IDI_IO_READ, IDS_IO_TIP_READ_UNIT},
                                       {IDC_REGISTER_UNIT, IDI_IO_REGISTER, IDS_IO_TIP_READ_UNIT + 1},
                                       {IDC_READ_ADDRESS, IDI_IO_READ, IDS_IO_TIP_READ_ADDRESS},
                                       {IDC_REGISTER_ADDRESS, IDI_IO_REGISTER, IDS_IO_TIP_READ_ADDRESS + 1}};
    IOSetUpPictureButtons(*this, m_setButtons, buttons);
    // Set last, so that change notes raised while the controls were being filled have no effect in
    // OnPartChanged.
    m_bReady = TRUE;
    UpdateButtons();
    return TRUE;
}

void CCreateIOSet::UpdatePreview()
{
    if (!UpdateData(TRUE))
        return;
    // The preview is built from the texts, delimiters and line feed alone. That is why the step
    // boxes and the digit option have no entry in the message map for a refresh.
    m_strPreview = ComposeAddressText(m_strFront, m_strCentre, m_strRear, m_strDelimiter1, m_strDelimiter2, m_nLineFeed);
    UpdateData(FALSE);
}

void CCreateIOSet::OnPartChanged()
{
    // Writing the controls back raises change notes of its own.
    if (!m_bReady)
        return;
    // Cleared around the refresh because UpdateData(FALSE) sets the edit fields, which would call
    // this handler again without end.
    m_bReady = FALSE;
    UpdatePreview();
    m_bReady = TRUE;
}

void CCreateIOSet::UpdateButtons()
{
    const int row = m_list.GetSelectedItem();
    const int last = m_list.GetItemCount() - 1;
    // With three rows and the first selected, Delete and Down are on and Up is off. Without a
    // selection row is -1 and all three are off.
    KvEnableDlgItem(this, IDC_DELETE, row >= 0);
    KvEnableDlgItem(this, IDC_UP, row > 0);
    KvEnableDlgItem(this, IDC_DOWN, row >= 0 && row < last);
}

// The numbers are mere display text for the row position, so they have to be written anew after
// rows are added, removed or loaded.
void CCreateIOSet::RenumberRows()
{
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        CString number;
        number.Format(L"%d", i + 1);
        m_list.SetItemText(i, 0, number);
    }
}

// Only the paths change places, as the numbers belong to the positions. The selection goes along
// to b, so pressing Up again moves the same template further.
void CCreateIOSet::SwapRows(int a, int b)
{
    const CString pathA = m_list.GetItemText(a, 1);
    m_list.SetItemText(a, 1, m_list.GetItemText(b, 1));
    m_list.SetItemText(b, 1, pathA);
    RenumberRows();
    m_list.SelectItem(b);
    UpdateButtons();
}

// Lets the user choose the template for an existing row. The chooser starts in the folder of the
// row's current path, else in the last folder used, else in the general template folder.
void CCreateIOSet::ChooseTemplate(int row)
{
    CAppProfile& profile = KvAppShell().GetProfile();
    CString folder = profile.GetProfileString(kCreateIOSection, L"TEMPLATE_PATH", L"");
    CString name;
    const CString current = m_list.GetItemText(row, 1);
    if (!current.IsEmpty()) {
        folder = GetFolderOfPath(current);
        name = current.Mid(folder.GetLength());
        // What is left after the folder may begin with a separator, which goes; then the last dot
        // and what follows are cut, so C:\\IO\\in1.xyz offers the name in1.
        name.TrimLeft(L"\\/");
        if (const int dot = name.ReverseFind(L'.'); dot >= 0)
            name = name.Left(dot);
    }
    if (folder.IsEmpty())
        folder = TheAppSettingValues().pathTemplate;
    CCreatePageMethodDialog chooser(this);
    chooser.m_bSelectMode = 1;
    // The card dialog sets this from the drawing's header version, so the chooser is set up for
    // the drawing's format.
    chooser.m_bTemplateKind = m_bNewFormat;
    chooser.m_strFolder = folder;
    chooser.m_strTemplateName = name;
    if (chooser.DoModal() == IDOK) {
        CString number, path;
        number.Format(L"%d", row + 1);
        path.Format(L"%s\\%s.%s", chooser.m_strFolder.GetString(), chooser.m_strTemplateName.GetString(),
                    chooser.Extension().GetString());
        m_list.SetItemText(row, 0, number);
        m_list.SetItemText(row, 1, path);
        profile.WriteProfileString(kCreateIOSection, L"TEMPLATE_PATH", chooser.m_strFolder);
    } else if (m_list.GetItemText(row, 1).IsEmpty()) {
        // A row that OnAdd has just put in is still without a path, so cancelling takes it out
        // again. A row with a path survives a cancel unchanged.
        m_list.DeleteItem(row);
    }
    UpdateButtons();
}

void CCreateIOSet::OnAdd()
{
    // A last row that is still blank in both columns is used instead of adding another. The row
    // must be there before ChooseTemplate, which writes its result into it.
    const int count = m_list.GetItemCount();
    int row = count;
    if (count > 0 && m_list.GetItemText(count - 1, 0).IsEmpty() && m_list.GetItemText(count - 1, 1).IsEmpty())
        row = count - 1;
    else
        m_list.InsertItem(row, L"");
    m_list.SelectItem(row);
    ChooseTemplate(row);
}

void CCreateIOSet::OnUp()
{
    const int row = m_list.GetSelectedItem();
    if (row > 0)
        SwapRows(row, row - 1);
}

void CCreateIOSet::OnDown()
{
    const int row = m_list.GetSelectedItem();
    // The button is off in these cases too; the test here keeps SwapRows from getting a row that
    // does not exist.
    if (row >= 0 && row < m_list.GetItemCount() - 1)
        SwapRows(row, row + 1);
}

void CCreateIOSet::OnDelete()
{
    const int row = m_list.GetSelectedItem();
    if (row < 0)
        return;
    m_list.DeleteItem(row);
    RenumberRows();
    const int count = m_list.GetItemCount();
    // Deleting moves the following rows up, so the same index is the next template. After deleting
    // row 2 of rows 0 to 2, count is 2 and row 1 is selected instead.
    if (count > 0)
        m_list.SelectItem(row < count ? row : count - 1);
    UpdateButtons();
}

void CCreateIOSet::OnListClick(NMHDR*, LRESULT* result)
{
    // A click can move or clear the selection, on which the button states depend.
    UpdateButtons();
    *result = 0;
}

void CCreateIOSet::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    if (const int row = m_list.GetSelectedItem(); row >= 0)
        ChooseTemplate(row);
    *result = 0;
}

void CCreateIOSet::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kIOSetHelp);
}

void CCreateIOSet::OnReadUnit()
{
    // Checked before the dialog for named sets opens; the other three read and register handlers
    // make the same test for their kind of set.
    if (KvRefuseDamagedIOSetFile(NamedSetKind::Unit))
        return;
    CStringArray paths;
    CCreateIOLoadUnit load(paths, this);
    if (load.DoModal() != IDOK || paths.GetSize() == 0)
        return;
    int row = -1;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        // The templates of a unit are added behind the present ones, not put in their place. At
        // least one path is there by now, so row is a real row when it is made visible below.
        row = m_list.InsertItem(m_list.GetItemCount(), L"");
        m_list.SetItemText(row, 1, paths[i]);
    }
    RenumberRows();
    m_list.EnsureVisible(row, FALSE);
    UpdateButtons();
}

void CCreateIOSet::OnRegisterUnit()
{
    // A unit consists of template paths only, so registering needs rows but no address.
    if (m_list.GetItemCount() == 0) {
        AfxMessageBox(IDS_IO_SET_UP_TEMPLATES, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (KvRefuseDamagedIOSetFile(NamedSetKind::Unit))
        return;
    CStringArray templates;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        templates.Add(m_list.GetItemText(i, 1));
    CCreateIOSaveUnit save(templates, this);
    save.DoModal();
}

void CCreateIOSet::OnReadAddressSet()
{
    if (KvRefuseDamagedIOSetFile(NamedSetKind::Address))
        return;
    CCreateIOLoadAddress load(this);
    if (load.DoModal() != IDOK)
        return;
    const CAddressSet& set = load.m_result;
    m_strFront = set.m_strHead;
    m_strCentre = set.m_strMid;
    m_strRear = set.m_strTail;
    m_strDelimiter1 = set.m_strSep1;
    m_strDelimiter2 = set.m_strSep2;
    m_nFrontStep = set.m_nHeadMethod;
    m_nCentreStep = set.m_nMidMethod;
    m_nRearStep = set.m_nTailMethod;
    m_nLineFeed = set.m_nTurn;
    m_bFixedDigits = set.m_nKetaAwase;
    // Built directly and not through UpdatePreview, which reads the controls first and would
    // overwrite the loaded values with the old ones on screen.
    m_strPreview = ComposeAddressText(m_strFront, m_strCentre, m_strRear, m_strDelimiter1, m_strDelimiter2, m_nLineFeed);
    m_bReady = FALSE;
    UpdateData(FALSE);
    m_bReady = TRUE;
}

void CCreateIOSet::OnRegisterAddressSet()
{
    // Reads the fields into the members first, since the set is filled from the members after the
    // name has been given.
    if (!UpdateData(TRUE))
        return;
    if (KvRefuseDamagedIOSetFile(NamedSetKind::Address))
        return;
    CCreateIOSaveAddress save(this);
    if (save.DoModal() != IDOK)
        return;
    CAddressSet set;
    set.m_strHead = m_strFront;
    set.m_strMid = m_strCentre;
    set.m_strTail = m_strRear;
    set.m_strSep1 = m_strDelimiter1;
    set.m_strSep2 = m_strDelimiter2;
    set.m_nHeadMethod = m_nFrontStep;
    set.m_nMidMethod = m_nCentreStep;
    set.m_nTailMethod = m_nRearStep;
    set.m_nTurn = m_nLineFeed;
    set.m_nKetaAwase = m_bFixedDigits;
    KvSaveAddressSet(save.m_strName, set, FALSE);
}

void CCreateIOSet::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // One filled part is enough for an address; it is refused only if all three are empty.
    if (m_strFront.IsEmpty() && m_strCentre.IsEmpty() && m_strRear.IsEmpty()) {
        AfxMessageBox(IDS_IO_NO_ADDRESS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_list.GetItemCount() == 0) {
        AfxMessageBox(IDS_IO_NO_TEMPLATE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // All three parts fixed leaves nothing to count up, so this is accepted only after a Yes, and
    // No is the default.
    if (m_nFrontStep == kIOStepFix && m_nCentreStep == kIOStepFix && m_nRearStep == kIOStepFix &&
        AfxMessageBox(IDS_IO_ALL_FIX, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // Created only after all checks have passed, so a cancelled new card leaves m_pCard null and
    // nothing to free. This dialog does not delete the card; CCreateIOCard takes the pointer from
    // here.
    if (m_pCard == nullptr) {
        m_pCard = new CParamIO;
        m_bCreated = TRUE;
    }
    m_pCard->m_strFront = m_strFront;
    m_pCard->m_strCentre = m_strCentre;
    m_pCard->m_strRear = m_strRear;
    m_pCard->m_strPreview = m_strPreview;
    m_pCard->m_strDelimiter1 = m_strDelimiter1;
    m_pCard->m_strDelimiter2 = m_strDelimiter2;
    m_pCard->m_nFrontStep = m_nFrontStep;
    m_pCard->m_nCentreStep = m_nCentreStep;
    m_pCard->m_nRearStep = m_nRearStep;
    m_pCard->m_nLineFeed = m_nLineFeed;
    m_pCard->m_bFixedDigits = m_bFixedDigits;
    // Emptied first, because the rows of the list are the complete new set and would otherwise be
    // added to the old templates.
    m_pCard->m_Templates.RemoveAll();
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        m_pCard->m_Templates.Add(m_list.GetItemText(i, 1));
    // Remembered as the starting value of the option for the next new card.
    TheProgramSettings().autoAddress.ketaawase = m_bFixedDigits;
    EndDialog(IDOK);
}

// ---- CCreateIOCard ----

BEGIN_MESSAGE_MAP(CCreateIOCard, CDialog)
    ON_BN_CLICKED(IDC_ADD, OnAdd)
    ON_BN_CLICKED(IDC_UP, OnUp)
    ON_BN_CLICKED(IDC_DOWN, OnDown)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_CARD_HELP, OnHelpButton)
    ON_BN_CLICKED(IDC_PRIOR_CHECK, OnPriorCheck)
    ON_NOTIFY(NM_CLICK, IDC_CARDS, OnListClick)
    ON_NOTIFY(NM_DBLCLK, IDC_CARDS, OnListDoubleClick)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCreateIOCard::CCreateIOCard(CLentraxDoc& doc, int activePage, CWnd* parent)
    : CDialog(IDD, parent), m_doc(doc), m_nActivePage(activePage)
{
}

CCreateIOCard::~CCreateIOCard() = default;

// The item data of a row is its card pointer, or 0 for a row whose card has not been made yet, so
// callers must reckon with null.
CParamIO* CCreateIOCard::CardOf(int row) const { return reinterpret_cast<CParamIO*>(m_list.GetItemData(row)); }

void CCreateIOCard::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CARDS, m_list);
    DDX_Check(pDX, IDC_WIRE_MATCH, m_bWireMatch);
    DDX_CBIndex(pDX, IDC_PAGE_NAME, m_nPageName);
}

BOOL CCreateIOCard::OnInitDialog()
{
    CAppProfile& profile = KvAppShell().GetProfile();
    // Both options are brought to valid values before the base call shows them: any nonzero flag
    // becomes 1, and a page-name choice other than 1 becomes 0.
    m_bWireMatch = profile.GetProfileInt(kCreateIOSection, L"WNMATCHIO", 0) != 0 ? 1 : 0;
    m_nPageName = profile.GetProfileInt(kCreateIOSection, L"PAGENAME", 0) == 1 ? 1 : 0;
    KvFillComboWithStrings(this, IDC_PAGE_NAME, IDS_IO_NAME_FIRST, 2);
    CDialog::OnInitDialog();
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_list.AddColumn(KvLoadText(IDS_IO_COL_START), 0, 0, mask, LVCFMT_LEFT, IOScaled(90));
    m_list.AddColumn(KvLoadText(IDS_IO_COL_START + 1), 1, 1, mask, LVCFMT_RIGHT, IOScaled(65));
    m_list.AddColumn(KvLoadText(IDS_IO_COL_START + 2), 2, 2, mask, LVCFMT_LEFT, IOScaled(315));
    IOSetUpReport(m_list);
    const IOPictureButton buttons[] = {{IDC_ADD, IDI_IO_ADD, IDS_IO_TIP_ADD},
                                       {IDC_UP, IDI_IO_UP, IDS_IO_TIP_UP},
                                       {IDC_DOWN, IDI_IO_DOWN, IDS_IO_TIP_DOWN},
                                       {IDC_DELETE, IDI_IO_DELETE, IDS_IO_TIP_DELETE}};
    IOSetUpPictureButtons(*this, m_listButtons, buttons);
    UpdateButtons();
    return TRUE;
}

// The cards are freed while the list window still exists, as its item data is the only place that
// holds them. The data is set to 0 so that no row keeps a dead pointer.
void CCreateIOCard::OnDestroy()
{
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        delete CardOf(i);
        m_list.SetItemData(i, 0);
    }
    CDialog::OnDestroy();
}

void CCreateIOCard::UpdateButtons()
{
    const int row = m_list.GetSelectedItem();
    const int count = m_list.GetItemCount();
    KvEnableDlgItem(this, IDC_DELETE, row >= 0);
    KvEnableDlgItem(this, IDC_UP, row > 0);
    KvEnableDlgItem(this, IDC_DOWN, row >= 0 && row < count - 1);
    // OK and the prior check need at least one card row.
    KvEnableDlgItem(this, IDOK, count > 0);
    KvEnableDlgItem(this, IDC_PRIOR_CHECK, count > 0);
}

void CCreateIOCard::ShowCard(int row, const CParamIO& card)
{
    CString pages, names;
    pages.Format(L"%d", static_cast<int>(card.m_Templates.GetSize()));
    for (INT_PTR i = 0; i < card.m_Templates.GetSize(); ++i) {
        CString name = card.m_Templates[i];
        // Without a separator both searches give -1, and Mid(0) then keeps the whole name.
        const int slash = std::max(name.ReverseFind(L'\\'), name.ReverseFind(L'/'));
        name = name.Mid(slash + 1);
        if (const int dot = name.ReverseFind(L'.'); dot >= 0)
            name = name.Left(dot);
        if (i > 0)
            names += L",";
        names += name;
    }
    m_list.SetItemText(row, 0, card.m_strPreview);
    m_list.SetItemText(row, 1, pages);
    m_list.SetItemText(row, 2, names);
}

// Edits the card of a row, or makes one if the row has none. After OK the editor's pointer is
// stored again, which is the same card or the new one; from then on the row owns it. Cancelling
// removes a row that never got a card.
void CCreateIOCard::EditCard(int row)
{
    CParamIO* card = CardOf(row);
    const BOOL newFormat = IsExpandedVersionCode(HeaderVersionCode(m_doc.m_ZbnHeader));
    CCreateIOSet editor(card, newFormat, this);
    if (editor.DoModal() == IDOK) {
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(editor.m_pCard));
        ShowCard(row, *editor.m_pCard);
    } else if (card == nullptr) {
        m_list.DeleteItem(row);
    }
    UpdateButtons();
}

void CCreateIOCard::OnAdd()
{
    const int count = m_list.GetItemCount();
    int row = count;
    // A blank last row is used again, as in the template list. A new row gets item data 0, by
    // which EditCard knows that there is no card yet.
    if (count > 0 && m_list.GetItemText(count - 1, 0).IsEmpty() && m_list.GetItemText(count - 1, 1).IsEmpty()) {
        row = count - 1;
    } else {
        m_list.InsertItem(row, L"");
        m_list.SetItemData(row, 0);
    }
    m_list.SelectItem(row);
    EditCard(row);
}

void CCreateIOCard::SwapRows(int a, int b)
{
    for (int col = 0; col < 3; ++col) {
        const CString text = m_list.GetItemText(a, col);
        m_list.SetItemText(a, col, m_list.GetItemText(b, col));
        m_list.SetItemText(b, col, text);
    }
    // The card pointer must move along with the three texts; otherwise a row would show one card
    // and edit or delete another.
    const DWORD_PTR data = m_list.GetItemData(a);
    m_list.SetItemData(a, m_list.GetItemData(b));
    m_list.SetItemData(b, data);
    m_list.SelectItem(b);
    UpdateButtons();
}

void CCreateIOCard::OnUp()
{
    const int row = m_list.GetSelectedItem();
    if (row > 0)
        SwapRows(row, row - 1);
}

void CCreateIOCard::OnDown()
{
    const int row = m_list.GetSelectedItem();
    if (row >= 0 && row < m_list.GetItemCount() - 1)
        SwapRows(row, row + 1);
}

void CCreateIOCard::OnDelete()
{
    const int row = m_list.GetSelectedItem();
    if (row < 0)
        return;
    // The card goes first, since its pointer can no longer be fetched once the row is deleted.
    delete CardOf(row);
    m_list.DeleteItem(row);
    const int count = m_list.GetItemCount();
    if (count > 0)
        m_list.SelectItem(row < count ? row : count - 1);
    UpdateButtons();
}

void CCreateIOCard::OnListClick(NMHDR*, LRESULT* result)
{
    UpdateButtons();
    *result = 0;
}

void CCreateIOCard::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    if (const int row = m_list.GetSelectedItem(); row >= 0)
        EditCard(row);
    *result = 0;
}

void CCreateIOCard::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kIOCardHelp);
}

// Gives the cards in list order, which is the order of the pages made. The pointers stay owned by
// the rows and are good until a row is deleted or the dialog is destroyed; rows without a card are
// left out.
std::vector<const CParamIO*> CCreateIOCard::Cards() const
{
    std::vector<const CParamIO*> cards;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (const CParamIO* card = CardOf(i))
            cards.push_back(card);
    return cards;
}

// Writes the plan to a file in the temporary folder and shows that file. The options on the dialog
// are not read, because neither page names nor wire numbers are part of the plan.
void CCreateIOCard::OnPriorCheck()
{
    std::vector<KvIOPagePlan> plans;
    KvPlanIOPages(Cards(), plans);
    const CString path = KvAppShell().GetTemporaryFolder() + L"\\ciot.txt";
    const std::string bytes = KvIOPlanText(plans);
    if (!KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size())) {
        AfxMessageBox(IDS_IO_PLAN_OPEN_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Every template counts, read or not: a check whose templates all
    // failed still shows its (empty) result.
    INT_PTR counted = 0;
    for (const CParamIO* card : Cards())
        counted += card->m_Templates.GetSize();
    if (counted > 0) {
        CCreateIOTest result(path, this);
        result.DoModal();
    }
}

void CCreateIOCard::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (AfxMessageBox(IDS_IO_CREATE_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The pointers stay valid during the run, as the rows are freed only when the dialog window is
    // destroyed after EndDialog.
    const std::vector<const CParamIO*> cards = Cards();
    {
        CWaitCursor wait;
        m_nCreated = KvCreateIODrawings(m_doc, cards, m_nActivePage, m_nPageName, m_bWireMatch);
    }
    // The options are stored and the dialog closes with IDOK however many pages were made, so the
    // caller refreshes the drawing after a partial run too.
    CAppProfile& profile = KvAppShell().GetProfile();
    profile.WriteProfileInt(kCreateIOSection, L"WNMATCHIO", m_bWireMatch);
    profile.WriteProfileInt(kCreateIOSection, L"PAGENAME", m_nPageName);
    EndDialog(IDOK);
}

// ---- CCreateIOTest ----

CCreateIOTest::CCreateIOTest(const CString& path, CWnd* parent) : CDialog(IDD, parent), m_strPath(path) {}

void CCreateIOTest::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RESULT, m_list);
}

// Turns the plan file back into rows of page, type and address range. If the file cannot be read,
// the dialog opens with an empty list.
BOOL CCreateIOTest::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_list.AddColumn(KvLoadText(IDS_IO_COL_PAGE), 0, 0, mask, LVCFMT_RIGHT, IOScaled(50));
    m_list.AddColumn(KvLoadText(IDS_IO_COL_TYPE), 1, 1, mask, LVCFMT_LEFT, IOScaled(50));
    m_list.AddColumn(KvLoadText(IDS_IO_COL_TYPE + 1), 2, 2, mask, LVCFMT_LEFT, IOScaled(130));
    IOSetUpReport(m_list);
    std::string bytes;
    if (!KvReadWholeFile(KvNativePath(m_strPath), bytes))
        return TRUE;
    const std::wstring wide = Cp932ToWide(bytes);
    CString all(wide.c_str());
    int start = 0;
    while (start < all.GetLength()) {
        int end = all.Find(L'\n', start);
        // A last line without a line feed runs to the end of the text. start then lies behind the
        // end, which stops the loop.
        if (end < 0)
            end = all.GetLength();
        CString line = all.Mid(start, end - start);
        start = end + 1;
        line.TrimRight(L"\r");
        CStringList fields;
        // A line that does not split into exactly three fields is passed over, so a row is never
        // filled in part.
        if (SplitCsvLine(line, fields) != 3)
            continue;
        const int row = m_list.InsertItem(m_list.GetItemCount(), L"");
        int col = 0;
        for (POSITION pos = fields.GetHeadPosition(); pos != nullptr; ++col)
            m_list.SetItemText(row, col, fields.GetNext(pos));
    }
    return TRUE;
}

BOOL KvCanCreateIODrawings(const CLentraxDoc* doc)
{
    // Needs a drawing document and page writing that is not suppressed at the moment; a null
    // document gives FALSE through the first test.
    return KvIsDrawingDocument(doc) && !IsPageWriteSuppressed() ? TRUE : FALSE;
}

void KvOnCreateIODrawings(CLentraxDoc& doc, int activePage)
{
    if (!KvCanCreateIODrawings(&doc))
        return;
    // The pages are written into the file: shown edits go there first, as
    // the user agrees.
    if (!KvSaveModifiedPagesIfAgreed(doc))
        return;
    CCreateIOCard dialog(doc, activePage);
    // The run has changed the file behind the shown drawing, so its data is refreshed after OK; a
    // cancelled dialog has written no pages.
    if (dialog.DoModal() == IDOK)
        doc.RefreshDrawingData(0);
}
