/*
 * Searches the texts of the active drawing for a string and lists the hits, which the frame can
 * then mark in a view. The check boxes become a string of attribute codes and an option word, the
 * drawing scan fills a hit list, and every hit moves into a heap record owned by the dialog. List
 * rows and the frame's mark both refer to these records by raw pointer, so the mark is released
 * first, then the rows are deleted, then the records. The choices are read from the profile when
 * the dialog opens and written back on Cancel.
 */
#include "exchange/SearchDialog.h"

#include "common/FocusWithin.h"
#include "common/LoadText.h"
#include "controls/DialogItems.h"
#include "document/LentraxDoc.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_SEARCH_COLUMN_PAGE = 24500;
constexpr UINT IDS_SEARCH_COLUMN_ATTRIBUTE = 24609;
constexpr UINT IDS_SEARCH_COLUMN_STRING = 24610;
constexpr UINT IDS_INPUT_STRING = 24611;
constexpr UINT IDS_SPECIFY_TYPES = 24612;
constexpr UINT IDS_SEARCH_NOT_FOUND = 24614;
constexpr UINT kSearchKindBitmap = 130;
// Carries a record's pointer in wParam to show that hit; zero in wParam takes the mark away.
constexpr UINT kFrameSearchHit = 33386;
constexpr UINT kSearchClosed = 33387;
const wchar_t* const kSearchSection = L"SEARCH";

// The kinds in control order with their profile keys and codes.
struct KindSpec {
    int control;
    const wchar_t* key;
    const wchar_t* codes;
};
// The index is shared with m_bKinds and the profile loops, so the order is fixed. General text has
// no codes: it is selected through SEARCH_TEXTS_TOO.
constexpr KindSpec kKinds[8] = {
    {CSearchDialog::IDC_GENERAL, L"TEXT", L""},
    {CSearchDialog::IDC_COIL_COMMENT, L"COIL_COMMENT", L"*GC*GS"},
    {CSearchDialog::IDC_OTHER_COMMENT, L"OTHER_COMMENT", L"*GE*GL*LC*ge*gi*gn"},
    {CSearchDialog::IDC_DEVICE, L"DEVICE", L"*DS*DN*DT*DY*DZ*LS*LZ"},
    {CSearchDialog::IDC_COIL, L"COIL", L"*CS*CN*CR*CZ*ds*cs*cn"},
    {CSearchDialog::IDC_CONTACT, L"CEP", L"*AS*AD*AP*AZ*BS*BD*BP*BZ*es*as*ad*bs*bd*at*bt*ay*by*ac*bc*ae*be"},
    {CSearchDialog::IDC_WIRE_NUMBER, L"WIRENB", L"*ES*EN*EO*ET*IS*ID"},
    {CSearchDialog::IDC_ADDRESS, L"ADDRESS", L"*fw"},
};

CLentraxDoc* ActiveDrawing()
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* child = frame != nullptr ? frame->GetActiveFrame() : nullptr;
    CView* view = child != nullptr ? child->GetActiveView() : nullptr;
    auto* doc = view != nullptr ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
    return doc != nullptr && doc->m_nDocKind == 1 ? doc : nullptr;
}

}  // namespace

CString KvSearchCodes(const int kinds[8])
{
    CString codes;
    // Starts at 1 because kind 0 acts through the option word. Kinds 1 and 7 checked give
    // "*GC*GS*fw".
    for (int i = 1; i < 8; ++i)
        if (kinds[i] != 0)
            codes += kKinds[i].codes;
    return codes;
}

CString KvAllCharacterCodes()
{
    // The first seven pieces repeat the codes of kKinds[1] to kKinds[7], so a change there belongs
    // here too. Pieces after them add codes that no check box offers, such as *JC and *KN.
    static const wchar_t* const kPieces[] = {
        L"*GC*GS", L"*GE*GL*LC*ge*gi*gn", L"*DS*DN*DT*DY*DZ*LS*LZ", L"*CS*CN*CR*CZ*ds*cs*cn",
        L"*AS*AD*AP*AZ*BS*BD*BP*BZ*es*as*ad*bs*bd*at*bt*ay*by*ac*bc*ae*be", L"*ES*EN*EO*ET*IS*ID", L"*fw", L"*fs",
        L"*cf*fn", L"*FC*FD*FL*FN*FS*FW", L"*JC*JI*JO*JP", L"*KN*KP", L"*LS*LZ", L"*RA*RB*RC*RD*RK", L"*SP*SN",
        L"*UA*UN*UP", L"*ZA*ZB*ZC*ZF", L"*MC*MN*MS*NA*NB*NN*NP*NS*LA*LG*UC", L"*hp", L"*VD*VN*VT*VS*VM*VR*VL",
        L"*pa*pb*pd*pe*pf*pi*pj*pm*pn*pu"};
    CString codes;
    for (const wchar_t* piece : kPieces)
        codes += piece;
    return codes;
}

