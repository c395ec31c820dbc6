/*
 * Turns a failed symbol read into one comma-separated log line and back. ToLogLine and FromLogLine
 * share one fixed order of nine fields, so a change to either needs the same change in the other.
 * Texts survive the round trip except for their line breaks, which come back as blanks.
 */
#include "batchprint/SymbolReadError.h"

#include "common/DelimitedText.h"
#include "platform/core/StringList.h"

#include <cwchar>

namespace {

// Texts go through the CSV reader on the way back, so a comma inside one
// must not split it; the log is read line by line, so a line break becomes
// a blank.
CString CsvField(const CString& source)
{
    CString text = source;
    // Each character is replaced by itself, so a CR LF pair leaves two blanks.
    text.Replace(L'\r', L' ');
    text.Replace(L'\n', L' ');
    // A plain text goes out bare; A,B becomes "A,B" and stays one field.
    if (text.FindOneOf(L",\"") < 0)
        return text;
    CString quoted = L"\"";
    quoted += DoubleQuoteMarks(text);
    quoted += L"\"";
    return quoted;
}

// Never fails: 12x gives 12, and a text without leading digits gives 0.
int LogFieldInt(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }

} // namespace

// The copy constructor relies on this too, so a field left out here is lost in every copy.
CSymbolReadError& CSymbolReadError::operator=(const CSymbolReadError& other)
{
    if (this != &other) {
        m_strDrawingFile = other.m_strDrawingFile;
        m_strSymbolFile = other.m_strSymbolFile;
        m_nSymbolNumber = other.m_nSymbolNumber;
        m_strErrorText = other.m_strErrorText;
        m_nPage = other.m_nPage;
        m_strTime = other.m_strTime;
        m_nErrorCode = other.m_nErrorCode;
        m_nErrorValue1 = other.m_nErrorValue1;
        m_nErrorValue2 = other.m_nErrorValue2;
    }
    return *this;
}

CString CSymbolReadError::ToLogLine() const
{
    CString line;
    line.Format(L"%s,%s,%d,%s,%d,%s,%d,%d,%d", CsvField(m_strTime).GetString(),
                CsvField(m_strDrawingFile).GetString(), m_nPage, CsvField(m_strSymbolFile).GetString(),
                m_nSymbolNumber, CsvField(m_strErrorText).GetString(), m_nErrorCode, m_nErrorValue1,
                m_nErrorValue2);
    return line;
}

bool CSymbolReadError::FromLogLine(const CString& line)
{
    CStringList fields;
    // Checked before the first assignment, so a rejected line leaves the object as it was.
    if (SplitCsvLine(line, fields) != 9)
        return false;
    POSITION pos = fields.GetHeadPosition();
    m_strTime = fields.GetNext(pos);
    m_strDrawingFile = fields.GetNext(pos);
    m_nPage = LogFieldInt(fields.GetNext(pos));
    m_strSymbolFile = fields.GetNext(pos);
    m_nSymbolNumber = LogFieldInt(fields.GetNext(pos));
    m_strErrorText = fields.GetNext(pos);
    m_nErrorCode = LogFieldInt(fields.GetNext(pos));
    m_nErrorValue1 = LogFieldInt(fields.GetNext(pos));
    m_nErrorValue2 = LogFieldInt(fields.GetNext(pos));
    return true;
}
