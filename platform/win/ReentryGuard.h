#pragma once
// CReentryGuard: keeps a command or handler from running again while a
// nested pump inside it (PeekMessage loops, progress dialogs) lets messages
// through. The first guard for a key enters; another guard for the same key
// on the same thread, while the first lives, does not.
//
//   void CMyView::OnLongRun()
//   {
//       CReentryGuard guard(this, ID_LONG_RUN);
//       if (!guard.Entered())
//           return;
//       ... pumps messages ...
//   }

#include "platform/core/Types.h"

class CReentryGuard {
public:
    explicit CReentryGuard(const void* owner, UINT_PTR what = 0);
    ~CReentryGuard();
    CReentryGuard(const CReentryGuard&) = delete;
    CReentryGuard& operator=(const CReentryGuard&) = delete;

    BOOL Entered() const { return m_entered; }
    // TRUE while a guard for this key has entered on this thread.
    static BOOL IsActive(const void* owner, UINT_PTR what = 0);

private:
    const void* m_owner;
    UINT_PTR m_what;
    BOOL m_entered = FALSE;
};
