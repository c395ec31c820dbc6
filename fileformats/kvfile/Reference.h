#pragma once
// A format's reference-table block: 136 bytes, little-endian, kept whole so
// that every file that carries it gives it back byte for byte. The named
// offsets below are the fields the tables, the settings dialog and the
// printing read.
//
// The older format files (the first family's 20-byte area, the sixteen
// words of our first format header) keep only sixteen values of it: value k
// (0-based) is the field at kLegacyFields[k].

#include "platform/core/Types.h"

#include <cstring>

// The name is the one the file libraries' callers use.
struct reference {
    static constexpr int kSize = 136;

    // Field offsets.
    static constexpr int kDisplay = 0;          // 32-bit: the coil (reference) table is on
    static constexpr int kOtherDisplay = 4;     // 32-bit: the other-device contact table is on
    static constexpr int kLineColor = 8;        // 32-bit COLORREF
    static constexpr int kTextColor = 12;       // 32-bit COLORREF
    static constexpr int kFace = 16;            // 32 UTF-16 units, terminator included
    static constexpr int kFaceUnits = 32;
    static constexpr int kCharSet = 80;         // 8-bit
    static constexpr int kCharSize = 81;        // 8-bit: text height of the lists beside coils
    static constexpr int kAddressWidth = 82;    // 8-bit: one contact column of such a list
    static constexpr int kType = 84;            // 0 list form, 1 coil line origin, 2 A/B list form
    static constexpr int kDirection = 86;       // 0 blocks stacked along y, else side by side
    static constexpr int kOriginX = 88;
    static constexpr int kOriginY = 90;
    static constexpr int kStairs = 92;          // blocks
    static constexpr int kRows = 94;            // cells per block
    static constexpr int kContacts = 96;        // contacts per coil row
    static constexpr int kInnerWidth = 98;
    static constexpr int kFrameWidth = 100;
    static constexpr int kOtherOriginX = 102;
    static constexpr int kOtherOriginY = 104;
    static constexpr int kOtherStairs = 106;
    static constexpr int kOtherRows = 108;
    static constexpr int kOtherInnerWidth = 110;
    static constexpr int kOtherFrameWidth = 112;
    static constexpr int kCellWidth = 114;      // stacked blocks: the item width
    static constexpr int kBlockHeight = 116;
    static constexpr int kHeaderHeight = 118;
    static constexpr int kBlockWidth = 120;     // side-by-side blocks
    static constexpr int kRowHeight = 122;
    static constexpr int kNameWidth = 124;
    static constexpr int kOtherBlockWidth = 126;
    static constexpr int kOtherRowHeight = 128;
    static constexpr int kOtherColumn1 = 130;
    static constexpr int kOtherColumn2 = 132;
    static constexpr int kOtherColumn3 = 134;

    BYTE bytes[kSize];

    BYTE U8(int at) const { return bytes[at]; }
    WORD U16(int at) const { return static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8)); }
    short I16(int at) const { return static_cast<short>(U16(at)); }
    DWORD U32(int at) const { return static_cast<DWORD>(U16(at)) | (static_cast<DWORD>(U16(at + 2)) << 16); }
    void Set8(int at, int v) { bytes[at] = static_cast<BYTE>(v & 0xFF); }
    void Set16(int at, int v)
    {
        bytes[at] = static_cast<BYTE>(v & 0xFF);
        bytes[at + 1] = static_cast<BYTE>((v >> 8) & 0xFF);
    }
    void Set32(int at, DWORD v)
    {
        Set16(at, static_cast<int>(v & 0xFFFF));
        Set16(at + 2, static_cast<int>(v >> 16));
    }

    // The sixteen values of the older format files.
    struct LegacyField {
        int at;
        bool wide32;
    };
    static constexpr LegacyField kLegacyFields[16] = {
        {kType, false},          {kDirection, false},     {kOriginX, false},     {kOriginY, false},
        {kStairs, false},        {kRows, false},          {kContacts, false},    {kInnerWidth, false},
        {kFrameWidth, false},    {kOtherDisplay, true},   {kOtherOriginX, false}, {kOtherOriginY, false},
        {kOtherStairs, false},   {kOtherRows, false},     {kOtherInnerWidth, false}, {kOtherFrameWidth, false},
    };
    short Member(int k) const
    {
        const LegacyField& f = kLegacyFields[k];
        return f.wide32 ? static_cast<short>(U32(f.at)) : I16(f.at);
    }
    void SetMember(int k, int v)
    {
        const LegacyField& f = kLegacyFields[k];
        if (f.wide32)
            Set32(f.at, static_cast<DWORD>(static_cast<int>(static_cast<short>(v))));
        else
            Set16(f.at, v);
    }

    // The older files keep no display switch: a table shows when a list
    // form has stairs and rows, or a coil-line-origin list has contacts.
    bool LegacyShown() const
    {
        const short type = I16(kType);
        return (type == 0 && I16(kStairs) != 0 && I16(kRows) != 0) || (type == 1 && I16(kContacts) != 0);
    }

    void Clear() { std::memset(bytes, 0, sizeof bytes); }
};
