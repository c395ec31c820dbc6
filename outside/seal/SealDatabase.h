#pragma once
// The seal database: the persons who sign and change drawings, and the
// symbol number of the design-change mark. One file for the program:
// "SEAL\SealDB.dat" in the program folder.
//
// Layout (little-endian): a 32-byte head: "KVSEALDB", u16 version 1, u16
// record size 64, u32 person count, u32 mark symbol number (0 none, else
// 1-9999), 12 zero bytes; then one 64-byte record per person: the seal code
// (10 bytes Shift-JIS, NUL-padded), 2 zero bytes, the name (24 UTF-16
// units, NUL-padded), 4 zero bytes.

#include "platform/core/String.h"

#include <string>
#include <vector>

class CSealDatabase {
public:
    enum { kRead = 0, kMissing = 1, kDamaged = 2 };
    static constexpr int kCodeBytes = 10;
    static constexpr int kNameChars = 24;

    struct Person {
        CString code;
        CString name;
    };
    std::vector<Person> m_persons;
    int m_nMarkSymbol = 0;

    static CString FilePath();

    int Load();
    BOOL Save() const;
    int Decode(const std::string& bytes);
    std::string Encode() const;

    // The first person with exactly this code, -1 when none.
    int Find(const CString& code) const;
    // The name of the first person with this code; empty when none.
    CString NameOf(const CString& code) const;
    // Whether a code can be stored: 1 to 10 Shift-JIS bytes, no control characters.
    static bool CodeFits(const CString& code);
};
