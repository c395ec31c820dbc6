#include "fileformats/kvfile/SelDir.h"

#include "fileformats/kvfile/SelDirDialog.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/Path.h"

#include <algorithm>
#include <cwchar>

CSelDir::CSelDir() = default;
CSelDir::~CSelDir() = default;

int CSelDir::SelectDir(CString& directory)
{
    // The dialog and its pictures are the library's; the caller's
    // resources come back afterwards.
    m_savedResources = AfxGetResourceHandle();
    AfxSetResourceHandle(KvModuleHandle(L"KVFILE"));
    int chosen = 0;
    {
        CSelDirDialog dialog(directory, useEnglish);
        if (dialog.DoModal() == IDOK) {
            directory = dialog.m_directory;
            chosen = 1;
        }
    }
    AfxSetResourceHandle(m_savedResources);
    return chosen;
}

int CSelDir::SelectDir(wchar_t* directory)
{
    if (directory == nullptr)
        return 0;
    CString chosen(directory);
    if (!SelectDir(chosen))
        return 0;
    // The caller's buffer holds MAX_PATH characters; a longer choice is cut
    // rather than written past its end.
    const size_t length = std::min<size_t>(static_cast<size_t>(chosen.GetLength()), MAX_PATH - 1);
    std::wmemcpy(directory, chosen.GetString(), length);
    directory[length] = 0;
    return 1;
}
