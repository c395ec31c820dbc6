#pragma once
// The symbol bar's layout of a library: headings (named jump targets) and
// named lists of symbol-number ranges, kept in a DPL file beside the
// library. Plain records owned by the lists they are put in.

#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CSymDispHead : public CObject {
public:
    CSymDispHead(WORD number, const CString& name) : m_nNumber(number), m_strName(name) {}
    WORD m_nNumber;
    CString m_strName;
};

class CSymDispArea : public CObject {
public:
    CSymDispArea() = default;
    CSymDispArea(WORD start, WORD end) : m_nStart(start), m_nEnd(end) {}
    WORD GetStart() const { return m_nStart; }
    WORD GetEnd() const { return m_nEnd; }
    void SetStart(WORD start) { m_nStart = start; }
    void SetEnd(WORD end) { m_nEnd = end; }

private:
    WORD m_nStart = 0;
    WORD m_nEnd = 0;
};

class CSymDispAreaManager : public CObject {
public:
    explicit CSymDispAreaManager(const CString& name) : m_strName(name) {}
    ~CSymDispAreaManager() override;
    CSymDispAreaManager(const CSymDispAreaManager&) = delete;
    CSymDispAreaManager& operator=(const CSymDispAreaManager&) = delete;

    // Appends a range (end kept as 16 bits); its position in the list.
    POSITION AddRange(int start, int end);

    CString m_strName;
    CObList m_AreaList;  // CSymDispArea*, owned
};

// The layout file beside a library file: "<folder>\<base>.DPL".
CString SymbolLayoutFilePath(const CString& libraryPath);

// Appends the headings and range lists of the library's DPL file; 1 when
// the file was opened, else 0 with the lists unchanged.
int ReadSymbolLayoutFile(const CString& libraryName, CObList& heads, CObList& areas);
// The same from a layout file's own path.
int ReadSymbolLayoutFileAt(const CString& path, CObList& heads, CObList& areas);