UINT KvSearchOptions(int target, int generalCharacter, int matchCase, int whole, int head)
{
    UINT options = 0;
    // Searching everything takes in plain texts whatever the check box says. A limited search with
    // only matchCase and head set gives 0x02 | 0x08 = 0x0A.
    if (target == 0 || generalCharacter != 0)
        options |= SEARCH_TEXTS_TOO;
    if (matchCase != 0)
        options |= SEARCH_MATCH_CASE;
    if (whole != 0)
        options |= SEARCH_WHOLE_TEXT;
    if (head != 0)
        options |= SEARCH_PREFIX;
    return options;
}

int KvSearchPageKindImage(int pageKind)
{
    // Indexed by page kind: kind 2 gives image 18. A kind outside 0 to 9 falls back to image 0.
    static constexpr int kImages[] = {4, 7, 18, 5, 6, 19, 8, 9, 10, 11};
    return pageKind >= 0 && pageKind < 10 ? kImages[pageKind] : 0;
}

BEGIN_MESSAGE_MAP(CSearchDialog, CDialog)
    ON_BN_CLICKED(CSearchDialog::IDC_TARGET_ALL, OnTargetClicked)
    ON_BN_CLICKED(CSearchDialog::IDC_TARGET_LIMIT, OnTargetClicked)
    ON_BN_CLICKED(CSearchDialog::IDC_JUMP, OnJump)
    ON_BN_CLICKED(CSearchDialog::IDC_HELP_BUTTON, OnHelpButton)
    ON_NOTIFY(NM_CLICK, CSearchDialog::IDC_RESULTS, OnListClick)
    ON_NOTIFY(NM_DBLCLK, CSearchDialog::IDC_RESULTS, OnListDoubleClick)
END_MESSAGE_MAP()

CSearchDialog::CSearchDialog() : CDialog(IDD_SEARCH_CHARACTER, nullptr) {}

// After Cancel the results are already gone, so nothing is sent to the frame a second time.
CSearchDialog::~CSearchDialog()
{
    // No view may keep marking a record that goes now.
    if (!m_Results.empty())
        ReleaseMark();
    FreeResults();
}

void CSearchDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RESULTS, m_List);
    DDX_Text(pDX, IDC_TEXT, m_strText);
    DDV_MaxChars(pDX, m_strText, kSearchLimit);
    // Names the first button of the radio group; m_nTarget becomes 0 for all characters and 1 for
    // the limited search.
    DDX_Radio(pDX, IDC_TARGET_ALL, m_nTarget);
    for (int i = 0; i < 8; ++i)
        DDX_Check(pDX, kKinds[i].control, m_bKinds[i]);
    DDX_Check(pDX, IDC_MATCH_CASE, m_bCase);
    DDX_Check(pDX, IDC_WHOLE, m_bWhole);
    DDX_Check(pDX, IDC_HEAD, m_bHead);
}

BOOL CSearchDialog::OnInitDialog()
{
    // The profile is read before the base call, because that call copies the members into the
    // controls. With nothing stored, just general text is checked.
    if (CWinApp* app = AfxGetApp()) {
        m_nTarget = static_cast<int>(app->GetProfileInt(kSearchSection, L"TARGET", 0));
        for (int i = 0; i < 8; ++i)
            m_bKinds[i] = static_cast<int>(app->GetProfileInt(kSearchSection, kKinds[i].key, i == 0 ? 1 : 0));
        m_bCase = static_cast<int>(app->GetProfileInt(kSearchSection, L"OPT_LS", 0));
        m_bWhole = static_cast<int>(app->GetProfileInt(kSearchSection, L"OPT_FM", 0));
        m_bHead = static_cast<int>(app->GetProfileInt(kSearchSection, L"OPT_HM", 0));
    }
    CDialog::OnInitDialog();
    m_List.SetHighlightType(2);
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_List.AddColumn(KvLoadText(IDS_SEARCH_COLUMN_PAGE), 0, 0, mask, LVCFMT_RIGHT, 50);
    m_List.AddColumn(KvLoadText(IDS_SEARCH_COLUMN_ATTRIBUTE), 1, 1, mask, LVCFMT_LEFT, 40);
    m_List.AddColumn(KvLoadText(IDS_SEARCH_COLUMN_STRING), 2, 2, mask, LVCFMT_LEFT, 177);
    static const BYTE kTypes[] = {2, 1, 1};
    // Sorting moves rows, so a row number is no index into m_Results; JumpTo goes by the item
    // data.
    if (m_List.SetColumnTypes(kTypes, 3))
        m_List.EnableSort(TRUE);
    if (m_Images.Create(kSearchKindBitmap, 16, 64, RGB(0, 255, 0)))
        m_List.SetImageList(&m_Images, LVSIL_SMALL);
    SendDlgItemMessage(IDC_TEXT, EM_LIMITTEXT, kSearchLimit, 0);
    EnableKinds();
    KvEnableDlgItem(this, IDC_JUMP, FALSE);
    CenterWindow();
    return TRUE;
}

void CSearchDialog::EnableKinds()
{
    for (const KindSpec& k : kKinds)
        KvEnableDlgItem(this, k.control, m_nTarget == 1 ? TRUE : FALSE);
}

