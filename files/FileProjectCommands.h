#pragma once
// The frame's commands that open files and change workspaces: File Open,
// New Drawing (into the selected workspace), Open Page, Add File and Add
// Folder to Workspace, Refresh Folder, with their update tests.

#include "platform/core/String.h"
#include "platform/core/Types.h"

struct ZbnHeaderED;

inline constexpr UINT ID_FILE_OPEN_DRAWING = 57601;
inline constexpr UINT ID_NEW_DRAWING = 32794;
inline constexpr UINT ID_OPEN_PAGE = 32795;
inline constexpr UINT ID_ADD_FILE_TO_WORKSPACE = 32798;
inline constexpr UINT ID_ADD_FOLDER_TO_WORKSPACE = 33767;
inline constexpr UINT ID_REFRESH_FOLDER = 33768;

class CFileProjectCommands {
public:
    // The header a new drawing starts from: the library's defaults, then
    // default.zhw, then the reference widths of the profile.
    static void PrepareNewDrawingHeader(ZbnHeaderED& header);
    // location + "\" + name + ".PDN"; a drive root ("C:\") takes no second backslash.
    static CString MakeNewDrawingPath(const CString& location, const CString& name);

    static BOOL OnFileOpen();
    static BOOL OnNewDrawing();
    static BOOL OnOpenPage();
    static BOOL OnAddFileToWorkspace();
    static BOOL OnAddFolderToWorkspace();
    static BOOL OnRefreshFolder();

    static BOOL CanCreate();             // New Project and New Drawing: not while quietly closing
    static BOOL IsOneItemSelected();     // Add File, Add Folder, Refresh Folder
};
