#pragma once
// Where the entity search and the point chase read the keyboard and mouse
// buttons while they walk a page: a long walk can be cut short by the user.
// The default asks the window system; tests install their own.

class CSearchKeyState {
public:
    virtual ~CSearchKeyState();
    // Whether the key (VK_ code, mouse buttons included) is held now.
    virtual bool IsKeyDown(int vk);
};

CSearchKeyState& KvSearchKeyState();
// Null puts the default back; the caller keeps ownership.
void KvSetSearchKeyState(CSearchKeyState* source);

// Watches Escape between polls: reports a release once it saw the key held
// and then up again. Only the key state is read, so no pending message of
// the thread is taken away from its window.
class CEscapeWatch {
public:
    // Nonzero when Escape was seen held since the last reset and is up now.
    int Poll();
    void Reset() { m_bSeenDown = false; }

private:
    bool m_bSeenDown = false;
};

// The program's one watch, polled per entity by the point chase.
int IsEscapeReleased();
void ResetEscapeWatch();
