#pragma once
// CWaitCursor: the busy cursor for the life of the object; nests.

class CWaitCursor {
public:
    CWaitCursor() { Begin(); }
    ~CWaitCursor() { End(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore() { RestoreAll(); }

    static void Begin();
    static void End();
    static void RestoreAll();
    // How many waits are open (0: the normal cursor shows).
    static int Depth();
};
