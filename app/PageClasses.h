#pragma once
// The 256 user page classifications (pgclass.set: "number TAB name TAB
// mark" lines in CP932).

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "settings/UserSetClass.h"

#include <memory>

class CPageClassTable {
public:
    static constexpr int kCount = 256;

    CPageClassTable();
    ~CPageClassTable();
    CPageClassTable(const CPageClassTable&) = delete;
    CPageClassTable& operator=(const CPageClassTable&) = delete;

    // Frees the table and reads the file; every slot the file left empty
    // gets an empty classification. A missing file gives 256 empty ones.
    void Load(const CString& path);
    // Writes 256 lines; false, with the file left as it was, when it cannot
    // be written or a text cannot be stored (see IsStorableText).
    bool Save(const CString& path) const;
    void Free();

    // The classification of a number, null outside 0..255 or before loading.
    CUserSetClass* Get(int number) const;
    // The array the classification dialog edits (256 elements).
    CUserSetClass** Slots() { return m_slots; }

    // A name or mark must hold no TAB or line break and only characters
    // the file's code page has.
    static bool IsStorableText(const CString& text);

private:
    CUserSetClass* m_slots[kCount] = {};
};
