// The drawing's comment editor, reached from Edit > Edit Comment.
#include "app/MainFrame.h"

#include "circuit/EditCommentDlg.h"
#include "document/LentraxDoc.h"
#include "platform/win/CmdUI.h"

void CMainFrame::OnEditComment()
{
    if (CLentraxDoc* doc = ActiveDrawing())
        KvRunEditComment(*doc, this);
}

void CMainFrame::OnUpdateEditComment(CCmdUI* cmdUI) { cmdUI->Enable(ActiveDrawing() != nullptr); }
