/*
 * Shows the views of the open documents in a multiple-selection list and applies open, close, save
 * or tile to the chosen ones. FillWindowList stores a CView pointer with each list entry, and
 * SelectedViews turns the selection back into those pointers for the button handlers. The pointers
 * are not owned, so the list must be filled again after windows close, as OnCloseWindows does. The
 * work itself is done by messages sent to the child frames, the views and the main window.
 */
#include "app/WindowManagerDialog.h"

#include "app/FrameFileKind.h"
#include "app/FrameLinks.h"
#include "app/MainFrame.h"
#include "app/MainFrameServices.h"
#include "document/PageView.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/Document.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Help.h"

#include <algorithm>

namespace {
constexpr UINT IDC_WINDOW_LIST = 2220;
constexpr UINT IDC_CLOSE_WINDOWS = 2221;
constexpr UINT IDC_SAVE_WINDOWS = 2222;
constexpr UINT IDC_OPEN_WINDOW = 2223;
constexpr UINT IDC_TILE_HORZ = 2224;
constexpr UINT IDC_TILE_VERT = 2225;
constexpr UINT IDC_WINDOW_HELP = 1388;
constexpr UINT ID_FILE_SAVE_COMMAND = 57603;
constexpr UINT ID_TILE_HORZ_COMMAND = 57651;
constexpr UINT ID_TILE_VERT_COMMAND = 57652;
constexpr DWORD kWindowManagementHelp = 33698 + 0x10000;
}  // namespace

BEGIN_MESSAGE_MAP(CWindowManagerDialog, CDialog)
    ON_LBN_SELCHANGE(IDC_WINDOW_LIST, OnSelectionChange)
    ON_BN_CLICKED(IDC_OPEN_WINDOW, OnOpen)
    ON_BN_CLICKED(IDC_CLOSE_WINDOWS, OnCloseWindows)
    ON_BN_CLICKED(IDC_SAVE_WINDOWS, OnSave)
    ON_BN_CLICKED(IDC_TILE_HORZ, OnTileHorizontally)
    ON_BN_CLICKED(IDC_TILE_VERT, OnTileVertically)
    ON_BN_CLICKED(IDC_WINDOW_HELP, OnHelp)
END_MESSAGE_MAP()

CWindowManagerDialog::CWindowManagerDialog(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CWindowManagerDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_WINDOW_LIST, this);
    FillWindowList();
    return TRUE;
}

// One flag serves both tile buttons. A button that the dialog lacks is skipped.
void CWindowManagerDialog::EnableButtons(BOOL open, BOOL close, BOOL tile, BOOL save)
{
    auto enable = [this](UINT id, BOOL on) {
        if (CWnd* item = GetDlgItem(static_cast<int>(id)))
            item->EnableWindow(on);
    };
    enable(IDC_OPEN_WINDOW, open);
    enable(IDC_CLOSE_WINDOWS, close);
    enable(IDC_TILE_HORZ, tile);
    enable(IDC_TILE_VERT, tile);
    enable(IDC_SAVE_WINDOWS, save);
}

void CWindowManagerDialog::FillWindowList()
{
    // Starts with the buttons off, so an empty list, or no application or document template,
    // leaves them that way.
    EnableButtons(FALSE, FALSE, FALSE, FALSE);
    m_list.ResetContent();
    CWinApp* app = AfxGetApp();
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CView* active = frame != nullptr ? frame->GetActiveChildView() : nullptr;
    POSITION tp = app != nullptr ? app->GetFirstDocTemplatePosition() : nullptr;
    // Only the first document template is walked; documents of another one would not be listed.
    CDocTemplate* tmpl = tp != nullptr ? app->GetNextDocTemplate(tp) : nullptr;
    if (tmpl != nullptr) {
        for (POSITION dp = tmpl->GetFirstDocPosition(); dp != nullptr;) {
            CDocument* doc = tmpl->GetNextDoc(dp);
            const int kind = GetFileKind(doc->GetPathName());
            for (POSITION vp = doc->GetFirstViewPosition(); vp != nullptr;) {
                CView* view = doc->GetNextView(vp);
                const auto* pageView = dynamic_cast<const CPageView*>(view);
                const BOOL modified = pageView != nullptr && pageView->IsPageModified() != 0;
                const int index = m_list.AddString(
                    WindowListLabel(doc->GetPathName(), kind, CMainFrame::ViewPageNo(view), modified));
                // SelectedViews and Tile cast this pointer back to CView, so it must be stored as
                // a CView and not as a derived type.
                m_list.SetItemDataPtr(index, view);
                if (view == active)
                    m_list.SetSel(index, TRUE);
            }
        }
    }
    // Selecting an entry from code sends no LBN_SELCHANGE, so the button states are set here. Tile
    // stays off because at most the active view is selected.
    if (m_list.GetCount() > 0)
        EnableButtons(TRUE, TRUE, FALSE, TRUE);
}

