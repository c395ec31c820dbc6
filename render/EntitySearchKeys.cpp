#include "render/EntitySearchKeys.h"

#include "platform/win/WinApi.h"
#include "platform/win/WinDefs.h"

namespace {
CSearchKeyState g_DefaultSearchKeys;
CSearchKeyState* g_pSearchKeys = nullptr;
CEscapeWatch g_EscapeWatch;
} // namespace

CSearchKeyState::~CSearchKeyState() = default;

bool CSearchKeyState::IsKeyDown(int vk)
{
    return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

CSearchKeyState& KvSearchKeyState()
{
    return g_pSearchKeys ? *g_pSearchKeys : g_DefaultSearchKeys;
}

void KvSetSearchKeyState(CSearchKeyState* source)
{
    g_pSearchKeys = source;
}

// Escape is watched by its key state (down, then up), not by taking the
// next message off the queue: that would throw away every move, click and
// key the user makes while a search or chase runs.
int CEscapeWatch::Poll()
{
    if (KvSearchKeyState().IsKeyDown(VK_ESCAPE)) {
        m_bSeenDown = true;
        return 0;
    }
    if (!m_bSeenDown)
        return 0;
    m_bSeenDown = false;
    return 1;
}

int IsEscapeReleased()
{
    return g_EscapeWatch.Poll();
}

void ResetEscapeWatch()
{
    g_EscapeWatch.Reset();
}
