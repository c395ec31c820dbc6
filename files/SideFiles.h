#pragma once
// The small text files beside a drawing: the CTB and FTB comment tables
// written from the drawing's cross references, and the SRC and RGC relay
// lists the comment editor keeps. The document's side of them (which list,
// which path) is in the functions taking a CLentraxDoc.

#include "platform/core/MapStringToString.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CLentraxDoc;
class CReference;

// The drawing's path with its extension replaced ("CTB", "FTB", "SRC", "RGC").
CString SideFilePath(const CString& drawingPath, const wchar_t* extension);
// The drawing file the document has open, else its path name.
CString DrawingPathOf(const CLentraxDoc& doc);

// The coil codes whose references make CTB lines ("*es" does not).
BOOL IsCommentTableCoilCode(const wchar_t* code);
// One CTB line: the PLC address first, or the device name with an empty
// second column when there is no address; then page device code, main and
// sub comment. Ends with CR LF.
CString FormatCtbLine(const CReference& reference, const CString& pageDeviceCode);
// One FTB line: device name, page device code, main and sub comment.
CString FormatFtbLine(const CReference& reference, const CString& pageDeviceCode);
// The tables from a list of CRefManager records (page order): CTB from the
// coil references of pages of kind 1 to 6, FTB from the function-attribute
// references of pages of kind 1. FALSE when the file cannot be written; the
// old file then stays as it was.
BOOL WriteCtbTable(const CString& path, const CObList& refManagers);
BOOL WriteFtbTable(const CString& path, const CObList& refManagers);
// A side text written whole: CP932 when every character converts, else
// UTF-16LE with its mark (the readers take both).
BOOL WriteSideTextFile(const CString& path, const CString& text);
// Empties the map, then key column 1 to value column 4 of every line of a
// CTB table where both are non-empty. FALSE when the file does not open.
BOOL ReadContactCommentFile(const CString& ctbPath, CMapStringToString& map);

// ---- the document's side ----
// CTB then FTB; TRUE when both were written.
BOOL WriteCommentTables(CLentraxDoc& doc);
// FALSE for a document that is not a drawing or a table that could not be
// written.
BOOL WriteCtbFile(CLentraxDoc& doc);
BOOL WriteFtbFile(CLentraxDoc& doc);
// The relay list from the side file of the drawing path (emptied first; a
// missing file leaves it empty). TRUE.
BOOL LoadSrcFile(CLentraxDoc& doc, const CString& drawingPath);
BOOL LoadRgcFile(CLentraxDoc& doc, const CString& drawingPath);
// The list written beside the document's drawing; an empty list deletes the
// file. FALSE when the file could not be written. A document that is no
// drawing, or whose lists were never loaded, writes nothing (TRUE).
BOOL SaveSrcFile(CLentraxDoc& doc);
BOOL SaveRgcFile(CLentraxDoc& doc);
void FreeSrcList(CLentraxDoc& doc);
void FreeRgcList(CLentraxDoc& doc);
// The lists (rows owned by the document's state).
CObList& SrcList(CLentraxDoc& doc);
CObList& RgcList(CLentraxDoc& doc);
// The contact-comment map from the CTB table of the path (NULL: the
// document's drawing); emptied first, left empty when the file does not open.
void LoadContactCommentMap(CLentraxDoc& doc, const wchar_t* path);
// The comment beside a contact of that key; FALSE when none.
BOOL LookupContactComment(const CLentraxDoc& doc, const CString& key, CString& comment);
