#pragma once
// File > Save As and File > Save As Clip File of a drawing document: the
// drawing written under another name (the document moves to it), or as a
// clip file, a copy to whose end every format and symbol its pages use is
// appended, so that it can be opened without the libraries.

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoubleRect.h"

#include <functional>

class CDataContainer;
class CLentraxDoc;
class CObList;
class CPageInfo;

inline constexpr UINT ID_FILE_SAVE_AS_CLIP = 33161;
inline constexpr UINT IDS_SAVE_AS_DRAWING_FILTER = 25324;
inline constexpr UINT IDS_SAVE_AS_FORMAT_FILTER = 25326;
inline constexpr UINT IDS_CLIP_CREATED = 24399;
inline constexpr UINT IDS_CLIP_NOT_CREATED = 24400;
inline constexpr UINT IDS_DRAWING_ALREADY_OPEN = 24561;

// What Save As asks of the layers above.
class CSaveAsHost : public CHookInterface {
public:
    // The clip-name dialog (template 336) with the proposed path; FALSE on
    // Cancel.
    virtual BOOL AskClipPath(CString& path, const CString& folder);
    // The project bar lists the path (default: the frame's project bar).
    virtual BOOL IsInProjectBar(const CString& path);
    // The project bar's entry and the views follow a drawing's new path.
    virtual void RenameProjectDrawing(const CString& oldPath, const CString& newPath);
};

CSaveAsHost& SaveAsHost();

class CClipFileSave {
public:
    // Enabled for a drawing while no page is being closed, unless the
    // drawing carries its own formats (version codes 9 and 10).
    static BOOL CanSaveAsClipFile(const CLentraxDoc& doc, BOOL closingPages);
    // "folder\base.CLP" with the first base (the drawing's, then with 1, 2
    // ...) of which no CLP file exists in the drawing's folder.
    static CString ProposeClipPath(const CLentraxDoc& doc);
    // 33161: the dialog, then the file; the result told to the user.
    static void OnSaveAsClipFile(CLentraxDoc& doc);
    // Writes the clip file from the document's drawing. The copy is made
    // beside the target and renamed over it only when complete, so an
    // existing file stays until then; the document keeps its open file.
    static BOOL WriteClipFile(CLentraxDoc& doc, const CString& clipPath);

    // File > Save As (57604): enabled for a drawing or a format while no
    // page is being closed.
    static BOOL CanSaveAs(const CLentraxDoc& doc, BOOL closingPages);
    // 57604: the save dialog in the document's folder, then the save.
    static void OnSaveAs(CLentraxDoc& doc);
    // Save As of a format: its page written whole under the new path, which
    // the document and its page take. FALSE when the page is not loaded or
    // cannot be written; the document then keeps its old path.
    static BOOL SaveFormatAs(CLentraxDoc& doc, const CString& path);

    // Save As of a drawing to the chosen path: refused (24561) when the
    // project bar lists it; else the drawing is copied there, the document
    // moves to it and its modified pages are saved into it. To its own path
    // it saves like Save. FALSE when refused or a step failed; the document
    // then stays on its own file.
    static BOOL SaveDrawingAs(CLentraxDoc& doc, const CString& path);

    // The print copy of the document: a "#V70" (or "#V71") drawing of its
    // pages in which page n holds only duplicates of the selection, with
    // the pen move before each selected line, under the view's page record
    // without format or grid labels. TRUE and nothing written for an empty
    // selection; extent receives what measure gives for the duplicates.
    static BOOL WritePrintCopy(CLentraxDoc& doc, const CString& path, int page, const CObList* selection,
                               CDataContainer* viewPage, const CPageInfo& viewRecord,
                               const std::function<CDoubleRect(CObList*)>& measure, CDoubleRect& extent);
};
