#pragma once
// Splitting lines of side files and import files at commas (with quoted
// fields), tabs, blanks or any separator, and small tests of such files.
// Splitters append to the list given and answer its count afterwards.

#include "platform/core/String.h"
#include "platform/core/StringArray.h"
#include "platform/core/StringList.h"
#include "platform/core/Types.h"

// Every double quote doubled; no surrounding quotes are added.
CString DoubleQuoteMarks(const CString& text);
// Comma-separated fields; quotes group, a doubled quote inside is one quote.
int SplitCsvLine(const CString& line, CStringList& list);
// The texts between pairs of quotes ("" inside stands for one quote); 0 when
// a quote is not closed.
int SplitQuotedFields(const CString& line, CStringList& list);
int SplitTextByChar(const CString& text, wchar_t separator, CStringList& list);
int SplitTextByString(const CString& text, const CString& separator, CStringList& list);
int SplitTabFieldsToList(const CString& text, CStringList& list);
int SplitTabFieldsToArray(const CString& text, CStringArray& array);
// Split at the blank and the ideographic blank; runs give empty fields.
int SplitAtBlanks(const CString& text, CStringList& list);
// 1 with left and right of the first comma; 0 and both unchanged without one.
int SplitAtFirstComma(const CString& text, CString& left, CString& right);
// Calls line with each line of text, split at '\n' (a '\r' before it stays);
// no empty line follows a final '\n'.
template <typename F>
void ForEachTextLine(const CString& text, F&& line)
{
    int start = 0;
    while (start < text.GetLength()) {
        int end = text.Find(L'\n', start);
        if (end < 0)
            end = text.GetLength();
        line(text.Mid(start, end - start));
        start = end + 1;
    }
}
int CountTextFileLines(const CString& path);
// 1 when no line has more than two fields (tab- or comma-separated).
int IsTwoColumnTextFile(const CString& path);

// Reads every line of a side file: UTF-16 after its mark, else CP932; the
// trailing CR of each line removed. False when the file cannot be opened.
bool ReadTextFileLines(const CString& path, CStringList& lines);
