#pragma once
// CTerminal: external and relay terminal list pages made from a drawing's
// numbered wires. SelectMode asks which list and where its pages go, then
// builds the pages; the caller writes them (m_PageList, m_nMode) and frees
// them with the object. README.md gives what each list holds.

#include "outside/sheetkit/TerminalPage.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CFile;
class CPageInfo;

class CTerminal {
public:
    // Failure codes (m_nError).
    enum { kErrLoad = 1, kErrNoWireNumber = 2, kErrNoExternal = 3, kErrNoRelay = 4 };
    enum { kExternal = 0, kRelay = 1 };

    CTerminal() = default;
    ~CTerminal();
    CTerminal(const CTerminal&) = delete;
    CTerminal& operator=(const CTerminal&) = delete;

    // Shows the choice (list kind and page placement), then builds the
    // list's pages from every page of the open drawing, on the paper of
    // info (the present page's record). TRUE with m_nResult 0 when pages
    // were made, TRUE with m_nResult 1 when the user cancelled; FALSE with
    // m_nError set on failure. extension is the drawing's, taken for the
    // callers' form (the library finds the layout itself).
    BOOL SelectMode(CFile& file, const wchar_t* symbolFolder, const wchar_t* extension, CPageInfo& info);

    // The build without the choice: kind kExternal or kRelay.
    BOOL MakePages(CFile& file, const wchar_t* symbolFolder, const CPageInfo& info, int kind);

    // Deletes the pages (and any entities still in them).
    void FreePages();
    CTerminalPage* GetPage(POSITION& pos) const { return static_cast<CTerminalPage*>(m_PageList.GetNext(pos)); }

    int m_nError = 0;    // 1 to 4 after a failure
    int m_nResult = 0;   // 0 pages made, 1 cancelled
    int m_nMode = 0;     // 0 replace the present page, 1 insert after it, 2 add at the end
    int m_nKind = kExternal;
    CObList m_PageList;  // CTerminalPage*, owned
};
