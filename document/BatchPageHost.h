#pragma once
// What the document's batch page changes and the new page from a row ask of
// the layers above: the main frame's layer colours, the symbol attribute
// classes, the status-bar progress, the running command, and the frame's
// page, project-tree and window services. The program installs its
// implementation; the default knows no layer and no coil or contact code,
// shows no progress and inserts no page, so a batch run or a test without
// one changes nothing it cannot vouch for.

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CPageInfo;

class CBatchPageHost : public CHookInterface {
public:
    // The colour of the main frame's layer entry; FALSE when it has none.
    virtual BOOL GetLayerColor(int layer, COLORREF& color);
    // A coil code including "*es"; a contact code without "*es".
    virtual BOOL IsCoilCode(const wchar_t* code);
    virtual BOOL IsContactCode(const wchar_t* code);
    // The status bar's progress.
    virtual void BeginProgress(const CString& text, int steps);
    virtual void StepProgress();
    virtual void EndProgress();
    // The running command starts its prompt again.
    virtual void RestartCommand();

    // ---- the frame's page services ----
    // An empty page n inserted into the drawing; FALSE when refused.
    virtual BOOL InsertPage(const CString& path, int page);
    // A page item n for the drawing in the project tree.
    virtual void AddPageToProjectTree(const CString& path, int page);
    // The record spread to the tree, the page combo and the cached records.
    virtual void UpdatePageInfo(const CString& path, int page, const CPageInfo& info);
    virtual void SelectProjectTreeItem(const CString& path, int page);
    // The drawing opened at the page in a new window.
    virtual BOOL OpenDrawingAtPage(const CString& path, int page);
};

// The host in force (never null). The caller keeps ownership; nullptr
// restores the default.
CBatchPageHost& BatchPageHost();
void SetBatchPageHost(CBatchPageHost* host);