std::vector<CView*> CWindowManagerDialog::SelectedViews() const
{
    std::vector<CView*> views;
    const int count = m_list.GetSelCount();
    // Covers no selection as well as the negative error value of the list box, which must not
    // reach the vector's size.
    if (count <= 0)
        return views;
    std::vector<int> indexes(static_cast<size_t>(count));
    m_list.GetSelItems(count, indexes.data());
    for (int index : indexes)
        views.push_back(static_cast<CView*>(m_list.GetItemDataPtr(index)));
    return views;
}

// One chosen entry enables Open, two or more enable the tile buttons, none disables the three.
// Close and Save keep the state FillWindowList gave them.
void CWindowManagerDialog::OnSelectionChange()
{
    const int count = m_list.GetSelCount();
    if (CWnd* item = GetDlgItem(IDC_OPEN_WINDOW))
        item->EnableWindow(count == 1);
    if (CWnd* item = GetDlgItem(IDC_TILE_HORZ))
        item->EnableWindow(count > 1);
    if (CWnd* item = GetDlgItem(IDC_TILE_VERT))
        item->EnableWindow(count > 1);
}

void CWindowManagerDialog::OnOpen()
{
    const std::vector<CView*> views = SelectedViews();
    if (views.empty())
        return;
    if (auto* child = dynamic_cast<CMDIChildWnd*>(views.front()->GetParentFrame())) {
        // A minimized window is restored first, so that activating it shows its contents and not
        // just its icon.
        if (child->IsIconic())
            child->MDIRestore();
        child->MDIActivate();
    }
    EndDialog(0);
}

void CWindowManagerDialog::OnCloseWindows()
{
    // The selection is copied once before the loop, so the list's own state doesn't matter while
    // windows close.
    for (CView* view : SelectedViews()) {
        if (CFrameWnd* child = view->GetParentFrame())
            child->SendMessage(WM_CLOSE);
        KvFrameToolLink().ClearCommandOwnerView();
    }
    FillWindowList();
}

void CWindowManagerDialog::OnSave()
{
    for (CView* view : SelectedViews())
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_SAVE_COMMAND, 0), 0);
    // Builds the labels anew, since they carry the modified mark that a save may change. Only the
    // active view is selected afterwards.
    FillWindowList();
}

// Prepares the windows so that the frame's ordinary tile command arranges just the chosen ones:
// MDI tiling passes over minimized windows. With A and B chosen out of A, B and C, C is minimized
// and an iconic A or B is restored before the command is sent.
void CWindowManagerDialog::Tile(UINT command)
{
    const std::vector<CView*> selected = SelectedViews();
    for (int i = 0; i < m_list.GetCount(); ++i) {
        auto* view = static_cast<CView*>(m_list.GetItemDataPtr(i));
        auto* child = view != nullptr ? dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()) : nullptr;
        if (child == nullptr)
            continue;
        const bool chosen = std::find(selected.begin(), selected.end(), view) != selected.end();
        if (chosen && child->IsIconic())
            child->MDIRestore();
        else if (!chosen && !child->IsIconic())
            child->ShowWindow(SW_MINIMIZE);
    }
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void CWindowManagerDialog::OnTileHorizontally() { Tile(ID_TILE_HORZ_COMMAND); }
void CWindowManagerDialog::OnTileVertically() { Tile(ID_TILE_VERT_COMMAND); }

void CWindowManagerDialog::OnHelp()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kWindowManagementHelp, HELP_CONTEXT);
}
