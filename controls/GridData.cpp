/*
 * Frees the text list that a row record owns, if it has one.
 */
#include "controls/GridData.h"

CGridData::~CGridData()
{
    if (m_pList != nullptr) {
        m_pList->RemoveAll();
        delete m_pList;
    }
}
