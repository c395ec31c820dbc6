/*
 * Shows the drawing's option numbers in a list where their state and comments can be edited, next
 * to the use places of the selected one. KvSetOptionAreaStates collects the references, sees to it
 * that the document has an option map and runs the dialog on both. The rows and the place list
 * hold raw pointers into the references, which therefore must outlive the dialog. Edits stay in
 * the list until OnOK writes them into the map; the document is brought up to date after that.
 */
#include "circuit/OptionSetDialog.h"

#include "common/AppShell.h"
#include "common/LoadText.h"
#include "common/OptionData.h"
#include "common/OptionMap.h"
#include "common/TextSearch.h"
#include "common/WindowPlace.h"
#include "controls/DialogItems.h"
#include "document/LentraxDoc.h"
#include "document/OptionReference.h"
#include "files/OptionAreas.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/WideCrt.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/DataExchange.h"
#include "platform/win/ListBox.h"
#include "platform/win/WinApi.h"

#include <cmath>

namespace kvoptionset {

constexpr int IDC_LIST = 2050;
constexpr int IDC_PLACE_LABEL = 1022;
constexpr int IDC_NUMBER_LABEL = 2091;
constexpr int IDC_PLACES = 2092;
constexpr int IDC_PAGE_DISPLAY = 1601;
constexpr int IDC_HELP_BUTTON = 1388;
constexpr UINT ID_ROW_KEY = 1124;
constexpr DWORD kHelpTopic = 99167;
constexpr UINT IDS_NO_OPTION_AREAS = 25025;
// The main frame's request to show a page area of the active drawing.
constexpr UINT kFrameShowPageArea = 0x8362;
// Holds the column widths as well as the window place.
constexpr const wchar_t* kSection = L"OPTIONSET";
// Columns: "Effective", "OP Number", "Main comment", "Sub comment".
constexpr UINT kColumnTitles[] = {25026, 25023, 24490, 24491};

int ProfileInt(const wchar_t* key, int fallback)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(kSection, key, fallback)) : fallback;
}

void WriteProfile(const wchar_t* key, int value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kSection, key, value);
}

} // namespace kvoptionset

