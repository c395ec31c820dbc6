#pragma once
// Dated copies of the files behind open documents, taken at idle time when
// the file changed since the last copy; only the newest copies are kept.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CLentraxDoc;

inline constexpr UINT IDS_BACKUP_DISK_LOW = 25430;

// "Format_Backup", "Symbol_Backup", "SignSymbol_Backup" or "Drawing_Backup"
// for a document kind.
CString BackupKindFolder(int docKind);
// Keeps the newest keep copies base_<14 digits>.ext in the folder; the
// number of copies deleted.
int PruneBackupCopies(const CString& folder, const CString& base, const CString& extension, int keep);
// Writes the document's copy under root (empty: the folder of its file)
// when its file changed. 0 when written or not needed, -1 on a failure (the
// caller then stops automatic backups).
int WriteBackupCopy(CLentraxDoc& doc, const CString& root, int keep);
