/*
 * Clears a page record's raw file blocks, stamps its edit time, and compares two records through
 * the header's member list.
 */
#include "outside/flatten/PageInfo.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

CPageInfo::CPageInfo()
{
    std::memset(&m_FileInfo, 0, sizeof m_FileInfo);
    std::memset(&m_FileApl, 0, sizeof m_FileApl);
}

void CPageInfo::CurrentTimeSet()
{
    m_tmUpdate = CTime::GetCurrentTime().GetTime();
}

bool CPageInfo::operator==(const CPageInfo& o) const
{
    bool same = true;
    VisitMembers(
        [&same](const auto& a, const auto& b) {
            // Arrays arrive as references to whole arrays, where == would compare addresses, so
            // their elements are compared instead.
            if constexpr (std::is_array_v<std::remove_reference_t<decltype(a)>>)
                same = same && std::equal(std::begin(a), std::end(a), std::begin(b));
            else
                same = same && a == b;
        },
        *this, o);
    return same;
}
