#pragma once
// Small pieces the view's edit commands share: the page seen through the
// copy helpers' page interface, and whether the select command is the one
// taking the input.

#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "common/EntityCopy.h"
#include "common/PageAccess.h"
#include "document/DataContainer.h"
#include "render/ContainerPageAccess.h"
#include "view/LentraxView.h"
#include "view/ViewChangeMessages.h"

using CEditPageAccess = CContainerPageAccess;

// The select command runs as the current command (type 0) or as the
// interrupt command (type 1).
inline bool KvSelectCommandRuns()
{
    if (CPDFuncManager::IsInterruptActive())
        return CPDFuncManager::GetInterruptType() == 1;
    return CPDFuncManager::GetFuncType() == 0;
}

inline int KvSelectionCount()
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    return selection != nullptr ? static_cast<int>(selection->GetCount()) : 0;
}

// The selection copied, each line with its start unless that is copied
// too; -1 without a selection or page, else the number left out for their
// locked layers (with skipLocked).
inline int KvCopySelection(CDataContainer* page, CObList& copies, BOOL skipLocked)
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    if (selection == nullptr || page == nullptr)
        return -1;
    CEditPageAccess access(page);
    return CopyEntitiesWithMovePens(selection, &access, &copies, skipLocked);
}

// The start of the re-adding commands: the flag on, the locked entities
// reported, the selection removed with the undo step left open.
inline void KvBeginReAdding(CLentraxView& view, int skipped)
{
    CLentraxView::s_bReAdding = 1;
    if (skipped > 0)
        view.SendMessage(VM_WARNING_TEXT, IDS_VIEW_SOME_LOCKED, 0);
    view.SendMessage(VM_DELETE_SELECTION, 1, 0x10000);
}
