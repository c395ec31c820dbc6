#pragma once
// The program's side of the symbol library maintenance dialogs of
// symbols/: what they are told of the symbol folder, the cache and the
// main frame, and how the frame's commands and the sign-symbol page run
// them.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CWnd;
struct KvSymbolPageFields;

// Edit Symbol File (33497), Optimize Symbol File (33474) and the batch
// font change (33647); the dialog's result.
INT_PTR KvRunSymbolFileDialog(int command, CWnd* owner, const CString& preset);
// Signature Symbol Registration of a sign-symbol page: number, person's
// ID (name), comment (text) and data type (kind). FALSE on Cancel.
BOOL KvEditSignSymbolProperties(KvSymbolPageFields& fields);
