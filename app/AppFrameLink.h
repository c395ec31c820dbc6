#pragma once
// What the application object asks of the main frame and of the subsystems
// that sit above it (drawing files and projects, comment dictionary, symbol
// list, snap bar). The main frame installs its own at start-up; until the
// subsystem behind a call exists, the default answers as said beside it.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CDocument;
class CWnd;

// What a layer entry gives the drawing tools: its colour, pen and line style.
struct KvLayerAttributes {
    int color = 0;
    int pen = 0;
    int style = 0;
};

class CAppFrameLink {
public:
    CAppFrameLink();
    virtual ~CAppFrameLink();

    // Opens a drawing in a window of its own, its first view showing the
    // page. By default the application's own open with the first-page hint;
    // FALSE when nothing opened.
    virtual BOOL OpenDrawingAtPage(const CString& path, int page, int showCommand);
    // The frame's open operation for drawings and projects: a document that
    // is open already only comes forward. By default as above.
    virtual BOOL OpenDrawingOrProject(const CString& path, int page);
    // Reopens the windows of the previous run; how many opened. By default
    // those the frame recorded at its close (the profile's "View" section),
    // each at its page, placement and visible area, the topmost last.
    virtual int RestoreOpenWindows();

    // Some open document is due for its backup; by default none ever is.
    virtual BOOL IsBackupDue();
    // Writes a document's backup: -1 asks to stop automatic backups.
    virtual int BackupDocument(CDocument* document, const CString& folder, int generations);

    // The project entry of a drawing: when the path is one of the open
    // project's and its status reads, its last-write time is stored (and,
    // with rereadPages, the project tree reads its pages again) and TRUE is
    // the answer. By default there is no project, so FALSE.
    virtual BOOL RefreshProjectEntry(const CString& path, BOOL rereadPages);

    // The comment dictionary. By default there is none to load or save, and
    // its editor answers IDCANCEL.
    virtual void LoadCommentDictionary();
    virtual void SaveCommentDictionary();
    virtual INT_PTR EditCommentDictionary(CWnd* parent);

    // The frame's tidying on each timer tick after the auto-save step (snap
    // controls follow the snap bar, the symbol list forgets its library when
    // no view is open, location marks go when no reference window shows);
    // by default nothing, as none of those windows exist.
    virtual void TimerHousekeeping(CWnd* frame);

    // Saves the frame's window and bar layout into the profile now in
    // force (used when settings are copied to another user's profile); by
    // default the main frame's own (CMainFrame::SaveBarLayout).
    virtual void SaveFrameLayout(CWnd* frame);

    // The entry of a layer in the frame's layer table (its message 0x80AF);
    // false when there is none. By default the main frame's layer table
    // (colour, width as the pen, line style).
    virtual bool GetLayerEntry(int layer, KvLayerAttributes& entry);
};

// The link in force; KvSetAppFrameLink(nullptr) puts the defaults back. The
// caller keeps ownership.
CAppFrameLink& KvAppFrameLink();
void KvSetAppFrameLink(CAppFrameLink* link);
