#pragma once
// The drawing information keys: the 32 user entries of a drawing header
// (key, description, value), the check of a typed key, and the default set
// in "DacInfo.dat" of the program folder (one "key,description,value" line
// per entry, CP932 text).

#include "platform/core/String.h"

#include <string>
#include <vector>

struct ZbnHeaderED;

constexpr int kDrawingInfoRows = 32;
constexpr int kDrawingInfoDescriptionLength = 30;
constexpr int kDrawingInfoValueLength = 80;
// Values of the oldest drawing format hold 40 characters.
constexpr int kDrawingInfoOldValueLength = 40;

struct KvDrawingInfoRow {
    CString key;
    CString description;
    CString value;
};

// Why a key is refused; kKeyOk when it may stand.
enum KvDrawingInfoKeyCheck { kKeyOk = 0, kKeyBadShape, kKeyDuplicate, kKeySystem };
// "*" alone (a free entry), or "*" + ASCII letter + ASCII letter or digit
// that no other row holds (the row being edited is skipped) and that is no
// system keyword.
KvDrawingInfoKeyCheck KvCheckDrawingInfoKey(const CString& key, const std::vector<CString>& keys, int editedRow);

// A text cut to at most n UTF-16 units, at a whole character.
CString KvCutToUnits(const CString& text, int n);

// The rows of the file's text, in order: lines with fewer than two commas
// are skipped, trailing blanks removed, the description cut to 30 and the
// value to valueLength. A description written in quotes (it held a comma)
// is read back whole.
std::vector<KvDrawingInfoRow> KvParseDrawingInfoText(const CString& text, int valueLength = kDrawingInfoValueLength);
// The file's text: one line for each row whose key is three characters, at
// most 32 lines.
CString KvFormatDrawingInfoText(const std::vector<KvDrawingInfoRow>& rows);
// Reads and writes the file (written beside and renamed over). Reading a
// missing file gives no rows and FALSE; writing a text CP932 cannot hold
// fails with badText set.
BOOL KvReadDrawingInfoFile(const CString& path, std::vector<KvDrawingInfoRow>& rows,
                           int valueLength = kDrawingInfoValueLength);
BOOL KvWriteDrawingInfoFile(const CString& path, const std::vector<KvDrawingInfoRow>& rows, bool* badText = nullptr);
CString KvDrawingInfoFilePath();

// The header's 32 entries as rows (an empty key becomes "*"), and back.
std::vector<KvDrawingInfoRow> KvHeaderDrawingInfoRows(ZbnHeaderED& header);
void KvSetHeaderDrawingInfoRows(ZbnHeaderED& header, const std::vector<KvDrawingInfoRow>& rows);
// The rows filled up to 32 with free rows.
void KvFillFreeDrawingInfoRows(std::vector<KvDrawingInfoRow>& rows);
