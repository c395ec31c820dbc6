#include "app/CutoffPasteHook.h"

#include "commands/PDSelect.h"
#include "tools/PDCutoff.h"
#include "view/LentraxView.h"
#include "view/ViewClipboard.h"

namespace {

// The buffer's entities are in place already (the command converted them
// into it); here it gets its source and base point, and the paste starts
// when asked.
BOOL StartViewCutoffPaste(CView* view, const CString& path, int page, const CDoublePoint& base, BOOL paste)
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
    if (paste)
        drawing->PrepareCopy(FALSE);
    return TRUE;
}

}  // namespace

void KvInstallCutoffPasteStarter() { KvSetCutoffPasteStarter(&StartViewCutoffPaste); }
void KvRemoveCutoffPasteStarter() { KvSetCutoffPasteStarter(nullptr); }
