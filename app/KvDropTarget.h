#pragma once
// COleKvDropTarget: the main window's drop target. Files dragged from a
// file manager are offered the copy effect and opened when dropped; any
// other data is refused.

#include "platform/win/OleDropTarget.h"

#include <vector>

class COleKvDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;

    // The page a dropped file opens at: 1 for a symbol library, 0 (the
    // page named in its path) for anything else.
    static int DropPageOf(const CString& path);
    // Opens each file in order; a file that does not open is reported by
    // the opening code and the rest still open.
    static void OpenDroppedFiles(const std::vector<CString>& paths);
};
