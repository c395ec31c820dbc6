/*
 * Supplies the pointer feedback with replaceable system calls and one program-wide tracking state,
 * both built on first use, and works out popup indices and zoom factors from plain numbers.
 */
#include "view/ViewFeedbackSources.h"

#include "platform/win/WinApi.h"

namespace {

KvFeedbackSources SystemFeedbackSources()
{
    KvFeedbackSources s;
    s.tick = [] { return ::GetTickCount(); };
    s.keyState = [](int key) { return ::GetKeyState(key); };
    s.asyncKeyState = [](int key) { return ::GetAsyncKeyState(key); };
    s.cursor = [] { return ::GetCursor(); };
    s.cursorPos = [](POINT* p) { return ::GetCursorPos(p); };
    s.sleep = [](DWORD ms) { ::Sleep(ms); };
    // beep is left empty, so test it before calling: an empty std::function throws.
    return s;
}

} // namespace

KvFeedbackSources& TheFeedbackSources()
{
    static KvFeedbackSources sources = SystemFeedbackSources();
    return sources;
}

void KvResetFeedbackSources()
{
    TheFeedbackSources() = SystemFeedbackSources();
}

KvTrackingState& TheTrackingState()
{
    static KvTrackingState state;
    return state;
}

int KvCommandGroupPopupIndex(UINT commandId)
{
    struct Entry {
        UINT id;
        int index;
    };
    static const Entry kGroups[] = {{32799, 1}, {32829, 2},  {32800, 3},  {32815, 4},  {32816, 5},  {32885, 6},
                                    {33084, 7}, {33115, 8},  {33351, 9},  {33128, 10}, {33055, 12}};
    for (const Entry& e : kGroups)
        if (e.id == commandId)
            return e.index;
    return 0;
}

double KvWheelZoomFactor(int ratio)
{
    if (ratio < 0 || ratio > 10)
        ratio = 5;
    // Dividing by 5.0 keeps the fraction: 0 gives 1.0, 3 gives 1.6, 10 gives 3.0, and 12, read as
    // 5, gives 2.0.
    return ratio / 5.0 + 1.0;
}
