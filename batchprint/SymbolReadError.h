#pragma once
// CSymbolReadError: one failed symbol read of a batch run, one line of the
// symbol-read log LPTLOG.TXT.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CStringList;

class CSymbolReadError : public CObject {
public:
    CSymbolReadError() = default;
    // The run's list and the log keep copies.
    CSymbolReadError(const CSymbolReadError& other) : CObject() { *this = other; }
    CSymbolReadError& operator=(const CSymbolReadError& other);

    CString m_strDrawingFile;  // name and extension of the printed drawing
    CString m_strSymbolFile;   // name and extension of the library
    int m_nSymbolNumber = 0;
    CString m_strErrorText;
    int m_nPage = 0;
    CString m_strTime;         // "%Y/%m/%d %H:%M:%S"
    int m_nErrorCode = 0;
    int m_nErrorValue1 = 0;
    int m_nErrorValue2 = 0;

    // The log line without its line end: time, drawing file, page, symbol
    // file, symbol number, error text, error code and the two values, each
    // text quoted when it holds a comma, quote or line break.
    CString ToLogLine() const;
    // A line of exactly nine comma-separated fields; false for any other.
    bool FromLogLine(const CString& line);
};
