/*
 * Frees a wire's connections together with the record, and counts devices as distinct pairs of
 * page and symbol number.
 */
#include "outside/linetag/WireRecord.h"

#include <set>
#include <utility>

IMPLEMENT_DYNCREATE(CWireRecord, CObject)

CWireRecord::~CWireRecord()
{
    POSITION pos = m_Connects.GetHeadPosition();
    while (pos)
        delete GetConnect(pos);
    m_Connects.RemoveAll();
}

int CWireRecord::CountDevices() const
{
    std::set<std::pair<WORD, WORD>> devices;
    POSITION pos = m_Connects.GetHeadPosition();
    while (pos) {
        const CWireConnect* c = GetConnect(pos);
        // Two terminals of symbol 3 on page 1 add one pair.
        devices.insert({c->m_nPage, c->m_nSecond});
    }
    return static_cast<int>(devices.size());
}
