/*
 * Takes the file's last-write time into its project entry and, when asked, has the bar list the
 * pages again; both failure checks come first, so a FALSE result leaves the entry untouched.
 */
#include "app/ProjectEntryRefresh.h"

#include "files/FrameFileCommon.h"
#include "files/ProjectBar.h"
#include "files/ProjectTreeLink.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileStatus.h"

BOOL KvRefreshProjectEntry(const CString& path, BOOL rereadPages)
{
    CProjectBar* bar = FrameProjectBar();
    if (bar == nullptr || bar->FindProjectEntry(path) == nullptr)
        return FALSE;
    CFileStatus status;
    if (!CFile::GetStatus(path, status))
        return FALSE;
    ProjectTreeFrameLink().SetProjectEntryTime(path, status.m_mtime);
    if (rereadPages)
        bar->RefreshDrawingPages(path);
    return TRUE;
}
