/*
 * Cuts a print command line into tokens and stores them, by position, as the settings of a run.
 * SplitBatchCommandLine calls GetNextCommandToken again and again, handing each returned position
 * back as the next start until it gets -1. Apply then converts token i into setting i. Nothing is
 * rejected on the way: a short list leaves the later settings as they were, and text that is no
 * number becomes 0.
 */
#include "batchprint/BatchCommandLine.h"

#include <cstdlib>
#include <cwchar>

int GetNextCommandToken(const CString& line, int start, CString& token)
{
    const int length = line.GetLength();
    // A negative start is the end mark of an earlier call, so it counts as the end of the line and
    // gives an empty token and -1 again.
    int i = start < 0 ? length : start;
    while (i < length && line[i] == L' ')
        ++i;
    const int blank = line.Find(L' ', i);
    const int quote = line.Find(L'"', i);
    const int second = quote >= 0 ? line.Find(L'"', quote + 1) : -1;
    int end = 0;
    int rest = -1;
    CString text;
    // For "a b"c d the quote is at 0, the first blank at 2 and the second quote at 4. The token
    // ends at the blank at 6, reads a bc without its quotes, and the rest starts at 7.
    if (quote >= 0 && (blank < 0 || quote < blank) && second >= 0) {
        const int after = line.Find(L' ', second + 1);
        end = after < 0 ? length : after;
        rest = after < 0 ? -1 : after + 1;
        text = line.Mid(i, end - i);
        text.Remove(L'"');
    } else {
        end = blank < 0 ? length : blank;
        rest = blank < 0 ? -1 : blank + 1;
        text = line.Mid(i, end - i);
    }
    if (text.GetLength() > KvBatchRunTokens::kMaxTokenLength)
        text = text.Left(KvBatchRunTokens::kMaxTokenLength);
    token = text;
    return rest;
}

std::vector<CString> SplitBatchCommandLine(const CString& line)
{
    std::vector<CString> tokens;
    int pos = 0;
    // The body runs before the test, so an empty line still yields a token. After a trailing blank
    // the position equals the length, which is not negative, so one more pass adds an empty token.
    do {
        CString token;
        pos = GetNextCommandToken(line, pos, token);
        tokens.push_back(token);
    } while (pos >= 0);
    return tokens;
}

namespace {

// An empty token gives 0, not the default: an empty token 19 sets cpuPrefix to 0 although it
// starts as 1.
int ToInt(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }
double ToReal(const CString& text) { return std::wcstod(text.GetString(), nullptr); }

} // namespace

void KvBatchRunTokens::Apply(const std::vector<CString>& tokens)
{
    // The full count is kept even above kTokenCount; only the loop is limited to the known
    // positions.
    tokenCount = static_cast<int>(tokens.size());
    const int n = tokenCount < kTokenCount ? tokenCount : kTokenCount;
    for (int i = 0; i < n; ++i) {
        const CString& t = tokens[static_cast<size_t>(i)];
        switch (i) {
        case 0: symbolFolder = t; break;
        case 1: formatFolder = t; break;
        case 2: drawingPath = t; break;
        case 3: pageText = t; break;
        case 4: printScale = ToReal(t); break;
        case 5: horizontalOffset.x = ToInt(t); break;
        case 6: horizontalOffset.y = ToInt(t); break;
        case 7: verticalOffset.x = ToInt(t); break;
        case 8: verticalOffset.y = ToInt(t); break;
        case 9: monochrome = ToInt(t); break;
        case 10: emphasisWidth = ToInt(t); break;
        case 11: singlePage = ToInt(t); break;
        case 12: deleteAtClose = ToInt(t); break;
        case 13: areaOffset.x = ToReal(t); break;
        case 14: areaOffset.y = ToReal(t); break;
        case 15: coilCommentMode = ToInt(t); break;
        case 16: optionAreas = ToInt(t); break;
        case 17: pageTypeMask = ToInt(t); break;
        case 18: coverSheets = ToInt(t); break;
        case 19: cpuPrefix = ToInt(t); break;
        case 20: truePaperSize = ToInt(t); break;
        case 21: totalPageCount = ToInt(t); break;
        default: break;
        }
    }
}
