#pragma once
// CSymMatch: which symbol numbers compare as the same symbol. Without a
// table every symbol matches only itself. The table file "SymMatch.txt" of
// the PLC folder names groups of symbols that are one symbol for the
// comparison (the same contact drawn in two styles, a symbol replaced by
// its newer number):
//
//   ; comment (also '#'), to the end of the line
//   101, 201        symbols 101 and 201 are one symbol
//   101, 301, 302   several numbers on a line: all one symbol
//
// Numbers are 1 to 9999, separated by commas; groups that share a number
// join. The file is ASCII (8-bit or UTF-8 with or without its byte-order
// mark) or UTF-16LE with its byte-order mark.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <string>
#include <vector>

class CSymMatch {
public:
    enum ReadResult {
        READ_FAILED = 0,   // there, but unreadable or damaged: nothing is taken from it
        READ_OK = 1,
        READ_ABSENT = 2,   // no file: every symbol matches only itself
    };
    static constexpr int kMaxSymbol = 9999;
    static constexpr ULONGLONG kMaxFileSize = 1024 * 1024;
    static constexpr const wchar_t* kFileName = L"SymMatch.txt";

    CSymMatch();

    // Back to the table without entries.
    void Reset();
    // Reads the table; on failure the table is the one without entries and
    // m_nBadLine names the first damaged line (0 when the file could not be
    // read at all).
    ReadResult Read(const wchar_t* path);
    // Takes the table from the text of a file; FALSE (table unchanged) on
    // the first damaged line, whose number goes to badLine.
    BOOL Parse(const std::u32string& text, int& badLine);
    // The number every symbol of the symbol's group compares as: the
    // group's smallest number. Numbers outside 1 to 9999 stand for
    // themselves.
    WORD MatchOf(WORD symbolNo) const;

    int m_nBadLine = 0;

private:
    std::vector<WORD> m_Match;  // index: symbol number
};
