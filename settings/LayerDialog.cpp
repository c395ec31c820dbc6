/*
 * Edits a set of layers on private copies and hands the result back at the end. The constructor
 * clones the caller's records into m_layers, the list rows point at these clones, and the preset
 * buttons and the import change them in place. Run opens the dialog and then has CopyRecordsTo
 * write back either whole records or just the switches. Records are matched by position, so the
 * caller's list must keep its order and length while the dialog is open.
 */
#include "settings/LayerDialog.h"

#include "common/PathNames.h"
#include "controls/OriginalFileDialog.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Help.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/LayerFileImport.h"
#include "settings/LayerImportDialog.h"
#include "settings/LayerTable.h"
#include "settings/SettingsHost.h"

namespace {
constexpr UINT IDD_LAYER_EDIT = 214;
constexpr int IDC_LAYER_LIST = 1021;
constexpr int IDC_LAYER_HELP = 1388;
constexpr int IDC_TO_DARK = 1556;
constexpr int IDC_TO_BRIGHT = 1557;
constexpr int IDC_LAYER_IMPORT = 1656;
constexpr UINT IDB_LAYER_ROW = 215;
constexpr UINT IDS_COLUMN_NAME = 24214;
constexpr UINT IDS_COLUMN_STATE = 24215;
constexpr UINT IDS_COLUMN_STYLE = 24216;
constexpr UINT IDS_COLUMN_WIDTH = 24217;
constexpr UINT IDS_IMPORT_TITLE = 24643;
constexpr UINT IDS_LAYER_FILTER = 24842;
constexpr UINT IDS_NOT_LAYER_FILE = 24843;
constexpr UINT IDS_LAYER_FILE_LOADED = 24845;
constexpr DWORD kHelpContext = 0x10000 + 32921;

// A COLORREF holds blue in its high byte, so 0x800000 is dark blue and 0x0000FF is red. The first
// row is the dark set, the second the bright one; entries 7 to 9 repeat entries 1 to 3.
constexpr COLORREF kPresets[2][10] = {
    {0x000000, 0x800000, 0x008000, 0x000080, 0x808000, 0x008080, 0x800080, 0x800000, 0x008000, 0x000080},
    {0xFFFFFF, 0xFFFF00, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x00FF00, 0x0000FF},
};
}  // namespace

BEGIN_MESSAGE_MAP(CLayerDialog, CDialog)
    ON_BN_CLICKED(IDC_TO_DARK, OnToDark)
    ON_BN_CLICKED(IDC_TO_BRIGHT, OnToBright)
    ON_BN_CLICKED(IDC_LAYER_IMPORT, OnImport)
    ON_BN_CLICKED(IDC_LAYER_HELP, OnHelp)
END_MESSAGE_MAP()

CLayerDialog::CLayerDialog(const CObList& layers, CWnd* parent) : CDialog(IDD_LAYER_EDIT, parent)
{
    for (POSITION pos = layers.GetHeadPosition(); pos != nullptr;) {
        const auto* layer = static_cast<const CLayerTable*>(layers.GetNext(pos));
        if (layer == nullptr)
            continue;
        auto* copy = new CLayerTable;
        copy->Copy(*layer);
        m_layers.AddTail(copy);
    }
}

CLayerDialog::~CLayerDialog()
{
    // CObList holds bare pointers and does not delete what they point to; the clones belong to the
    // dialog.
    for (POSITION pos = m_layers.GetHeadPosition(); pos != nullptr;)
        delete static_cast<CLayerTable*>(m_layers.GetNext(pos));
    m_layers.RemoveAll();
}

INT_PTR CLayerDialog::Run(CObList& frameLayers, CWnd* parent)
{
    CLayerDialog dialog(frameLayers, parent);
    const INT_PTR result = dialog.DoModal();
    dialog.CopyRecordsTo(frameLayers, result != IDOK);
    return result;
}

void CLayerDialog::CopyRecordsTo(CObList& target, BOOL switchesOnly) const
{
    POSITION mine = m_layers.GetHeadPosition();
    for (POSITION pos = target.GetHeadPosition(); pos != nullptr && mine != nullptr;) {
        auto* layer = static_cast<CLayerTable*>(target.GetNext(pos));
        if (layer == nullptr)
            continue;
        // Moves on only for a target entry that is not null, because the constructor cloned only
        // those. For a target of A, null, B the clones are A and B, and B still meets its own
        // clone.
        const auto* edited = static_cast<const CLayerTable*>(m_layers.GetNext(mine));
        if (switchesOnly) {
            layer->SetDisplay(edited->IsDisplayed(), FALSE);
            layer->SetLock(edited->IsLocked(), FALSE);
            layer->SetPrint(edited->IsPrinted(), FALSE);
        } else {
            layer->Copy(*edited);
        }
    }
}

void CLayerDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LAYER_LIST, m_list);
}

BOOL CLayerDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The pictures only give the rows their height.
    if (!m_images.Create(IDB_LAYER_ROW, 16, 64, RGB(0, 255, 0)))
        m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 64);
    m_list.SetImageList(&m_images, LVSIL_SMALL);

    // The low ten bits of a language identifier are the primary language: 0x0411 & 0x3FF gives
    // 0x11, Japanese.
    const BOOL japanese = (KvResourceLanguage() & 0x3FF) == 0x11;
    const UINT titles[4] = {IDS_COLUMN_NAME, IDS_COLUMN_STATE, IDS_COLUMN_STYLE, IDS_COLUMN_WIDTH};
    const int widths[4] = {150, 65, 150, japanese ? 50 : 76};
    for (int col = 0; col < 4; ++col) {
        CString title;
        title.LoadString(titles[col]);
        m_list.InsertColumn(col, title, LVCFMT_LEFT, ScaleSettingsSize(widths[col]));
    }
    int row = 0;
    for (POSITION pos = m_layers.GetHeadPosition(); pos != nullptr; ++row) {
        auto* layer = static_cast<CLayerTable*>(m_layers.GetNext(pos));
        // Each row carries the pointer to its record, so the clones must stay alive and in place
        // as long as the rows exist.
        m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, row, layer->GetName(), 0, 0, 0,
                          reinterpret_cast<LPARAM>(layer));
    }
    return TRUE;
}

// Colours go by position in the list, not by layer number. The first ten records take the entries
// of the set in order and later ones its first entry: the eleventh (i = 10) becomes black in the
// dark set and white in the bright one.
void CLayerDialog::SetColorPreset(int preset)
{
    if (m_layers.IsEmpty())
        return;
    const int set = preset == 1 ? 1 : 0;
    int i = 0;
    for (POSITION pos = m_layers.GetHeadPosition(); pos != nullptr; ++i) {
        auto* layer = static_cast<CLayerTable*>(m_layers.GetNext(pos));
        layer->SetColor(i < 10 ? kPresets[set][i] : kPresets[set][0]);
    }
    // The records can be recoloured before the list has a window; there is nothing to redraw then.
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.Invalidate(FALSE);
}

void CLayerDialog::OnToDark() { SetColorPreset(0); }
void CLayerDialog::OnToBright() { SetColorPreset(1); }

// Asks for a file until a layer file is chosen or the user cancels, then imports the chosen fields
// into the clones. The frame's records receive them only if the layer dialog itself is closed with
// OK.
void CLayerDialog::OnImport()
{
    CWinApp* app = AfxGetApp();
    CString filter;
    filter.LoadString(IDS_LAYER_FILTER);
    CString title;
    title.LoadString(IDS_IMPORT_TITLE);
    for (;;) {
        // Read anew in each round, so after a wrong file the file dialog starts in the folder
        // stored a moment before.
        const CString folder = app != nullptr ? app->GetProfileString(L"PATH", L"IMPORTLAYER", L"") : CString();
        COriginalFileDialog files(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, this);
        // m_ofn keeps bare pointers, so title and folder must live until DoModal has returned.
        files.m_ofn.lpstrTitle = title;
        files.m_ofn.lpstrInitialDir = folder;
        if (files.DoModal() != IDOK)
            return;
        const CString path = files.GetPathName();
        if (app != nullptr)
            app->WriteProfileString(L"PATH", L"IMPORTLAYER", GetFolderOfPath(path));
        int kind = 0;
        {
            CWaitCursor wait;
            kind = DetectLayerFileLayout(path);
        }
        if (kind == 0) {
            AfxMessageBox(IDS_NOT_LAYER_FILE, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        CLayerImportDialog choose(kind, path, this);
        if (choose.DoModal() != IDOK)
            return;
        {
            CWaitCursor wait;
            if (kind == 1)
                ImportLayerTable(m_layers, path, choose.m_bReadNames, choose.m_bReadColors, choose.m_bReadWidths,
                                 choose.m_bReadStyles);
            else
                ImportOldLayerTable(m_layers, path, choose.m_bReadNames, choose.m_bReadColors,
                                    choose.m_bReadWidths);
            if (choose.m_bReadNames) {
                // The name in column 0 is a text handed over when the row was inserted, so a new
                // name has to be set again row by row.
                for (int row = 0; row < m_list.GetItemCount(); ++row)
                    if (CLayerTable* layer = m_list.GetRecord(row))
                        m_list.SetItemText(row, 0, layer->GetName());
            }
            m_list.Invalidate(FALSE);
        }
        AfxMessageBox(IDS_LAYER_FILE_LOADED, MB_OK | MB_ICONINFORMATION);
        return;
    }
}

void CLayerDialog::OnHelp() { ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, kHelpContext); }
