#pragma once
// CExptarget: one target of comment expansion: a symbol found on a page
// with the texts its comment is looked up by.

#include "outside/entcore/Entity.h"
#include "uitools/DoublePoint.h"
#include "uitools/StringEx.h"
#include "uitools/ValueObject.h"

struct KvExptargetValues {
    int m_nKind = -1;            // -1 none yet; 0 coil or output, 1 "*cn", 2 function, 3 contact, 4 address
    CStringEx m_strKey;          // device or address value
    CStringEx m_strSecond;       // function code, or the prefix split off the value
    CStringEx m_strPrefix;
    CDoublePoint m_Position{0.0, 0.0};
    int m_bMatched = 0;
    CStringEx m_strMainComment;
    CStringEx m_strSubComment;
    int m_bHasMainComment = 0;   // the symbol carries "*GC"
    int m_bHasSubComment = 0;    // the symbol carries "*GS"
    CEntity* m_pSymbol = nullptr;  // not owned
    int m_bDone = 0;
};

class CExptarget : public KvValueObject<KvExptargetValues> {};
