#pragma once
// Small steps the format and print dialogs share on their controls.

#include "controls/DialogItems.h"
#include "platform/core/String.h"
#include "platform/core/files/Path.h"
#include "platform/win/WinApi.h"

// The file name of a path without its folder and extension.
inline CString KvFileBaseName(const CString& path)
{
    CString name = PathFindFileName(path.GetString());
    const int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Left(dot) : name;
}

class CWnd;
// The page chooser of the print dialogs' page entry: the pages chosen from
// the drawing are added to what the entry holds, after a comma.
void KvAddChosenPages(CWnd& dialog, int entryId, const CString& drawing);
