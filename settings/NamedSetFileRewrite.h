#pragma once
// CNamedSetFileRewrite: rewrites a whole named-set file without ever
// leaving it half written. While it lives, the saves of its kind go to a
// file beside the real one; Commit puts that file in place. Destroyed
// without Commit, it throws the new file away and the old one stays.
//
//   CNamedSetFileRewrite rewrite(NamedSetKind::WireNumber);
//   for (each set in the list) SaveWireNumberSet(name, set, FALSE);
//   rewrite.Commit();

#include "platform/core/files/DeferredWrites.h"
#include "settings/NamedSettingSets.h"

class CNamedSetFileRewrite {
public:
    explicit CNamedSetFileRewrite(NamedSetKind kind);
    ~CNamedSetFileRewrite();
    CNamedSetFileRewrite(const CNamedSetFileRewrite&) = delete;
    CNamedSetFileRewrite& operator=(const CNamedSetFileRewrite&) = delete;

    // TRUE when the new file (or, with no set saved, no file) is in place.
    BOOL Commit();

private:
    CDeferredWrites m_batch;  // the new file is written once, at the commit
    NamedSetKind m_kind;
    CString m_target;
    CString m_temp;
    bool m_done = false;
};
