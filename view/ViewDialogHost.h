#pragma once
// What the view's object, template, pattern, metafile and page-settings
// commands ask of the dialogs and folders that belong to other parts of the
// program (the application's folders and permissions, the pattern and
// metafile dialogs, the format and reference dialogs, the main frame's page
// property sheet). The program installs its answers at start-up; the
// defaults answer as a program without those dialogs would: nothing is
// confirmed, so every command ends as after Cancel.

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CDataContainer;
class CDoublePoint;
class CLentraxDoc;
class CRectItem;
class CRefArea;
struct reference;
class CWnd;

// Register As Pattern File: where and what the user chose.
struct KvPatternSaveChoice {
    CString folder;       // the dialog's folder (becomes the pattern folder)
    CString fileName;     // without extension
    CString description;  // at most 64 characters
    CString drafter;      // at most 24 characters
};

// Paste Pattern File: the chosen file.
struct KvPatternLoadChoice {
    CString folder;
    CString fileName;     // without extension
};

// Create Meta File: the path and the two switches of the dialog.
struct KvMetafileChoice {
    CString path;
    BOOL allBlack = FALSE;
    BOOL withFormat = TRUE;
};

// The format property sheet's two fields.
struct KvFormatProperties {
    CString name;
    WORD paperCode = 0;
};

class CViewDialogHost : public CHookInterface {
public:
    // ---- the application ----
    virtual CString GetTemplateFolder() { return CString(); }
    virtual CString GetPatternFolder() { return CString(); }
    virtual void SetPatternFolder(const CString&) {}
    // While set, commands that write files are disabled.
    virtual BOOL IsSaveSuppressed() { return FALSE; }
    // The administrator permission read at start (default 1).
    virtual BOOL HasAdminPermission() { return TRUE; }
    // Opens (or activates, when one of that name is open) the embedded-
    // format document of a drawing's page; FALSE when nothing was opened.
    virtual BOOL OpenEmbeddedFormat(const CString& /*title*/, const CString& /*drawingPath*/, int /*page*/,
                                    CDataContainer* /*format*/)
    {
        return FALSE;
    }
    // Opens a drawing or format file at a page.
    virtual BOOL OpenDrawingAtPage(const CString& /*path*/, int /*page*/) { return FALSE; }
    // The drawing's own jump to a place of its page: a view of the page
    // comes forward, shows the place and marks it. FALSE: no such jump here,
    // the view scrolls to the place itself.
    virtual BOOL GoToPageLocation(CLentraxDoc&, int /*page*/, const CDoublePoint& /*point*/, int /*symbolNo*/)
    {
        return FALSE;
    }
    // The main frame's page property sheet for a drawing page; TRUE when
    // the user changed something.
    virtual BOOL EditPageProperties(CLentraxDoc&, int /*page*/, CDataContainer&) { return FALSE; }

    // ---- dialogs; TRUE after OK ----
    // Insert New Object: 0 cancelled, 1 the object was made in the item,
    // -1 it could not be made. selectionType 0 is "create new".
    // The default shows the class library's insert-object dialog (create
    // from file, no links), which says embedding is not available here.
    virtual int InsertObject(CWnd* view, CRectItem& item, int& selectionType);
    virtual BOOL AskPatternSave(CLentraxDoc&, CDataContainer&, BOOL /*notDrawing*/, KvPatternSaveChoice&)
    {
        return FALSE;
    }
    virtual BOOL AskPatternLoad(CLentraxDoc&, CDataContainer&, BOOL /*notDrawing*/, KvPatternLoadChoice&)
    {
        return FALSE;
    }
    virtual BOOL AskMetafile(BOOL /*selected*/, KvMetafileChoice&) { return FALSE; }
    virtual BOOL EditFormatProperties(UINT /*captionId*/, KvFormatProperties&) { return FALSE; }
    virtual BOOL EditReferenceArea(CRefArea&) { return FALSE; }
    // "Reference Table Setting" over a format's reference block.
    virtual BOOL EditReferenceTable(reference&) { return FALSE; }
};

// The host in force (never null). The caller keeps ownership; nullptr
// restores the default.
CViewDialogHost& ViewDialogHost();
void SetViewDialogHost(CViewDialogHost* host);

// "%s %s": the path and the string-table text, in a message box.
void KvReportFileFailure(const CString& path, UINT textId);
