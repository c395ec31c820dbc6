/*
 * Marks a pair of owner and number as active on the current thread while a guard lives; a nested
 * guard for the same pair is not entered, and its destructor leaves the outer mark alone.
 */
#include "platform/win/ReentryGuard.h"

#include <set>
#include <utility>

namespace {

thread_local std::set<std::pair<const void*, UINT_PTR>> g_active;

}  // namespace

CReentryGuard::CReentryGuard(const void* owner, UINT_PTR what) : m_owner(owner), m_what(what)
{
    m_entered = g_active.insert({owner, what}).second ? TRUE : FALSE;
}

CReentryGuard::~CReentryGuard()
{
    if (m_entered)
        g_active.erase({m_owner, m_what});
}

BOOL CReentryGuard::IsActive(const void* owner, UINT_PTR what)
{
    return g_active.count({owner, what}) != 0 ? TRUE : FALSE;
}
