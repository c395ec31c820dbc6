/*
 * Owns the row records of one undo entry; the list holds bare pointers, so the destructor deletes
 * each record before emptying it.
 */
#include "controls/GridUndo.h"

#include "controls/GridData.h"

CGridUndo::~CGridUndo()
{
    POSITION pos = m_listData.GetHeadPosition();
    while (pos != nullptr)
        delete static_cast<CGridData*>(m_listData.GetNext(pos));
    m_listData.RemoveAll();
}

void CGridUndo::AddRow(CGridData* pData)
{
    m_listData.AddTail(pData);
}