BEGIN_MESSAGE_MAP(COptionSetDialog, CResizingDialog)
    ON_WM_DESTROY()
    ON_NOTIFY(LVN_ITEMCHANGED, kvoptionset::IDC_LIST, OnRowChanged)
    ON_COMMAND(kvoptionset::ID_ROW_KEY, OnRowKey)
    ON_LBN_SELCHANGE(kvoptionset::IDC_PLACES, OnPlaceChanged)
    ON_LBN_DBLCLK(kvoptionset::IDC_PLACES, OnPageDisplay)
    ON_BN_CLICKED(kvoptionset::IDC_PAGE_DISPLAY, OnPageDisplay)
    ON_BN_CLICKED(kvoptionset::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

COptionSetDialog::COptionSetDialog(CObList* references, CMapStringToOb* map, CLentraxDoc* doc, CWnd* parent)
    : CResizingDialog(IDD, parent), m_pReferences(references), m_pMap(map), m_pDoc(doc)
{
    using namespace kvoptionset;
}

void COptionSetDialog::DoDataExchange(CDataExchange* pDX)
{
    using namespace kvoptionset;
    CResizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL COptionSetDialog::OnInitDialog()
{
    using namespace kvoptionset;
    CResizingDialog::OnInitDialog();
    // The list grows with the dialog, while the OK, Cancel and Help buttons keep their size and
    // move.
    SetControlInfo(IDC_LIST, kStretch, kStretch, FALSE);
    SetControlInfo(IDC_PLACE_LABEL, kMove, kFixed, FALSE);
    SetControlInfo(IDC_NUMBER_LABEL, kMove, kFixed, FALSE);
    SetControlInfo(IDC_PAGE_DISPLAY, kMove, kFixed, FALSE);
    SetControlInfo(IDC_PLACES, kMove, kStretch, FALSE);
    for (int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), IDC_HELP_BUTTON})
        SetControlInfo(id, kMove, kMove, FALSE);

    m_List.SetUseCheckBox(TRUE);
    m_List.SetHighlightType(1);
    m_List.EnableHoriBorderLine(TRUE);
    m_List.EnableVertBorderLine(TRUE);
    const BYTE types[] = {0, 0, 0, 0};
    m_List.SetColumnTypes(types, 4);
    m_List.EnableSort(TRUE);
    const bool english = PRIMARYLANGID(KvResourceLanguage()) == LANG_ENGLISH;
    // English titles get wider first columns. The defaults are scaled for the screen, so 60 at a
    // scale of 1.5 gives 90; a stored width is used as it is, since OnDestroy saves the width the
    // column really had.
    const int defaults[] = {english ? 60 : 40, english ? 80 : 63, 190, 190};
    const double scale = KvAppShell().GetScreenScale();
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    for (int c = 0; c < 4; ++c) {
        CString key;
        key.Format(L"LIST_WIDTH_%d", c);
        const int width = ProfileInt(key, static_cast<int>(std::lround(defaults[c] * scale)));
        m_List.AddColumn(KvLoadText(kColumnTitles[c]), c, c, mask, c == 0 ? LVCFMT_CENTER : LVCFMT_LEFT, width);
    }
    m_List.CheckBoxCol(0, TRUE);
    // The same length limit as for the comment fields of the option area dialog.
    m_List.EditColLimitText(2, 64);
    m_List.EditColLimitText(3, 64);
    BYTE set = 128;
    const CString main = GetActiveDocFont2(L"ＭＳ 明朝", 128, set);
    m_List.SetColFont(2, main, set);
    set = 128;
    const CString sub = GetActiveDocFont3(L"ＭＳ 明朝", 128, set);
    m_List.SetColFont(3, sub, set);

    int row = 0;
    for (POSITION pos = m_pReferences != nullptr ? m_pReferences->GetHeadPosition() : nullptr; pos;) {
        auto* reference = static_cast<COptionReference*>(m_pReferences->GetNext(pos));
        CString main, sub;
        int enabled = 0;
        // A reference without a map entry is skipped and row is not advanced, so the rows stay
        // gapless.
        if (reference == nullptr ||
            !GetOptionMapEntry(m_pMap, CString(reference->m_strOptionNo).GetString(), main, sub, &enabled))
            continue;
        m_List.AddItem(row, 0, enabled != 0 ? L"1" : L"0");
        m_List.AddItem(row, 1, CString(reference->m_strOptionNo));
        m_List.AddItem(row, 2, main);
        m_List.AddItem(row, 3, sub);
        // Sorting can reorder the rows, so the reference is found through the item data and not
        // through the row number.
        m_List.SetItemData(row, reinterpret_cast<DWORD_PTR>(reference));
        ++row;
    }
    KvEnableDlgItem(this, IDC_PAGE_DISPLAY, FALSE);

    KvRestoreWindowPlace(*this, kvoptionset::kSection);
    return TRUE;
}

void COptionSetDialog::OnDestroy()
{
    using namespace kvoptionset;
    // Runs on OK and Cancel alike, and before the base call, while the list window still exists.
    // The handle check covers a dialog whose list was not created.
    for (int c = 0; c < 4 && m_List.GetSafeHwnd() != nullptr; ++c) {
        CString key;
        key.Format(L"LIST_WIDTH_%d", c);
        WriteProfile(key, m_List.GetColumnWidth(c));
    }
    KvSaveWindowPlace(*this, kvoptionset::kSection);
    CResizingDialog::OnDestroy();
}

// Brings the place list in line with the selected row. A list control can send several change
// notices for one click, so an unchanged selection returns early; that also keeps the choice made
// in the place list. Without a selected row, the place list and the number label are emptied.
void COptionSetDialog::ShowPlacesOfSelection()
{
    using namespace kvoptionset;
    const int row = m_List.GetSelectedItem();
    auto* reference = row >= 0 ? reinterpret_cast<COptionReference*>(m_List.GetItemData(row)) : nullptr;
    if (reference == m_pShown)
        return;
    m_pShown = reference;
    auto* places = static_cast<CListBox*>(GetDlgItem(IDC_PLACES));
    if (places == nullptr)
        return;
    places->ResetContent();
    if (reference != nullptr) {
        for (POSITION pos = reference->m_AdrList.GetHeadPosition(); pos;) {
            auto* place = static_cast<COptionReferenceAdr*>(reference->m_AdrList.GetNext(pos));
            // The item data goes to the index AddString returns, which is right even when the list
            // box sorts.
            const int item = places->AddString(CString(place->m_strPlace));
            places->SetItemDataPtr(item, place);
        }
    }
    // The refill cleared the selection, so page display is off until OnPlaceChanged sees a new
    // one.
    KvEnableDlgItem(this, IDC_PAGE_DISPLAY, FALSE);
    SetDlgItemText(IDC_NUMBER_LABEL, reference != nullptr ? CString(reference->m_strOptionNo) : CString());
}

