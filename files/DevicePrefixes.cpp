/*
 * Gathers the device codes of a drawing's page records into a list held in its file state, and
 * splits texts at the first listed code they begin with. Lookups only read that list, so they
 * reflect the last build, which needs the drawing's file open.
 */
#include "files/DevicePrefixes.h"

#include "document/LentraxDoc.h"
#include "files/DrawingFileState.h"
#include "outside/streamer/DLL_Rawfile.h"

#include <cwchar>

void BuildPrefixList(CLentraxDoc& doc)
{
    CStringList& list = DrawingFileState(doc).m_PrefixList;
    list.RemoveAll();
    if (doc.m_File.m_hFile == CFile::hFileNull)
        return;
    CDLL_Rawfile reader;
    const int count = doc.m_ZbnHeader.pageCount;
    for (int page = 1; page <= count; ++page) {
        CPageInfo info;
        if (!reader.GetPageInfo(doc.m_File, static_cast<short>(page), info))
            continue;
        const CString& code = info.m_strDeviceCode;
        if (code.IsEmpty() || code[0] == L'-')
            continue;
        // Comparing with the tail alone turns A, A, B, A into A, B, A; the later A cannot change a
        // match, because the first one is met earlier.
        if (!list.IsEmpty() && list.GetTail() == code)
            continue;
        list.AddTail(code);
    }
}

const CStringList& PrefixList(const CLentraxDoc& doc)
{
    static const CStringList empty;
    const CDrawingFileState* state = FindDrawingFileState(doc);
    return state != nullptr ? state->m_PrefixList : empty;
}

int MatchPrefixInList(const CStringList& prefixes, const CString& text, CString& prefix, CString& rest)
{
    for (POSITION pos = prefixes.GetHeadPosition(); pos;) {
        const CString& p = prefixes.GetNext(pos);
        // Strictly shorter, so rest is not empty on a match: prefix M1 leaves the text M1
        // unmatched but splits M1X0 into M1 and X0.
        if (p.GetLength() < text.GetLength()
            && std::wcsncmp(static_cast<const wchar_t*>(text), static_cast<const wchar_t*>(p),
                            static_cast<size_t>(p.GetLength())) == 0) {
            prefix = p;
            rest = text.Mid(p.GetLength());
            return 1;
        }
    }
    return 0;
}

int MatchPrefixList(const CLentraxDoc& doc, const CString& text, CString& prefix, CString& rest)
{
    return MatchPrefixInList(PrefixList(doc), text, prefix, rest);
}
