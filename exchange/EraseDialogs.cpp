/*
 * Dialogs that remove data from a drawing, with the command entry points and availability checks
 * for two of them. The layer dialog only lets the user pick and confirm a layer; it leaves the
 * number in m_nLayer and erases nothing itself. The attribute dialog works through one message to
 * the main window: wParam 0 passes a list to be filled with findings, wParam 1 asks for the
 * removal. The basic information dialog builds on the collective page change dialog and copies an
 * empty page record over the chosen pages.
 */
#include "exchange/EraseDialogs.h"

#include "common/LoadText.h"
#include "controls/DialogItems.h"
#include "document/LentraxDoc.h"
#include "document/UnnecessarySymAtt.h"
#include "exchange/SearchDialog.h"
#include "files/DocumentHeaderServices.h"
#include "files/DocumentPageWalk.h"
#include "files/DrawingHeaderRecords.h"
#include "outside/flatten/PageInfo.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_REMOVE_LAYER_QUESTION = 25251;
constexpr UINT IDS_ERASE_COLUMN_PAGE = 24500;
constexpr UINT IDS_ERASE_COLUMN_SYMBOL_FILE = 25443;
constexpr UINT IDS_ERASE_COLUMN_SYMBOL_NUMBER = 24535;
constexpr UINT IDS_ERASE_COLUMN_ATTRIBUTE = 24609;
constexpr UINT IDS_ERASE_COLUMN_CONTENT = 25030;
constexpr UINT IDS_REMOVE_ATTRIBUTES_QUESTION = 25446;
constexpr UINT IDS_NO_UNNECESSARY_ATTRIBUTES = 25447;
constexpr UINT IDS_CLEAR_BASIC_INFO_QUESTION = 25643;
constexpr UINT kPageKindBitmap = 130;
constexpr int kBasicInfoListMode = 15;

// Takes each record off the list before deleting it, so the list never holds a dangling pointer.
// The caller must own the records; an empty list is fine.
void FreeRecords(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

}  // namespace

// ---- the layer ----

CEraseLayerDataDialog::CEraseLayerDataDialog(CObList* layers, CWnd* parent)
    : CDialog(IDD, parent), m_pLayers(layers)
{
}

BOOL CEraseLayerDataDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The dialog owns the combo, so a choice is not the frame's current
    // layer; the choice is read back on Remove...
    if (m_Layer.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE,
                       RECT{0, 0, 220, 20}, this, IDC_LAYER_COMBO)) {
        m_Layer.SetNotifyWindow(this);
        m_Layer.SetLayerList(m_pLayers);
        m_Layer.CreateDropList(0, 300);
        CComboBoxLayer::SetItemDrawOffsets(0, 2);
        // The placeholder control supplies only a position. Its screen rectangle is converted
        // because a child window is placed in its parent's client coordinates. Without the
        // placeholder the combo stays at 0,0.
        if (CWnd* place = GetDlgItem(IDC_LAYER_PLACE)) {
            CRect rect;
            place->GetWindowRect(&rect);
            ScreenToClient(&rect);
            m_Layer.SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
    }
    return TRUE;
}

void CEraseLayerDataDialog::OnOK()
{
    // A combo that could not be created counts as no selection. Both cases give a negative value,
    // and the dialog then stays open.
    const int layer = m_Layer.GetSafeHwnd() != nullptr ? m_Layer.GetCurSel() : -1;
    if (layer < 0)
        return;
    CString question;
    // The combo's selection value is used as the layer number without any mapping: a selection of
    // 7 asks about layer 7 and returns 7.
    question.Format(KvLoadText(IDS_REMOVE_LAYER_QUESTION).GetString(), layer);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2) != IDYES)
        return;
    m_nLayer = layer;
    EndDialog(IDOK);
}

// ---- unnecessary symbol attributes ----

