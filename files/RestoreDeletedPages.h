#pragma once
// Deleted pages of a drawing found in a working copy and the chosen ones put
// back as the drawing's last pages (the frame's command 33700).

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "platform/core/WordArray.h"

#include <functional>

inline constexpr UINT ID_RESTORE_DELETED_PAGES = 33700;
inline constexpr UINT IDS_RESTORE_NONE_FOUND = 25387;
inline constexpr UINT IDS_RESTORE_DONE = 25388;
inline constexpr UINT IDS_RESTORE_NOT_WRITTEN = 28823;

class CRestoreDeletedPages {
public:
    // Lists the found pages first..last of the working copy; chosen receives
    // the page numbers wanted back, in list order. FALSE on Cancel.
    using Picker = std::function<BOOL(const CString& workingCopy, int first, int last, CWordArray& chosen)>;

    // "<folder>\<base>.ZM_" beside a ZMW drawing, ".PD_" beside any other.
    static CString SafetyCopyPath(const CString& path);
    // The whole command on one drawing. The number of pages restored, -1
    // when the command ended early (nothing found, cancelled, failed).
    static int RestoreDeletedPages(const CString& path, const Picker& picker);
    // 33700 on the project tree's current item, the picker the dialog.
    static void OnRestoreDeletedPages();
};
