/*
 * Keeps a fixed number of path slots in memory and moves them to and from a profile section.
 * ReadList fills the slots, Add and Remove reorder them without touching the profile, and
 * WriteList must run for a change to last. The slot count is set once at construction, and a count
 * of zero or less gives a list that ignores Add.
 */
#include "platform/core/system/RecentFileList.h"

#include "platform/core/files/Path.h"
#include "platform/core/system/AppProfile.h"

#include <cwchar>

CRecentFileList::CRecentFileList(UINT start, const wchar_t* section, const wchar_t* entryFormat, int size,
                                 int maxDisplayLength)
    : m_nStart(start), m_strSectionName(section ? section : L"Recent File List"),
      m_strEntryFormat(entryFormat ? entryFormat : L"File%d"), m_nMaxDisplayLength(maxDisplayLength),
      m_names(static_cast<size_t>(size > 0 ? size : 0))
{
}

CString CRecentFileList::EntryName(int index) const
{
    // The format holds one %d, the 1-based slot number.
    std::wstring fmt = m_strEntryFormat.str();
    const size_t at = fmt.find(L"%d");
    if (at == std::wstring::npos)
        return CString(fmt + std::to_wstring(index + 1));
    return CString(fmt.substr(0, at) + std::to_wstring(index + 1) + fmt.substr(at + 2));
}

void CRecentFileList::Add(const wchar_t* path)
{
    if (path == nullptr || *path == 0 || m_names.empty())
        return;
    const CString p(path);
    // Starts at the last slot, so a new path pushes out the oldest: a, b, c plus d gives d, a, b,
    // while adding c gives c, a, b.
    size_t found = m_names.size() - 1;
    for (size_t i = 0; i < m_names.size(); ++i)
        if (KvEqualNoCase(m_names[i], p)) {
            found = i;
            break;
        }
    for (size_t i = found; i > 0; --i)
        m_names[i] = m_names[i - 1];
    m_names[0] = p;
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_names.size())
        return;
    m_names.erase(m_names.begin() + index);
    // An empty slot at the end keeps the list at its fixed length.
    m_names.emplace_back();
}

void CRecentFileList::ReadList(CAppProfile& profile)
{
    for (size_t i = 0; i < m_names.size(); ++i)
        m_names[i] = profile.GetProfileString(m_strSectionName, EntryName(static_cast<int>(i)), L"");
}

void CRecentFileList::WriteList(CAppProfile& profile)
{
    // The section is written whole: cleared, then the used slots.
    profile.WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (size_t i = 0; i < m_names.size(); ++i)
        if (!m_names[i].IsEmpty())
            profile.WriteProfileString(m_strSectionName, EntryName(static_cast<int>(i)), m_names[i]);
}
