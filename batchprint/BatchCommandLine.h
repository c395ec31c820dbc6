#pragma once
// The batch printer's command line: the tokens the main program's print
// command writes, cut the way the printer has always cut them, and the run
// settings they fill.

#include "platform/core/String.h"
#include "uitools/DoublePoint.h"

#include <vector>

// One token of line into token (at most kMaxTokenLength characters); the
// rest of the line after it, or -1 when the token was the last one. A quote
// before the first blank with a second quote after it makes a quoted token:
// it runs to the first blank after the second quote and loses every quote.
// Otherwise the token runs to the first blank, quotes included.
int GetNextCommandToken(const CString& line, int start, CString& token);
// Every token of the line; an empty line gives one empty token, a blank at
// the end one more, empty, token.
std::vector<CString> SplitBatchCommandLine(const CString& line);

// The settings a run takes from its tokens (the defaults stand for a token
// not given).
struct KvBatchRunTokens {
    static constexpr int kMaxTokenLength = 257;
    static constexpr int kTokenCount = 22;
    // Fewer tokens than this end the program.
    static constexpr int kMinimumTokens = 5;

    CString symbolFolder;            // 0
    CString formatFolder;            // 1
    CString drawingPath;             // 2
    CString pageText;                // 3
    double printScale = 1.0;         // 4
    CPoint horizontalOffset{0, 0};   // 5, 6
    CPoint verticalOffset{0, 0};     // 7, 8
    int monochrome = 0;              // 9
    int emphasisWidth = 0;           // 10
    int singlePage = 0;              // 11
    int deleteAtClose = 0;           // 12
    CDoublePoint areaOffset{0.0, 0.0};  // 13, 14
    int coilCommentMode = 0;         // 15
    int optionAreas = 0;             // 16
    int pageTypeMask = -1;           // 17
    int coverSheets = 0;             // 18
    int cpuPrefix = 1;               // 19
    int truePaperSize = 0;           // 20
    int totalPageCount = 0;          // 21
    // How many tokens the line held.
    int tokenCount = 0;

    // Fills the settings from the tokens of the line; tokens after 21 are
    // ignored.
    void Apply(const std::vector<CString>& tokens);
};
