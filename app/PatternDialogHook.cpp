/*
 * Runs the two pattern dialogs for the view, passing the starting folder in and the user's answers
 * out through the choice structure.
 */
#include "app/PatternDialogHook.h"

#include "platform/win/WinApi.h"
#include "tools/PatternLoadDialog.h"
#include "tools/PatternSave2Dialog.h"
#include "view/ViewDialogHost.h"

BOOL KvAskPatternSave(CLentraxDoc& doc, CDataContainer& page, BOOL /*notDrawing*/, KvPatternSaveChoice& choice)
{
    CPatternSave2Dialog dialog;
    dialog.SetViewObjects(&doc, &page);
    dialog.m_strLocation = choice.folder;
    // On cancel the choice keeps its old values, so the folder offered next time is unchanged.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    choice.folder = dialog.m_strLocation;
    choice.fileName = dialog.m_strFileName;
    choice.description = dialog.m_strDescription;
    choice.drafter = dialog.m_strDrafter;
    return TRUE;
}

BOOL KvAskPatternLoad(CLentraxDoc& doc, CDataContainer& page, BOOL notDrawing, KvPatternLoadChoice& choice)
{
    CPatternLoadDialog dialog;
    // The document, page and folder must be set before DoModal, which returns once the dialog has
    // closed.
    dialog.SetViewObjects(&doc, &page);
    dialog.m_bNotDrawing = notDrawing;
    dialog.m_strLocation = choice.folder;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    choice.folder = dialog.m_strLocation;
    choice.fileName = dialog.m_strFileName;
    return TRUE;
}
