#pragma once
// Pin marks and the files of the connector list: the connector-type file
// connector.sp2 (and the older connector.spc), the list file beside the
// drawing (.CP3, read also from .CP2, .CPF and .CPN), the problem report
// ConnectorPin.txt and the CSV of one connector. Pure file logic: no
// windows, no messages (the callers show them).

#include "devices/connectors/ConnectorRecords.h"

#include <string>

// ---- pin marks ----
// The letter mark of pin number n: A..Z, a..z, then AA, AB ... ("" below 1).
CString LetterMark(int number);
// 1 when the mark of the number is not skipped, 0 when it is.
int NumberToLetterMark(const CString& skip, int number, CString& mark);
// 1 with the mark when it is not skipped; 0 with the mark whose last
// character is the next character code when it is.
int NextUnskippedLetterMark(const CString& skip, int number, CString& mark);
// 0 when the text has a character of the set, else 1.
int ContainsAnyChar(const CString& set, const CString& text);
// Index of a letter mark (A 0, a 26, AA 52, A1 0, B0 9); -1 when invalid.
int LetterMarkToIndex(const CString& mark);
// The pin number of a token as written in a drawing, with its letter flag;
// -1 when the token is invalid.
int PinTokenToNumber(const CString& token, short* letter);
// The step-th mark after the pattern ("C" 1 -> "D", "A3" 2 -> "A5",
// "AB" 1 -> "AC"); the step as a number when the pattern has none of
// these forms.
CString ContinuePinMark(const CString& pattern, int step);

// ---- fixed text fields ----
// Cuts the text to what a field of width bytes holds; 1 when it fitted.
int TruncateToBytes(CString& text, int width);
// The field at offset: the text's Shift-JIS form, or when it has none its
// UTF-16 form after 0xFF 0xFE, cut to the width and zero-padded.
void WriteFixedText(std::string& buffer, const CString& text, size_t offset, int width);
// The text of a field, up to its first zero, blanks and all.
CString ReadFixedText(const std::string& bytes, size_t offset, int width);

// ---- connector.sp2 ----
constexpr int kSpecRecordSize = 65;
constexpr int kOldSpecRecordSize = 55;
constexpr int kMaxConnectorPins = 256;
struct ConnectorFileResult {
    BOOL read = FALSE;      // a file was there and was read
    BOOL damaged = FALSE;   // it ended inside a record or held an impossible value
    CString path;           // the file that was read
};
// Reads connector.spc when it exists (then converts it to connector.sp2 and
// deletes it once that is written), else connector.sp2, appending
// CConnector_Spec2 records. sp2Path receives the path to write to.
ConnectorFileResult ReadConnectorSpecs(const CString& folder, CObList& specs, CString& sp2Path);
std::string EncodeConnectorSpecs(const CObList& specs);
BOOL WriteConnectorSpecs(const CString& sp2Path, const CObList& specs);

// ---- the connector list file ----
enum ConnectorListKind { kListCP3, kListCP2, kListCPF, kListCPN };
int ConnectorRecordSize(ConnectorListKind kind);
int PinRecordSize(ConnectorListKind kind);
// The drawing's path less its last four characters, with the extension.
CString ConnectorListPath(const CString& drawingPath, const wchar_t* extension);
// Parses a whole list file of the kind; TRUE when it held no damage (what
// was read before a damage is kept either way).
BOOL DecodeConnectorList(const std::string& bytes, ConnectorListKind kind, CObList& list);
std::string EncodeConnectorList(CObList& list);
// Reads the first of .CP3, .CP2, .CPF, .CPN beside the drawing that exists
// and deletes the .CPF after a read; writePath becomes the .CP3 path.
ConnectorFileResult ReadConnectorListFile(const CString& drawingPath, CObList& list, CString& writePath);
// Writes the .CP3 (beside it, renamed over) and then deletes the .CP2;
// FALSE when the list is empty or the file could not be written.
BOOL WriteConnectorListFile(const CString& drawingPath, const CString& writePath, CObList& list);

// ---- ConnectorPin.txt ----
// The report's text (empty when all four lists are empty).
CString ConnectorReportText(const CObList& duplicates, const CObList& noWire, const CObList& skipped,
                            const CObList& unconnected);

// ---- CSV of one connector ----
// In place: enclosed in double quotes, inner quotes doubled.
void QuoteCsvField(CString& text);
// 0 when the text is one of the items of the comma list, else 1.
int IsInCommaList(const CString& list, const CString& text);
// The file's bytes: Shift-JIS with CR LF, or UTF-16LE after 0xFF 0xFE with
// bare line feeds when a text needs it.
std::string BuildConnectorCsv(const CConnector& connector, BOOL wireNo, BOOL comment, BOOL reference);
