#pragma once
// Pieces the frame's page and drawing-file services share: the open
// document of a path, the drawing reopened for writing for one change, the
// authentication question and the project bar.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "platform/core/files/File.h"

class CDLL_Rawfile;
class CLentraxDoc;
class CProjectBar;
struct ZbnHeaderED;

// The authentication question, the page limit and the messages the
// services show.
inline constexpr UINT IDS_FRAME_AUTHENTICATED = 24547;
inline constexpr UINT IDS_FRAME_PAGE_LIMIT = 25327;
inline constexpr UINT IDS_FRAME_DELETE_PAGES = 24360;
inline constexpr UINT IDS_FRAME_NOT_COMPLETED = 24477;
inline constexpr UINT IDS_FRAME_CONVERT_OLD = 24310;
inline constexpr UINT IDS_FRAME_OVERWRITE = 24283;
inline constexpr UINT IDS_FRAME_CLIP_OPEN = 25500;
inline constexpr UINT IDS_FRAME_PROJECT_OPEN = 24009;
inline constexpr UINT IDS_FRAME_HEADER_READ_FAILED = 27870;
inline constexpr UINT IDS_FRAME_OPTIMIZING_DRAWING = 24540;
inline constexpr UINT IDS_FRAME_PAGE_NOT_WRITTEN = 27872;
inline constexpr UINT IDS_FRAME_PAGE_NOT_INSERTED = 27873;
inline constexpr UINT IDS_FRAME_MARKINGS_KEPT = 27874;

// The open document of the path (case ignored), null when none.
CLentraxDoc* FindOpenDrawingDoc(const CString& path);
// The project bar, null when the frame has none.
CProjectBar* FrameProjectBar();
// The text of a string-table entry.
CString FrameText(UINT id);
// Tells that the page could not be written.
void ReportPageNotWritten(int page);

// The document's drawing opened for writing for the length of one change,
// and shared read-only again afterwards, as the document keeps it.
class CDrawingWriteScope {
public:
    explicit CDrawingWriteScope(CLentraxDoc& doc);
    ~CDrawingWriteScope();
    CDrawingWriteScope(const CDrawingWriteScope&) = delete;
    CDrawingWriteScope& operator=(const CDrawingWriteScope&) = delete;
    bool IsOpen() const { return m_open; }

private:
    CLentraxDoc& m_doc;
    CString m_path;
    bool m_open = false;
};

// Opens a closed drawing read-write, others denied writing; a failure shows
// the file error's text.
BOOL OpenDrawingForChange(CFile& file, const CString& path);
// Opens a file to read, keeping no one out; a failure shows the file
// error's text.
BOOL OpenFileToRead(CFile& file, const CString& path);

// The question of a batch change over the pages of an authenticated drawing.
inline constexpr UINT IDS_BATCH_CHANGE_AUTHENTICATED = 24576;

// Asks 24547 (or the question given) for an authenticated header; on Yes
// clears the flag. TRUE when the change may go on (not authenticated, or Yes).
BOOL ConfirmAuthenticatedChange(ZbnHeaderED& header, bool& cleared, UINT question = IDS_FRAME_AUTHENTICATED);
// For an open document: asks, clears the document's flag and writes its
// header (the file must be open for writing), then the drawing's tree
// image follows. FALSE on No or when the header cannot be written.
BOOL ClearDocumentAuthentication(CLentraxDoc& doc);
// For a closed file whose header the reader holds: the same on its file.
BOOL ClearFileAuthentication(CFile& file, CDLL_Rawfile& reader, const CString& path,
                             UINT question = IDS_FRAME_AUTHENTICATED);
