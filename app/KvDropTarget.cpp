/*
 * Turns a drop of files into open requests in three steps: accept only the file-list format, copy
 * the names out of the dropped block, then open them in order with a start page chosen by file
 * kind.
 */
#include "app/KvDropTarget.h"

#include "app/AppFrameLink.h"
#include "app/FrameFileKind.h"
#include "platform/core/files/GlobalMemory.h"

DROPEFFECT COleKvDropTarget::OnDragEnter(CWnd*, COleDataObject* pDataObject, DWORD, CPoint)
{
    return pDataObject != nullptr && pDataObject->IsDataAvailable(CF_HDROP) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

DROPEFFECT COleKvDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // The answer depends on the data alone, so moving the pointer or pressing keys does not change
    // it.
    return OnDragEnter(pWnd, pDataObject, dwKeyState, point);
}

void COleKvDropTarget::OnDragLeave(CWnd*) {}

int COleKvDropTarget::DropPageOf(const CString& path)
{
    const int kind = GetFileKind(path);
    return kind == 3 || kind == 6 || kind == 13 ? 1 : 0;
}

void COleKvDropTarget::OpenDroppedFiles(const std::vector<CString>& paths)
{
    for (const CString& path : paths)
        KvAppFrameLink().OpenDrawingOrProject(path, DropPageOf(path));
}

BOOL COleKvDropTarget::OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT, CPoint)
{
    if (pDataObject == nullptr || !pDataObject->IsDataAvailable(CF_HDROP))
        return TRUE;
    HGLOBAL block = pDataObject->GetGlobalData(CF_HDROP);
    if (block == nullptr)
        return TRUE;
    auto drop = static_cast<HDROP>(block);
    std::vector<CString> paths;
    const UINT count = ::DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Each name is taken whole: a cut name would open some other file.
        const UINT length = ::DragQueryFile(drop, i, nullptr, 0);
        // The length leaves out the terminating zero: a name of 12 characters needs a buffer of
        // 13.
        std::vector<wchar_t> name(length + 1, L'\0');
        ::DragQueryFile(drop, i, name.data(), length + 1);
        paths.emplace_back(name.data());
    }
    ::GlobalFree(block);
    // Opened last and from the copies, since drop is the block just freed.
    OpenDroppedFiles(paths);
    return TRUE;
}
