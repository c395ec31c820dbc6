// Edit > Create Table: the table typed into the dialog becomes lines and
// texts in the program's clipboard, and the paste command hangs it at the
// pointer by its top-left corner.

#include "view/LentraxView.h"

#include "commands/PDFuncManager.h"
#include "commands/PDSelect.h"
#include "devices/PageGeneration.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ObList.h"
#include "platform/win/ClientDC.h"
#include "view/CreateTable.h"
#include "view/ViewClipboard.h"
#include "view/ViewCommandDialogs.h"
#include "view/ViewMessages.h"
#include "view/ViewState.h"

#include <memory>

namespace {

// The entity library's text pitch, given back on every path.
class CTablePitchScope {
public:
    CTablePitchScope() : m_saved(CEntity::GetCurrentTextPitch()) { CEntity::SetCurrentTextPitch(0.0); }
    ~CTablePitchScope() { CEntity::SetCurrentTextPitch(m_saved); }
    CTablePitchScope(const CTablePitchScope&) = delete;
    CTablePitchScope& operator=(const CTablePitchScope&) = delete;

private:
    double m_saved;
};

bool TableFrameHasActiveView()
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (frame == nullptr)
        return false;
    CFrameWnd* active = frame->GetActiveFrame();
    return active != nullptr && active->GetActiveView() != nullptr;
}

} // namespace

void CLentraxView::OnCreateTable()
{
    KvTableData table;
    table.Resize(3, 8);
    if (!ViewCommandDialogs().RunTableDataSetDialog(*this, table))
        return;
    CTablePitchScope pitch;
    SendMessage(WM_COMMAND, ID_VIEW_DATA_SELECTION, 0);
    if (table.fromSelection)
        CPDFuncManager::Back();
    if (!TableFrameHasActiveView())
        return;

    KvViewClipboard& clip = TheViewClipboard();
    // Made here, so the paste asks no question about older data.
    clip.sourceOldVersion = 1;
    clip.basePoint = CDoublePoint(0.0, 0.0);
    TheSelectSharedState().pasteReference = CDoublePoint(0.0, 0.0);
    KvEmptyViewClipboard();

    CClientDC dc(this);
    OnPrepareDC(&dc);
    const KvTableTextMeasure measure = [&dc](const CString& text, int height, CDoubleRect& area) -> BOOL {
        CObList scratch;
        if (!AddTextEntity(&scratch, text, CDoublePoint(0.0, 0.0), 0, 1, height, 1.0, 0.0))
            return FALSE;
        std::unique_ptr<CEntity> entity(static_cast<CEntity*>(scratch.RemoveHead()));
        area = entity->GetArea(&dc);
        return TRUE;
    };
    KvTableLayout layout;
    if (!KvBuildTable(table, measure, CEntity::GetCurrentTextPitch(), clip.list, &layout))
        return;

    clip.basePoint = clip.savedBasePoint = layout.placing;
    TheSelectSharedState().pasteReference = layout.placing;
    PrepareCopy(FALSE);
    TheViewState().createTableRunning = TRUE;
}
