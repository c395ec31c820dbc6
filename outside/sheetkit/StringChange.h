#pragma once
// CStringChange: the batch change of character strings over every page of
// an open drawing. The pairs to change (old string, new string) are kept in
// the program folder (kSettingsFile); StringReplace reads them, changes the
// texts and attribute values of each page in the file and marks the pages
// it rewrote. README.md gives the file's form and what is changed.

#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <utility>
#include <vector>

class CFile;

class CStringChange {
public:
    using Pair = std::pair<CString, CString>;
    static constexpr const wchar_t* kSettingsFile = L"StringChange.txt";

    CStringChange() = default;

    // Changes the strings on pages 1 to pageCount of the open drawing, each
    // changed page written back through the page-file library (in fresh
    // clusters: a page is either written whole or left as it was) and
    // marked in changed[page] (changed holds pageCount + 1 bytes). Says how
    // many strings on how many pages were changed, or why nothing was.
    // Nonzero when a page was changed. path and oldFormat are taken for
    // the callers' form: the library finds the file's layout itself.
    int StringReplace(CFile* file, const wchar_t* path, const wchar_t* programFolder, int pageCount, BYTE* changed,
                      int oldFormat);

    // The pairs of a settings file: one a line, the old string, a tab, the
    // new string; lines without a tab, with an empty old string or starting
    // with ";" are passed over. Shift-JIS, or UTF-8 / UTF-16LE with their
    // byte-order marks. false when the file cannot be read.
    static bool ReadPairs(const wchar_t* path, std::vector<Pair>& pairs);

    // Applies the pairs (in order, every occurrence, case-sensitive) to the
    // texts and attribute values of the entities of list. The number of
    // texts and values changed.
    int ReplaceInList(CObList& list) const;
    // Applies the pairs to one text; true when it changed.
    bool ReplaceText(CString& text) const;

    std::vector<Pair> m_Pairs;
    int m_nChangedTexts = 0;   // of the last StringReplace
    int m_nChangedPages = 0;
};
