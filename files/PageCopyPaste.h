#pragma once
// Pages copied in the project tree and pasted in front of or behind a page
// of the same or another drawing. The frame keeps only the copied drawing's
// path and page numbers; a paste inserts empty pages and fills each with a
// copy of the source page, converted as the destination's file needs.

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

class CPageInfo;

inline constexpr UINT ID_FRAME_COPY_PAGES = 33134;
inline constexpr UINT ID_FRAME_PASTE_PAGES_ABOVE = 33135;
inline constexpr UINT ID_FRAME_PASTE_PAGES_BELOW = 33316;
// Not every copied page fitted under the page limit.
inline constexpr UINT IDS_FRAME_PASTE_CLAMPED = 25398;
// Pasting into a drawing of the oldest family drops the original drawings.
inline constexpr UINT IDS_FRAME_COPY_TO_OLD = 27940;
// A copied page could not be made; its page stays empty.
inline constexpr UINT IDS_FRAME_PAGE_NOT_COPIED = 27941;

// What the paste asks of the layers above (dialogs). The program may
// install its own; the default asks with a message box and the basic
// drawing-number dialog (template 570).
class CPageCopyHost : public CHookInterface {
public:
    // The down-conversion warning; TRUE to go on.
    virtual BOOL ConfirmDownConversion();
    // The basic drawing number for pages that have none; FALSE on Cancel.
    virtual BOOL AskBasicDrawingNumber(CString& number);
    // Folder and extension of the symbol libraries whose definitions go into
    // pages of a drawing that carries its own.
    virtual CString GetSymbolFolder();
    virtual CString GetSymbolFileExtension();
};

CPageCopyHost& PageCopyHost();
void SetPageCopyHost(CPageCopyHost* host);

class CPageCopyPaste {
public:
    // 33134: the selected page items of the first selected item's drawing.
    static void OnCopyPages();
    static void OnPastePagesAbove() { PastePagesAbove(); }
    static void OnPastePagesBelow() { PastePagesBelow(); }
    // The paste commands are enabled while pages are copied.
    static BOOL CanPaste() { return GetCopiedCount() != 0; }

    // 0 when the tree has no current page item, or the paste was refused,
    // cancelled or a copy failed (with a message); else 1.
    static int PastePagesAbove();
    static int PastePagesBelow();

    // Page s of S written as page d of D. 1 when written, else 0.
    static int CopyDrawingPage(const CString& destination, int destPage, const CString& source, int sourcePage,
                               const wchar_t* basicNumber, BOOL down, CPageInfo* record);
    // 1 when each listed page has a basic drawing number (a page whose
    // record cannot be read counts as having one); 0 at the first without,
    // or when the drawing cannot be opened.
    static int HaveBasicDrawingNumbers(const CString& path, const WORD* pages, int count);

    // The version code of a drawing's head tag, open or closed; 0 when the
    // file cannot be read.
    static int DrawingVersion(const CString& path);

    // ---- the copied pages (the frame's record) ----
    static const std::vector<WORD>& GetCopiedPages();
    static int GetCopiedCount() { return static_cast<int>(GetCopiedPages().size()); }
    static void SetCopiedPages(const CString& path, const std::vector<WORD>& pages);
    static void ClearCopiedPages();

private:
    static int PastePages(bool below);
};
