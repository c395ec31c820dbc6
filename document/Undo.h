#pragma once
// CUndo: one undo step of a page: the entities the step put into the page
// (added; they belong to the page) and the entities it took out (removed;
// the record owns them). Applying the record exchanges the two lists, so
// the removed list always holds what is out of the page at the time.

#include "outside/entcore/Entity.h"
#include "platform/core/Object.h"

class CUndo : public CObject {
public:
    CUndo();
    // Deletes the removed entities (and the ones dropped within the step);
    // the added ones stay with the page.
    ~CUndo() override;
    CUndo(const CUndo&) = delete;
    CUndo& operator=(const CUndo&) = delete;

    void AddAdded(CEntity* e);
    // Records e as taken out of the page and returns its place in the
    // removed list. An entity that this step added leaves no trace: it is
    // dropped from the added list, the result is NULL, and the record keeps
    // it only to delete it with itself (it is neither in the page nor
    // anywhere else any more).
    POSITION AddRemoved(CEntity* e);
    BOOL RemoveAdded(CEntity* e);
    POSITION FindAdded(CEntity* e) const;

    // Exchanges the two lists after the record was applied.
    void SwapLists();

    CEntityList m_AddedList;
    CEntityList m_RemovedList;

private:
    // Entities added and removed within the step; deleted with the record.
    CEntityList m_DroppedList;
};
