/*
 * Copies an expansion target field by field, the copy constructor reusing the assignment. The
 * symbol pointer is shared, not cloned, so the entity must outlive both targets. A new field must
 * be added to the assignment as well.
 */
#include "document/Exptarget.h"

CExptarget::CExptarget(const CExptarget& src) : CObject() { *this = src; }

CExptarget& CExptarget::operator=(const CExptarget& src)
{
    m_nKind = src.m_nKind;
    m_strKey = src.m_strKey;
    m_strSecond = src.m_strSecond;
    m_strPrefix = src.m_strPrefix;
    m_Position = src.m_Position;
    m_bMatched = src.m_bMatched;
    m_strMainComment = src.m_strMainComment;
    m_strSubComment = src.m_strSubComment;
    m_bHasMainComment = src.m_bHasMainComment;
    m_bHasSubComment = src.m_bHasSubComment;
    m_pSymbol = src.m_pSymbol;
    m_bDone = src.m_bDone;
    return *this;
}

CExptarget::~CExptarget() = default;
