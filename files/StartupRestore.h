#pragma once
// What the program records at close and brings back at start-up: the
// project bar's top-level entries (profile section "Project"), the drawing
// windows with their page and visible area ("View"), the expanded branches
// of the project tree ("ProjectLayout"), and the questions about unsaved
// pages that may stop the close.

#include "common/HookInterface.h"
#include "platform/core/ObList.h"
#include "platform/core/Rect.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

class CAppProfile;
class CProjectBar;

// One drawing window as recorded at close (window 1 is the topmost).
struct CRestoreWindow {
    CString path;
    int page = 0;
    CRect normal{0, 0, 500, 300};  // the child frame's restored rectangle
    int showCmd = 1;
    CRect logic{0, 0, 0, 0};       // the visible page area, in page units
    double logicDouble[4] = {0, 0, 0, 0};
    BOOL hasDouble = FALSE;
};

// What the restore asks of the application, which lies above files/.
class CStartupRestoreHost : public CHookInterface {
public:
    // Opens the page in a new window placed as recorded. Default: FALSE.
    virtual BOOL OpenDrawingAtPage(const CRestoreWindow& window);
    // The largest page number the drawing has room for; -1 when it is no
    // drawing. Default: read from the file's header.
    virtual int GetDrawingFileMaxPageCount(const CString& path);
};

// ---- section "Project" ----
void SaveProjectList(CAppProfile& profile, const CProjectBar& bar);

// ---- section "View" ----
void SaveOpenWindows(CAppProfile& profile, const std::vector<CRestoreWindow>& windowsTopFirst);
// Reopens from Num down to 1, so the topmost window ends on top; an empty
// FILE_n stops, a gone file or a page beyond the file's room is skipped.
// Nothing when the option is off or a drawing was named on the command line.
// The number of windows opened.
int RestoreOpenWindows(CAppProfile& profile, CStartupRestoreHost& host, BOOL restoreOption, BOOL drawingOnCommandLine);

// ---- section "ProjectLayout" ----
// counter numbers ITEM keys across the run.
void SaveProjectLayout(CAppProfile& profile, const CProjectBar& bar, int& counter);

// ---- close-time questions ----
// One modified page of an open document.
struct CUnsavedPage {
    CString path;   // the file kept with the page
    int page = 0;
    int docKind = 0;  // 1 drawing, 3 format, 4 symbols, 5 sign symbols, 6/7 edit-back
};
class CCloseQuestionsHost : public CHookInterface {
public:
    // The modified pages, edit-back documents' pages included.
    virtual std::vector<CUnsavedPage> GetUnsavedPages() = 0;
    virtual BOOL SavePage(const CUnsavedPage& page) = 0;
    // No: the change is dropped (a drawing's page is read again).
    virtual void DiscardPage(const CUnsavedPage& page) = 0;
};
// Asks about every modified page (edit-back documents first); Cancel, or a
// page that cannot be saved after Yes, stops the close with FALSE.
BOOL QuerySaveAllPages(CCloseQuestionsHost& host, BOOL quietClose);

// The document core's pages behind the close questions: every modified
// loaded page of the documents of the application's first template.
class CDocumentCloseQuestions : public CCloseQuestionsHost {
public:
    std::vector<CUnsavedPage> GetUnsavedPages() override;
    BOOL SavePage(const CUnsavedPage& page) override;
    void DiscardPage(const CUnsavedPage& page) override;
};
