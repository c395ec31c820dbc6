#pragma once
// The frame's services on drawing files and their pages: every marking of
// a drawing removed, all elements of a page moved, a drawing's page items
// refreshed, the open drawings' comment tables reloaded, the style bar's
// choices saved, and the device-model lookup of the model deployment.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CFile;
class CObList;
class CPageInfo;

// The command that deletes every marking of the drawing selected in the tree.
inline constexpr UINT ID_FRAME_DELETE_ALL_MARKINGS = 33639;

class CDrawingFileServices {
public:
    // Removes every marking entity from the pages whose marking flag is set
    // and clears the flag; other pages are not read. The number removed
    // from pages that were written; -1 when the file cannot be opened, its
    // header cannot be read or an authenticated drawing was kept. Stops at
    // the first page that cannot be written, with a message.
    static int DeleteAllMarkings(const CString& path);
    // Moves every element of the page by (dx, dy), in the open document or,
    // when it is not open, in the given file. FALSE when neither is there,
    // when an authenticated drawing was kept, or when the page could not be
    // written (with a message). A page that cannot be read is left alone.
    static BOOL MovePageEntities(const CString& path, int page, int dx, int dy, CFile* file);
    // The drawing's page items read again from the file; 0 when the tree
    // holds no item of it.
    static int RefreshProjectDrawing(const CString& path);
    // Every open drawing rebuilds its comment table from its CTB file.
    static void ReloadCommentTables();
    // The style bar's positions into the profile: STYLE COLOR, STYLE STYLE,
    // STYLE WIDTH and LAYER INDEX.
    static void SaveStyleBarSettings();
    // Makes no lookup: the model text stays as it was.
    static void FindModelForDevice(CObList* models, const CString& device, CString& model, const CPageInfo& info);
};
