#pragma once
// Signature and design-change keywords of a title block: a format text
// whose whole text is "*SNA" .. "*SDE" or a column prefix with a row number
// ("*CN3") shows a text or draws a sign symbol from the drawing's
// design-change side file. The renderer makes one expander per text it
// draws; the records of the side file read last are kept process-wide.

#include "outside/seal/SgnFile.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "symbols/SignLibraries.h"

#include <vector>

class CText;

// What the expander asks of the page being drawn (the view, its document
// and the renderer).
class CSignKeywordPage {
public:
    virtual ~CSignKeywordPage();
    virtual CString DrawingPath() = 0;
    virtual int PageNumber() = 0;
    // The sign-symbol library the drawing header names.
    virtual CString SignLibraryName() = 0;
    // The rows of the format's design-change table (R).
    virtual int DesignChangeRows() = 0;
    // The page's highest change number (M), kept by the document.
    virtual int HighestChangeNumber() = 0;
    virtual void SetHighestChangeNumber(int number) = 0;
    // Symbols of the page whose "*CB" value is the change number.
    virtual int CountChangeMarks(int changeNumber) = 0;
    // Draws sign symbol number of the library at the keyword's text with
    // the date in its "*SD" text.
    virtual void DrawSignSymbol(const CString& libraryPath, int number, const CString& date) = 0;
};

// The records of the side file read last and what triggered the read,
// with the loaded sign-symbol libraries.
struct SignKeywordState {
    std::vector<CSgnRecord> records;
    CString recordsPath;  // the side file the records came from
    CString lastPath;
    CString lastKeyword;
    CSignLibraries libraries;
};
SignKeywordState& TheSignKeywordState();

bool IsSignKeyword(const CString& text);

class CSignKeyword {
public:
    // folder: the sign-symbol folder (a trailing backslash is added).
    CSignKeyword(CSignKeywordPage& page, const CString& folder, SignKeywordState& state = TheSignKeywordState());

    // 1 when the text was a keyword handled here (output holds what to
    // show, or a sign symbol was drawn), 0 when the renderer draws the text.
    int Expand(const CString& text, CString& output);

    // Replaces the record list with the side file's; how many were read.
    int LoadSignRecords(const CString& sidePath);
    void LoadSignLibrary();
    bool GetPageSignature(int slot, CString& name, CString& date);
    bool IsRowChange(int row, int changeNumber);
    void DrawSignature(const CString& signName, const CString& date, BYTE kind);

private:
    CSignKeywordPage& m_Page;
    CString m_strFolder;
    SignKeywordState& m_State;
};

// After pages were inserted (delta > 0) or removed (delta < 0) at
// fromPage: the side file's records and the records in memory follow. 0.
int ShiftSignPageNumbers(const CString& drawingPath, int fromPage, int delta,
                         SignKeywordState& state = TheSignKeywordState());
// After a page moved.
int ReplaceSignPageNumber(const CString& drawingPath, int oldPage, int newPage,
                          SignKeywordState& state = TheSignKeywordState());