void CSearchDialog::OnTargetClicked()
{
    // EnableKinds looks at m_nTarget, which still holds the old choice until this transfer.
    UpdateData(TRUE);
    EnableKinds();
}

int CSearchDialog::IsFocusWithin() const { return KvIsFocusWithin(m_hWnd); }

void CSearchDialog::ReleaseMark()
{
    // Sent, not posted: the frame has dealt with it when the call returns, and the caller may free
    // the records.
    if (CWnd* frame = AfxGetMainWnd(); frame != nullptr && frame->GetSafeHwnd() != nullptr)
        frame->SendMessage(kFrameSearchHit, 0, 0);
}

void CSearchDialog::FreeResults()
{
    // The rows go before the records their item data point to.
    if (m_List.m_hWnd != nullptr)
        m_List.DeleteAllItems();
    m_Results.clear();
}

void CSearchDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strText.IsEmpty()) {
        AfxMessageBox(IDS_INPUT_STRING, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* edit = GetDlgItem(IDC_TEXT))
            edit->SetFocus();
        return;
    }
    const CString codes = m_nTarget == 0 ? KvAllCharacterCodes() : KvSearchCodes(m_bKinds);
    const UINT options = KvSearchOptions(m_nTarget, m_bKinds[0], m_bCase, m_bWhole, m_bHead);
    // A limited search with no box checked would have nothing to look in. Searching everything
    // sets SEARCH_TEXTS_TOO and so passes.
    if (m_nTarget == 1 && !(options & SEARCH_TEXTS_TOO) && codes.IsEmpty()) {
        AfxMessageBox(IDS_SPECIFY_TYPES, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The old mark goes before the search, since FreeResults below deletes the record it shows.
    ReleaseMark();
    std::vector<CTextSearch> hits;
    // Without an active drawing hits stays empty and the user gets the not-found message.
    if (CLentraxDoc* doc = ActiveDrawing())
        CDrawingScans::SearchTextInPages(*doc, m_strText, codes, options, hits);
    FreeResults();
    KvEnableDlgItem(this, IDC_JUMP, FALSE);
    if (hits.empty()) {
        AfxMessageBox(IDS_SEARCH_NOT_FOUND, MB_OK | MB_ICONINFORMATION);
        return;
    }
    for (CTextSearch& hit : hits) {
        // A heap record keeps its address while m_Results grows, which the item data and the
        // frame's mark rely on.
        m_Results.push_back(std::make_unique<CTextSearch>(std::move(hit)));
        const CTextSearch* record = m_Results.back().get();
        CString page;
        page.Format(L"%d", record->m_nPage);
        const int row = m_List.AddItem(m_List.GetItemCount(), 0, page, KvSearchPageKindImage(record->m_nPageKind));
        if (row < 0)
            continue;
        m_List.SetItemText(row, 1, record->m_strCode);
        m_List.SetItemText(row, 2, record->m_strFound);
        m_List.SetItemData(row, reinterpret_cast<DWORD_PTR>(record));
    }
}

void CSearchDialog::JumpTo(int row)
{
    if (row < 0 || row >= m_List.GetItemCount())
        return;
    auto* record = reinterpret_cast<CTextSearch*>(m_List.GetItemData(row));
    if (CWnd* frame = AfxGetMainWnd(); frame != nullptr && record != nullptr)
        frame->SendMessage(kFrameSearchHit, reinterpret_cast<WPARAM>(record), 0);
}

void CSearchDialog::OnJump()
{
    JumpTo(m_List.GetSelectedItem());
}

void CSearchDialog::OnListClick(NMHDR*, LRESULT* result)
{
    KvEnableDlgItem(this, IDC_JUMP, m_List.GetSelectedItem() >= 0 ? TRUE : FALSE);
    if (result != nullptr)
        *result = 0;
}

void CSearchDialog::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    OnJump();
    if (result != nullptr)
        *result = 0;
}

void CSearchDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0x10000 + IDD_SEARCH_CHARACTER);
}

void CSearchDialog::SaveSettings()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    // Needs the controls, so OnCancel saves before it destroys the window. The search string is
    // not kept.
    UpdateData(TRUE);
    app->WriteProfileInt(kSearchSection, L"TARGET", m_nTarget);
    for (int i = 0; i < 8; ++i)
        app->WriteProfileInt(kSearchSection, kKinds[i].key, m_bKinds[i]);
    app->WriteProfileInt(kSearchSection, L"OPT_LS", m_bCase);
    app->WriteProfileInt(kSearchSection, L"OPT_FM", m_bWhole);
    app->WriteProfileInt(kSearchSection, L"OPT_HM", m_bHead);
}

void CSearchDialog::OnCancel()
{
    SaveSettings();
    ReleaseMark();
    FreeResults();
    DestroyWindow();
    // Posted so that this handler has finished before the frame deletes the dialog.
    if (CWnd* frame = AfxGetMainWnd())
        ::PostMessage(frame->m_hWnd, WM_COMMAND, kSearchClosed, 0);
}
