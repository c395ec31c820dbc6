/*
 * Both starters write one base point into the shared view clipboard and the select command's paste
 * reference, then have the drawing view's PrepareCopy take over.
 */
#include "view/ViewPasteStarters.h"

#include "commands/PDSelect.h"
#include "view/LentraxView.h"
#include "view/ViewClipboard.h"

BOOL KvStartTablePaste(CView* view, const CDoublePoint& base)
{
    // A null view fails this cast too, before anything shared changes.
    auto* drawing = dynamic_cast<CLentraxView*>(view);
    if (drawing == nullptr)
        return FALSE;
    KvViewClipboard& clip = TheViewClipboard();
    clip.sourceOldVersion = 1;
    clip.basePoint = clip.savedBasePoint = base;
    TheSelectSharedState().pasteReference = base;
    drawing->PrepareCopy(FALSE);
    return TRUE;
}

BOOL KvStartClippedPaste(CView* view, const CString& path, int page, const CDoublePoint& base, BOOL paste)
{
    auto* drawing = dynamic_cast<CLentraxView*>(view);
    if (drawing == nullptr)
        return FALSE;
    KvViewClipboard& clip = TheViewClipboard();
    clip.sourcePath = path;
    clip.sourcePage = page;
    clip.cut = 0;
    clip.basePoint = clip.savedBasePoint = base;
    TheSelectSharedState().pasteReference = base;
    // Without paste the clipboard stays filled and the answer is still TRUE.
    if (paste)
        drawing->PrepareCopy(FALSE);
    return TRUE;
}
