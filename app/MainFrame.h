#pragma once
// CMainFrame: the program's one MDI main window. It keeps the layer table,
// the open workspaces' entries, the page clipboard, the status bar with its
// progress control and the hidden text-input combos lent to dialogs and the
// view, saves its window rectangle and bar state, and answers the lookups
// that views, documents and dialogs make through it. The timer, the
// format-folder watcher and the relay messages come from CShellFrame.

#include "app/ShellFrame.h"
#include "controls/ComboBoxAc.h"
#include "platform/afx/StatusBar.h"
#include "platform/core/ObList.h"
#include "platform/core/Rect.h"
#include "platform/core/String.h"
#include "settings/SettingsControlServices.h"

#include <memory>

class CDocument;
class CMainFrameBars;
class CLayerTable;
class CProgressCtrl;
class CProjectEntry;
class CView;
struct ZbnHeaderED;

// Messages and commands the frame sends itself while closing, and the
// other programs' product-title query.
constexpr UINT FM_CLOSEPAGEPREVIEW = 0x822B;
constexpr UINT FM_CLOSESYMBOLPREVIEW = 0x8255;
constexpr UINT ID_CLOSE_OVERVIEW = 33519;
constexpr UINT ID_REMOVE_LOCATION_MARKS = 33002;
constexpr UINT FM_GETPRODUCTTITLE = 0x7FFF;
// The control numbers of the hidden text-input combos.
constexpr UINT IDC_ATTRIBUTE_HISTORY_COMBO = 33121;
constexpr UINT IDC_PARTS_NAME_COMBO = 33578;

class CMainFrame : public CShellFrame {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // ---- documents and views (the drawing template's only) ----
    CDocument* FindOpenDocument(const CString& path) const;
    CView* GetActiveChildView() const;
    CDocument* GetActiveDrawingDoc() const;
    BOOL IsDrawingViewWindow(HWND window) const;
    int CountViews() const;
    void InvalidateDocViews(const CString& path, WORD page) const;

    // ---- file identification ----
    // Version code of a drawing file; an open document answers from its
    // header. header, when given, receives the drawing header.
    int ReadFileVersion(const CString& path, ZbnHeaderED* header = nullptr) const;
    BOOL IsOldFormatFile(const CString& path) const;
    BOOL IsActiveDocOldFormat() const;
    BOOL RefreshOldFormatFlag();
    BOOL RefreshOldFormatFlagOf(const CString& path);

    // ---- status-bar progress ----
    BOOL BeginProgress(const CString& text, int steps);
    BOOL BeginProgressRes(UINT textId, int steps);
    int StepProgress();
    BOOL EndProgress();
    CProgressCtrl* GetProgressCtrl() const { return m_pProgress.get(); }
    CStatusBar& StatusBar() { return m_wndStatusBar; }

    // ---- workspaces and the page clipboard ----
    CProjectEntry* FindProjectEntry(const CString& path) const;
    CObList& ProjectEntries() { return m_lstProjectEntries; }
    void ClearPageClipboard();
    void SetPageClipboard(const CString& source, const WORD* pages, WORD count);

    // ---- other services ----
    BOOL CloseReferencePopups();
    void SetReferencePopups(CWnd* popup, CWnd* searchWindow);
    static CString GetProductTitle();
    // Help for the frame: context help climbs the parents of the window
    // under the cursor until a topic exists.
    void WinHelp(DWORD_PTR data, UINT command);

    // ---- the layer table ----
    void InitDefaultLayerTable();
    void LoadLayerTable();
    void SaveLayerTable();
    CLayerTable* GetLayerTableAt(int index) const;
    // Loads the table from its file when there is one; otherwise the
    // defaults, written out at once so the file exists from then on.
    void LoadOrCreateLayerTable();
    CObList& Layers() { return m_lstLayers; }

    // ---- window and bar layout ----
    void LoadFrameLayout();
    void SaveFrameLayout();
    void SaveBarLayout();
    // Docks the bar on its neighbour's dock side, right after it on its row.
    void DockBarBeside(CControlBar* bar, CControlBar* neighbour);
    const CRect& FrameRect() const { return m_rcFrame; }
    BOOL IsMaximizedAtSave() const { return m_bMaximized; }

    // ---- the attribute-text history (rsat.txt of the program folder) ----
    static CString AttributeHistoryPath();
    void SaveAttributeHistory();
    CComboBoxAc& AttributeHistoryCombo() { return m_wndHistoryCombo; }
    CComboBoxAc& PartsNameCombo() { return m_wndPartsCombo; }
    CComboBoxAc& TextEntryCombo() { return m_wndTextEntryCombo; }

    // ---- the bars (MainFrameBars.cpp) ----
    int CreateBars();
    CMainFrameBars* Bars() const { return m_pBars.get(); }
    void LockDockedBars(BOOL lock);

    BOOL m_bOldFormat = FALSE;
    BOOL m_bSuspendTreeSelect = FALSE;
    BOOL m_bCreated = FALSE;
    int m_nCurrentLayerIndex = 0;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnProductTitle(WPARAM wParam, LPARAM lParam);

private:
    BOOL CreateHiddenCombo(CComboBoxAc& combo, UINT id, int right);
    void DeleteProjectEntries();
    void DeleteLayers();
    BOOL IsPreviewActive() const;

    CObList m_lstProjectEntries;  // CProjectEntry, owned
    CRect m_rcFrame;
    BOOL m_bMaximized = FALSE;
    CObList m_lstLayers;  // CLayerTable, owned
    CWnd* m_pRefPopup1 = nullptr;
    CWnd* m_pRefPopup2 = nullptr;
    CString m_strClipSource;
    WORD m_nClipPages = 0;
    WORD* m_pClipPages = nullptr;
    CStatusBar m_wndStatusBar;
    std::unique_ptr<CProgressCtrl> m_pProgress;
    CComboBoxAc m_wndHistoryCombo;
    CComboBoxAc m_wndPartsCombo;
    CComboBoxAc m_wndTextEntryCombo;
    CSettingsControlServices m_controlServices;
    std::unique_ptr<CMainFrameBars> m_pBars;
    // The last text the program put on the message bar; the idle prompt
    // shows it instead of the idle text.
    CString m_strKeptMessage;

    DECLARE_MESSAGE_MAP()
};
