#pragma once
// The tab-separated logs of the drawing comparisons: text in code page 932
// with CR LF line ends, written beside the target and renamed over it when
// the log is closed. A field never holds a tab or a line break (they would
// split the row), and a name part taken from a drawing cannot lead out of
// the log folder.

#include "platform/core/String.h"

#include <string>
#include <vector>

// Tabs and line breaks inside a field become blanks.
CString KvLogField(const CString& text);
// Fields joined by tabs, each cleaned by KvLogField.
CString KvLogLine(const std::vector<CString>& fields);
// A part of a log file name: path separators, characters a file name
// cannot hold and control characters become "_"; a part made only of dots
// (".", "..") is replaced as a whole.
CString KvLogNamePart(const CString& text);
// The file name of a path without its folder and extension.
CString KvPathTitle(const CString& path);

class CCompareLogFile {
public:
    CCompareLogFile() = default;
    ~CCompareLogFile();
    CCompareLogFile(const CCompareLogFile&) = delete;
    CCompareLogFile& operator=(const CCompareLogFile&) = delete;

    // Makes the file beside path that the lines go to; FALSE when it cannot
    // be made (the folder is missing or not writable).
    BOOL Create(const CString& path);
    BOOL IsOpen() const { return m_bOpen; }
    void Line(const CString& text);
    // The lines replace the file at the path; FALSE when that failed.
    BOOL Commit();
    // Nothing is kept: the file beside goes, and with removeTarget the file
    // at the path too.
    void Discard(BOOL removeTarget);

private:
    CString m_strPath;
    std::string m_Bytes;
    BOOL m_bOpen = FALSE;
};
