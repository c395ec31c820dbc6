#pragma once
// The typed-text histories of the status bar's text combos (other.txt and
// othersub.txt of the program folder): read as UTF-16 when the file starts
// with FF FE, else as code-page text; written as FF FE, then each text and
// a line feed.

#include "platform/core/String.h"

#include <vector>

// One comment-dictionary entry as the text combos list it.
struct KvDictionaryText {
    CString main;
    CString sub;
    void* entry = nullptr;
};

enum class KvHistoryRead { kRead, kMissing, kFailed };

// The file's lines without their trailing carriage returns. kFailed leaves
// the reason in error.
KvHistoryRead ReadTextHistoryFile(const CString& path, std::vector<CString>& lines, CString& error);
// Writes the texts as they are, beside the file first; FALSE when it could not.
BOOL WriteTextHistoryFile(const CString& path, const std::vector<CString>& texts);
// The typed main texts worth keeping: no empty text and none equal to the
// one kept just before it.
std::vector<CString> MainTextsToKeep(const std::vector<CString>& typed);
