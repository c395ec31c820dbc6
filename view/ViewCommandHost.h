#pragma once
// The drawing view's side of what the commands ask of the program: copies
// added to the page, the order of the page list and the repaint of a world
// rectangle go to the CLentraxView the command works in. Everything else
// (the numeric-input bar, the progress window) stays with the base class.
// The application installs one (KvSetCommandHost).

#include "commands/CommandHost.h"

class CLentraxView;

class CViewCommandHost : public CCommandHost {
public:
    POSITION AddTransformedCopies(CView* view, CDataContainer* page, CObList* list,
                                  const TransformedCopyArgs& args) override;
    POSITION AddCopiesUnchanged(CView* view, CDataContainer* page, CObList* list) override;
    CEntity* LastTransformedEntity(CView* view) override;
    void MoveBackEntitiesToHead(CView* view, CDataContainer* page, POSITION pos) override;
    void InvalidateWorldRect(CView* view, const CDoubleRect& rect) override;
    // The moved selection's outline: the view's extent of the entities.
    CDoubleRect GetEntitiesExtent(CView* view, CObList* list) override;
    // The paste command's buffer: the view clipboard and its base point.
    CObList* GetPasteBuffer(CView* view, CDoublePoint* origin) override;
    void ClearCreateTableFollowUp(CView* view) override;
    // The symbol the view opened with Edit Symbol, when it is in the selection.
    void CloseEditedSymbolWindows(CView* view, CObList* selection) override;

    // The drawing view behind a command's view, null for any other.
    static CLentraxView* AsDrawingView(CView* view);
};
