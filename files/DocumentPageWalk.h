#pragma once
// What the drawing-wide scans and batch edits share: one page of a walk
// (the loaded one, or read for the step and unloaded after it), the 24547
// question before the first change of an authenticated drawing, and the
// text helpers of the search and replace.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CDataContainer;
class CLentraxDoc;

class CWalkedPage {
public:
    CWalkedPage(CLentraxDoc& doc, int page);
    // A page read for the step goes again, unsaved changes with it.
    ~CWalkedPage();
    CWalkedPage(const CWalkedPage&) = delete;
    CWalkedPage& operator=(const CWalkedPage&) = delete;
    // Null when the page can be neither found nor read.
    CDataContainer* Get() const { return m_page; }
    bool WasReadHere() const { return m_readHere; }
    // Writes the page now; FALSE (with a message) when it cannot be.
    BOOL Save();

private:
    CLentraxDoc& m_doc;
    int m_number;
    CDataContainer* m_page = nullptr;
    bool m_readHere = false;
};

// TRUE when the drawing may change: not authenticated, or 24547 answered
// Yes (the flag is then cleared in the file). Asked once per walk: the
// caller passes the same flag to every call.
BOOL ConfirmDrawingChange(CLentraxDoc& doc, bool& asked, bool& allowed);

// Every view of the page paints the whole sheet again.
void RepaintPageViews(CLentraxDoc& doc, int page);

// The text without its line breaks (CR and LF).
CString TextWithoutLineBreaks(const CString& text);
// Line breaks shown as "^".
CString LineBreaksForDisplay(const CString& text);