BEGIN_MESSAGE_MAP(CEraseUnnecessarySymAttDialog, CDialog)
    ON_BN_CLICKED(CEraseUnnecessarySymAttDialog::IDC_DELETE, OnDelete)
    ON_BN_CLICKED(CEraseUnnecessarySymAttDialog::IDC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

CEraseUnnecessarySymAttDialog::CEraseUnnecessarySymAttDialog(CWnd* parent) : CDialog(IDD, parent) {}

void CEraseUnnecessarySymAttDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CEraseUnnecessarySymAttDialog::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_List to its control, so columns can be
    // added only after it.
    CDialog::OnInitDialog();
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    const int attributeWidth = KvResourceLanguage() == 1041 ? 40 : 60;
    m_List.AddColumn(KvLoadText(IDS_ERASE_COLUMN_PAGE), 0, 0, mask, LVCFMT_RIGHT, 50);
    m_List.AddColumn(KvLoadText(IDS_ERASE_COLUMN_SYMBOL_FILE), 1, 1, mask, LVCFMT_LEFT, 150);
    m_List.AddColumn(KvLoadText(IDS_ERASE_COLUMN_SYMBOL_NUMBER), 2, 2, mask, LVCFMT_RIGHT, 90);
    m_List.AddColumn(KvLoadText(IDS_ERASE_COLUMN_ATTRIBUTE), 3, 3, mask, LVCFMT_LEFT, attributeWidth);
    m_List.AddColumn(KvLoadText(IDS_ERASE_COLUMN_CONTENT), 4, 4, mask, LVCFMT_LEFT, 110);
    if (m_Images.Create(kPageKindBitmap, 16, 64, RGB(0, 255, 0)))
        m_List.SetImageList(&m_Images, LVSIL_SMALL);
    // Ending the dialog from within OnInitDialog closes it before it is shown, so with no findings
    // the user sees just the message.
    if (!Fill()) {
        AfxMessageBox(IDS_NO_UNNECESSARY_ATTRIBUTES, MB_OK | MB_ICONINFORMATION);
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

BOOL CEraseUnnecessarySymAttDialog::Fill()
{
    m_List.DeleteAllItems();
    CObList found;
    // SendMessage returns only after the message is handled, so passing the address of a local
    // list works. Without a main window the list stays empty and Fill returns FALSE.
    if (CWnd* frame = AfxGetMainWnd())
        frame->SendMessage(WM_KV_CLEAN_SYMBOL_ATTRIBUTES, 0, reinterpret_cast<LPARAM>(&found));
    for (POSITION pos = found.GetHeadPosition(); pos != nullptr;) {
        const auto* record = static_cast<const CUnnecessarySymAtt*>(found.GetNext(pos));
        CString page, number;
        page.Format(L"%d", record->m_nPage);
        number.Format(L"%d", static_cast<int>(record->m_nSymbolNo));
        // The other columns need the row index that AddItem returns. A record whose row fails is
        // skipped here but still freed below.
        const int row = m_List.AddItem(m_List.GetItemCount(), 0, page, KvSearchPageKindImage(record->m_nPageKind));
        if (row < 0)
            continue;
        m_List.SetItemText(row, 1, record->m_strSymbolFile);
        m_List.SetItemText(row, 2, number);
        m_List.SetItemText(row, 3, record->m_strAttTag);
        m_List.SetItemText(row, 4, record->m_strAttText);
    }
    // Must be read before FreeRecords empties the list. It tells whether records were found, not
    // whether rows were added.
    const BOOL any = found.IsEmpty() ? FALSE : TRUE;
    FreeRecords(found);
    KvEnableDlgItem(this, IDC_DELETE, any);
    return any;
}

void CEraseUnnecessarySymAttDialog::OnDelete()
{
    if (AfxMessageBox(IDS_REMOVE_ATTRIBUTES_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The request carries neither the list nor a selection, so selecting rows does not narrow it.
    if (CWnd* frame = AfxGetMainWnd())
        frame->SendMessage(WM_KV_CLEAN_SYMBOL_ATTRIBUTES, 1, 0);
    m_List.DeleteAllItems();
}

void CEraseUnnecessarySymAttDialog::OnHelp()
{
    // MFC numbers the help context of a command as its id plus 0x10000.
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0x10000 + ID_BATCH_UNNECESSARY_ATTRIBUTES);
}

// ---- basic drawing information ----

CEraseBaseDrawingInfoDialog::CEraseBaseDrawingInfoDialog(CObList* entries, CLentraxDoc* doc, CWnd* parent)
    : CCollectiveChangePageDlg(IDD, kBasicInfoListMode, 0x10000 + ID_BATCH_BASIC_DRAWING_INFO, entries, doc, parent)
{
}

bool CEraseBaseDrawingInfoDialog::Apply(const CWordArray& pages)
{
    if (AfxMessageBox(IDS_CLEAR_BASIC_INFO_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    bool asked = false, allowed = true;
    // Both questions come before the first change, so a refusal at either one returns false with
    // the pages untouched.
    if (!ConfirmDrawingChange(*m_pDoc, asked, allowed))
        return false;
    CWaitCursor wait;
    const CPageInfo source;  // empty base file name and basic drawing number
    // The flags limit the copy to the two basic information groups. Adding a flag would also
    // overwrite that group from the empty source.
    BatchSetPageInfo(*m_pDoc, pages, source, kPageInfoBasicInfo | kPageInfoBasicNumber, FALSE);
    // The list, the page views and the frame are refreshed only after the batch change, so that
    // they pick up the new values.
    Refill(pages);
    for (INT_PTR i = 0; i < pages.GetSize(); ++i)
        RepaintPageViews(*m_pDoc, pages.GetAt(i));
    SendPageInfosToFrame(*m_pDoc, pages);
    return true;
}

// ---- the commands ----

BOOL KvCanBatchUnnecessaryAttributes(const CLentraxDoc* doc)
{
    // The null test must stay first, since the later conditions read the document. Header version
    // code 9 rules out this command but not the basic information one.
    return doc != nullptr && doc->m_nDocKind == 1 && HeaderVersionCode(doc->m_ZbnHeader) != 9 ? TRUE : FALSE;
}

BOOL KvCanBatchBasicDrawingInfo(const CLentraxDoc* doc)
{
    return doc != nullptr && doc->m_nDocKind == 1 ? TRUE : FALSE;
}

void KvOnBatchUnnecessaryAttributes()
{
    CEraseUnnecessarySymAttDialog dialog;
    dialog.DoModal();
}

void KvOnBatchBasicDrawingInfo(CLentraxDoc& doc)
{
    // The dialog receives pointers into the document, which must outlive DoModal. A reference
    // cannot be tested for null, so that check belongs before the call, as in
    // KvCanBatchBasicDrawingInfo.
    CEraseBaseDrawingInfoDialog dialog(&doc.m_RefManagers, &doc);
    dialog.DoModal();
}
