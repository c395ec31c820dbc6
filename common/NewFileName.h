#pragma once
// What the dialogs that name a new file in a folder share (the new format
// and symbol files): the Refer button that picks the folder, and the check
// of OK.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CDialog;

// The Refer button: the dialog's fields are taken, the folder chosen goes
// into location, and the dialog shows it again.
void KvReferNewFileFolder(CDialog& dialog, CString& location);
// OK: FALSE, after message 24291 with the focus in the name field, for a
// name that cannot stand as a file name in the folder; FALSE when
// folder\name.extension exists and the user does not answer Yes to 24283.
BOOL KvAcceptNewFileName(CDialog& dialog, int nameField, const CString& folder, const CString& name,
                         const CString& extension);