void COptionSetDialog::OnRowChanged(NMHDR*, LRESULT* result)
{
    using namespace kvoptionset;
    ShowPlacesOfSelection();
    if (result != nullptr)
        *result = 0;
}

void COptionSetDialog::OnRowKey()
{
    using namespace kvoptionset;
    ShowPlacesOfSelection();
}

void COptionSetDialog::OnPlaceChanged()
{
    using namespace kvoptionset;
    auto* places = static_cast<CListBox*>(GetDlgItem(IDC_PLACES));
    KvEnableDlgItem(this, IDC_PAGE_DISPLAY, places != nullptr && places->GetCurSel() >= 0);
}

// Serves the button and a double click in the place list, so it checks the selection itself
// instead of relying on the button's state.
void COptionSetDialog::OnPageDisplay()
{
    using namespace kvoptionset;
    auto* places = static_cast<CListBox*>(GetDlgItem(IDC_PLACES));
    const int item = places != nullptr ? places->GetCurSel() : -1;
    if (item < 0 || m_pDoc == nullptr)
        return;
    auto* place = static_cast<COptionReferenceAdr*>(places->GetItemDataPtr(item));
    if (place == nullptr)
        return;
    // The frame shows it on the active drawing; without a frame (the
    // dialog run on its own) the drawing is asked directly.
    if (CWnd* frame = AfxGetMainWnd())
        frame->SendMessage(kFrameShowPageArea, reinterpret_cast<WPARAM>(place), 0);
    else
        ShowOptionPlace(*m_pDoc, *place);
}

void COptionSetDialog::OnHelpButton()
{
    using namespace kvoptionset;
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kHelpTopic);
}

void COptionSetDialog::OnOK()
{
    using namespace kvoptionset;
    // Ends a cell edit still in progress, so that its text is in the list before the rows are
    // read.
    m_List.EndEdit();
    if (m_pMap != nullptr) {
        // The entries go but the map object stays, as the document points to it. It is then
        // refilled from the rows alone, with the check box text "1" or "0" turned into the state.
        FreeOptionMap(m_pMap);
        for (int row = 0; row < m_List.GetItemCount(); ++row) {
            const CString number = m_List.GetItemText(row, 1);
            SetOptionMapEntry(m_pMap, number.GetString(), m_List.GetItemText(row, 2).GetString(),
                              m_List.GetItemText(row, 3).GetString(), _wtoi(m_List.GetItemText(row, 0)));
        }
    }
    // Closes the dialog, so it must come after the rows have been read.
    CResizingDialog::OnOK();
}

BOOL KvSetOptionAreaStates(CLentraxDoc& doc)
{
    using namespace kvoptionset;
    CObList references;
    if (CollectOptionReferences(doc, references) == 0) {
        FreeOptionReferences(references);
        AfxMessageBox(IDS_NO_OPTION_AREAS, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (doc.m_pOptionMap == nullptr) {
        doc.m_pOptionMap = new CMapStringToOb;
        BuildOptionMap(doc);
    }
    // The dialog works on the document's own map, so after OK the map is already changed here;
    // Cancel leaves its entries alone.
    COptionSetDialog dialog(&references, doc.m_pOptionMap, &doc, AfxGetMainWnd());
    const BOOL ok = dialog.DoModal() == IDOK;
    if (ok) {
        // The references follow the map even when a page could not take it.
        UpdateOptionAreaData(doc);
        RebuildReferences(doc);
    }
    // Freed only now, because the rows and places pointed into the references while the dialog
    // ran.
    FreeOptionReferences(references);
    return ok;
}
