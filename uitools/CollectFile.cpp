/*
 * Turns a wildcard search into a list of heap-allocated CFileInfo objects that the collector owns.
 * Collect fills the list, the position methods walk it and Release frees it, which also
 * invalidates positions taken before an earlier list was replaced.
 */
#include "uitools/CollectFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/files/FileFind.h"
#include "uitools/FileInfo.h"

CCollectFile::CCollectFile() : m_list(10) {}

CCollectFile::~CCollectFile()
{
    Release();
}

int CCollectFile::Collect(const wchar_t* folder, const wchar_t* ext, int fullPath, int nameOnly)
{
    Release();
    CString pattern;
    pattern.Format(L"%s\\*.%s", folder != nullptr ? folder : L"", ext != nullptr ? ext : L"");
    CFileFind finder;
    BOOL more = finder.FindFile(pattern);
    while (more) {
        // The first match can be read only after this call, and a zero return still leaves the
        // last match to be stored.
        more = finder.FindNextFile();
        CString text;
        if (fullPath != 0)
            text = finder.GetFilePath();
        else if (nameOnly != 0)
            text = finder.GetFileName();
        else
            text = finder.GetFileTitle();
        m_list.AddTail(new CFileInfo(text));
    }
    finder.Close();
    return static_cast<int>(m_list.GetCount());
}

POSITION CCollectFile::GetHeadPosition() const
{
    return m_list.GetHeadPosition();
}

CString CCollectFile::GetNext(POSITION& pos) const
{
    // Tested before pos, so an empty list does not throw on the null head position it hands out.
    if (m_list.IsEmpty())
        return CString();
    if (pos == nullptr)
        AfxThrowInvalidArgException();
    const auto* info = static_cast<const CFileInfo*>(m_list.GetNext(pos));
    return info != nullptr ? info->m_strText : CString();
}

void CCollectFile::Release()
{
    while (!m_list.IsEmpty())
        delete static_cast<CFileInfo*>(m_list.RemoveHead());
}
