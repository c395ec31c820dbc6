#pragma once
// What the page dialogs of the document core ask of the layers above it:
// a preview window of one page of a drawing file (the drawing view builds
// it), and the title the main frame's format collection gives a format
// file. The program installs its own; without one (tests, tools) the
// dialogs show no preview and list no format titles.

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <memory>

class CListCtrl;
class CWnd;

// A preview window placed over a frame control of a dialog.
class IPagePreview {
public:
    virtual ~IPagePreview() = default;
    // Shows page (1-based) of the drawing file.
    virtual void SetDrawing(const CString& path, int page) = 0;
};

// Shows the page of the list's one selected row (the row's item data is
// the page number) of the drawing file; nothing without a preview or
// unless exactly one row is selected.
void KvPreviewSelectedPage(IPagePreview* preview, CListCtrl& list, const CString& path);

class CPageDialogLink : public CHookInterface {
public:
    // A preview over control frameId of dialog; null when none can be made.
    virtual std::unique_ptr<IPagePreview> CreatePagePreview(CWnd* dialog, UINT frameId);
    // The format's title for a format file name (case ignored); empty when
    // the collection does not know the file.
    virtual CString GetFormatTitle(const CString& formatFile);
};

// The link in force (never null). The caller keeps ownership; nullptr puts
// the default back.
CPageDialogLink& PageDialogLink();
void SetPageDialogLink(CPageDialogLink* link);
