/*
 * Moves entity pointers between three lists so that an entity is deleted by the record only while
 * it is out of the page.
 */
#include "document/Undo.h"

CUndo::CUndo() : m_AddedList(10), m_RemovedList(10), m_DroppedList(10) {}

CUndo::~CUndo()
{
    m_AddedList.RemoveAll();
    while (!m_RemovedList.IsEmpty())
        delete m_RemovedList.RemoveHead();
    while (!m_DroppedList.IsEmpty())
        delete m_DroppedList.RemoveHead();
}

void CUndo::AddAdded(CEntity* e) { m_AddedList.AddTail(e); }

POSITION CUndo::AddRemoved(CEntity* e)
{
    // The added list is searched first: an entity left in both lists would be deleted here while
    // still counted as the page's.
    if (POSITION pos = m_AddedList.Find(e)) {
        m_AddedList.RemoveAt(pos);
        m_DroppedList.AddTail(e);
        return nullptr;
    }
    return m_RemovedList.AddTail(e);
}

BOOL CUndo::RemoveAdded(CEntity* e)
{
    POSITION pos = m_AddedList.Find(e);
    if (!pos)
        return FALSE;
    m_AddedList.RemoveAt(pos);
    return TRUE;
}

POSITION CUndo::FindAdded(CEntity* e) const { return m_AddedList.Find(e); }

void CUndo::SwapLists()
{
    // temp keeps the added entities while m_AddedList is refilled; clearing that list first would
    // lose them.
    CEntityList temp(10);
    temp.AddTail(&m_AddedList);
    m_AddedList.RemoveAll();
    m_AddedList.AddTail(&m_RemovedList);
    m_RemovedList.RemoveAll();
    m_RemovedList.AddTail(&temp);
}
