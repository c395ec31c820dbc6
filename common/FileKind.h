#pragma once
// What a file is: the document kind its extension stands for, whether an
// old-family file starts with its tag, and the first page a drawing holds.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CFileException;

// 0 EDP, 1 drawing, 3 format, 4 symbol library, 5 sign-symbol library,
// -1 anything else.
int GetDocKindOfExt(const CString& path);
// 1 for a .ZMN ("#ZMN" or "#CLP"), .FMT or .SMB file that starts with its tag.
int IsFileTagValid(const CString& path);
// The first four bytes; 1 when the file opened and had them.
int ReadFileTag(const CString& path, char tag[4]);
// The first page that exists (from 1), -1 when none does or the file or its
// header cannot be read (a file that cannot be opened is reported).
// A file that does not open is reported unless report is FALSE: callers that
// open the file next leave the report to that open, so it is said once.
int FindFirstExistingPage(const CString& path, BOOL report = TRUE);

// Shows the text of a failed open (at most 255 characters) in a plain box.
void ReportFileError(CFileException& error);
