/*
 * Keeps one library's symbols, deletes them with the list and finds one by kind and exact name; of
 * several matches the first listed wins.
 */
#include "symbols/SignFile.h"

#include "symbols/SignSym.h"

CSignFile::~CSignFile()
{
    while (!m_Symbols.IsEmpty())
        delete static_cast<CSignSym*>(m_Symbols.RemoveHead());
}

const CSignSym* CSignFile::Find(BYTE kind, const CString& name) const
{
    POSITION pos = m_Symbols.GetHeadPosition();
    while (pos) {
        auto* s = static_cast<const CSignSym*>(m_Symbols.GetNext(pos));
        if (s->m_nKind == kind && s->m_strName == name)
            return s;
    }
    return nullptr;
}

