#pragma once
// The installed hook of one interface (common/HookInterface.h), or its
// default while none is: the program (or a test) installs its own at
// start-up, and taking it away again puts the default back. The defaults do
// nothing and answer as a user who cancels would.

template <class Hook>
class KvHostSlot {
public:
    Hook& Get() { return m_installed != nullptr ? *m_installed : m_default; }
    // The caller keeps ownership; null puts the default back.
    void Install(Hook* hook) { m_installed = hook; }

private:
    Hook m_default;
    Hook* m_installed = nullptr;
};

// The one slot of an interface, made on first use so that a hook asked for
// while the program starts is never asked for before it exists.
template <class Hook>
KvHostSlot<Hook>& TheHostSlot()
{
    static KvHostSlot<Hook> slot;
    return slot;
}
