#pragma once
// The shortcut keys of main-window commands: a list of bindings (command,
// virtual key, modifiers bit 0 Shift, bit 1 Ctrl) that starts with nine
// defaults, is read from shortcut.set when a valid one exists, and is
// written back as 12-byte records.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <memory>
#include <vector>

class CShortcut : public CObject {
public:
    CShortcut() = default;
    CShortcut(int command, WORD key, BYTE modifiers) : m_nCommand(command), m_wKey(key), m_bModifiers(modifiers) {}

    int m_nCommand = 0;
    WORD m_wKey = 0;
    BYTE m_bModifiers = 0;
};

class CShortcutTable {
public:
    // Appends the nine default bindings.
    void AddDefaults();
    // The command of the first binding of key and modifiers; 0 when none.
    int FindCommand(WORD key, BYTE modifiers) const;
    // The first binding of a command, or null.
    CShortcut* Find(int command) const;
    // Gives the command's first binding the key, or appends one.
    void Assign(int command, WORD key, BYTE modifiers);
    // Removes the command's first binding; false when it had none.
    bool Remove(int command);
    void Clear() { m_list.clear(); }
    size_t Count() const { return m_list.size(); }
    const CShortcut& At(size_t i) const { return *m_list[i]; }

    // Writes the file anew; false when it cannot be written (nothing on
    // disk changes then).
    bool Save(const CString& path) const;
    // Replaces the list by the file's records; false (list unchanged) when
    // the file is missing, its size is not a whole number of records, or a
    // record holds a key or modifiers no binding can have.
    bool Load(const CString& path);

    // Plain digits, F1, F6 and F10; Shift+F1 and Shift+F6; Ctrl with C, N,
    // O, P, S, V, X or Z.
    static bool IsReserved(WORD key, BYTE modifiers);
    // A key may be bound when it is not reserved and no binding uses it.
    bool IsAssignable(WORD key, BYTE modifiers) const;
    // The name of a key ("A", "7", "*", "F12"); empty when it has none.
    static CString KeyName(WORD key);
    // "[Shift]+[Ctrl]+'S'"; empty when the key has no name.
    static CString KeyText(WORD key, BYTE modifiers);

private:
    std::vector<std::unique_ptr<CShortcut>> m_list;
};
