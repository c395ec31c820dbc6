#pragma once
// LPTLOG.TXT, the symbol-read log of the batch printer: UTF-16LE with its
// byte-order mark, one failed symbol read per CR LF line, oldest first.
// Runs may overlap, so a run adds its entries under an exclusive lock and
// re-reads the file inside it; the newest entries are kept.

#include "batchprint/SymbolReadError.h"
#include "platform/core/String.h"

#include <vector>

class CSymbolReadLog {
public:
    static constexpr int kMaxEntries = 255;

    // The entries of the file in file order; lines that are not nine fields
    // are skipped. False (and nothing) when the file cannot be read.
    static bool Read(const CString& path, std::vector<CSymbolReadError>& entries);
    // The text of a log holding these entries.
    static std::string Encode(const std::vector<CSymbolReadError>& entries);
    static void Decode(const std::string& bytes, std::vector<CSymbolReadError>& entries);
    // Adds the entries behind those of the file and writes back the newest
    // kMaxEntries, beside the file and renamed over it. Nothing is written
    // for no entries. False when the lock or the write failed.
    static bool Append(const CString& path, const std::vector<CSymbolReadError>& fresh);
};
