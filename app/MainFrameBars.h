#pragma once
// CMainFrameBars: the main frame's bars. It makes the fifteen tool bars,
// the project bar (files/'s CProjectBar, which answers the frame's project
// link and the document core's project-tree calls while the frame lives),
// the symbol list (a docking shell until its contents come), the snap bar
// and the user bar with its palette and file; docks them, puts the controls
// into the bars' slots, locks docked tool bars, and answers the frame's
// messages about them through a hook on the frame.

#include <memory>
#include <vector>

#include "controls/ToolBarEx.h"
#include "app/LockBar.h"
#include "controls/SnapBar.h"
#include "app/StyleBar.h"
#include "app/UserToolBar.h"
#include "files/ProjectBar.h"
#include "symbols/SymbolBar.h"
#include "platform/afx/MRCSizeControlBar.h"
#include "platform/core/String.h"

class CMainFrame;
class CSubclassWnd;

// One tool bar of the frame: its control id, its two resources (screen
// scale 1.0 and other), caption string, whether it shows at start and the
// sides it may dock on (0: it floats only).
struct KvToolBarSpec {
    UINT id;
    UINT resource;
    UINT resourceLarge;
    UINT caption;
    BOOL shown;
    DWORD docking;
};

class CMainFrameBars {
public:
    explicit CMainFrameBars(CMainFrame& frame);
    ~CMainFrameBars();
    CMainFrameBars(const CMainFrameBars&) = delete;
    CMainFrameBars& operator=(const CMainFrameBars&) = delete;

    // Every bar step of the frame's creation; -1 when a bar cannot be made.
    int Create();
    void LockDockedBars(BOOL lock);

    // ---- the user bar (palette of resource 737, the user-bar file) ----
    void LoadUserBarPalette();
    int FindPaletteIndex(UINT id) const;
    void SetupUserBar();
    BOOL LoadUserBarFile();
    BOOL SaveUserBarFile();
    void ResetUserBar();
    static CString UserBarFilePath();
    // Commands 33357 (the editor) and 33358 (another user-bar file).
    void OnEditUserBar();
    void OnChangeUserBar();
    // The second half of Change User Bar, once a path is chosen.
    void SwitchUserBarFile(const CString& path);

    // ---- the snap bar ----
    // The main program makes no snap controls, so moving them is empty;
    // the flag still follows the bar.
    void MoveSnapControls(CWnd* parent) { (void)parent; }
    void OnSnapBarShown(BOOL shown);
    void SyncSnapControls();
    static int s_nSnapBarShown;

    // The frame's tool bars in creation order (the table of the bars).
    static const KvToolBarSpec kToolBars[15];
    CToolBarEx* ToolBarAt(int index);
    CToolBarEx* FindToolBar(UINT id);

    CToolBarEx m_wndCountupBar;
    CToolBarEx m_wndIntersectionBar;
    CToolBarEx m_wndFormatCommandBar;
    CToolBarEx m_wndPriorityBar;
    CToolBarEx m_wndPageBar;
    CToolBarEx m_wndSymbolCommandBar;
    CToolBarEx m_wndFontBar;
    CToolBarEx m_wndStyleBar;
    CToolBarEx m_wndLayerBar;
    CToolBarEx m_wndCircuitBar;
    CToolBarEx m_wndCommandBar;
    CToolBarEx m_wndMainBar;
    CUserToolBar m_wndUserBar;
    CToolBarEx m_wndReleaseBar;
    CToolBarEx m_wndDecideBar;
    CProjectBar m_wndProjectBar;
    CSymbolBar m_wndSymbolBar;
    CButtonsBar m_wndSnapBar;
    CLockBar m_lockBars[14];
    CToolBarControls m_controls;

    std::vector<UINT> m_pPaletteIds;
    int m_nPaletteCount = 0;

private:
    BOOL CreateToolBar(int index, double scale);
    BOOL OnFrameMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    CToolBarEx* LockedBar(int index);

    // The project bar's links are let go when the frame's window goes.
    void ReleaseProjectBar();

    class Hook;
    friend class Hook;
    class ProjectLink;
    class ProjectHost;
    CMainFrame& m_frame;
    std::unique_ptr<Hook> m_pHook;
    std::unique_ptr<ProjectLink> m_pProjectLink;
    std::unique_ptr<ProjectHost> m_pProjectHost;
};
