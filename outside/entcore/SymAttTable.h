#pragma once
// The table of symbol attribute codes: which codes exist, their type, and
// whether a code takes typed input, names a device or a function. The
// application keeps one; temporary ones cost nothing (the table is fixed).
//
// Types: 1 device name, 2 main comment, 3 sub comment, 4 other comment,
// 5 contact address, 6 PLC address, 7 wire number, 8 I/O reference,
// 9 rating text of the device, 10 design change, 11 function, 12 external device,
// 13 cross-reference text, 14 parts data, 20 never inherited. 0: not an
// attribute code.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CSymAttTable {
public:
    enum {
        TYPE_NONE = 0,
        TYPE_DEVICE = 1,
        TYPE_MAIN_COMMENT = 2,
        TYPE_SUB_COMMENT = 3,
        TYPE_COMMENT = 4,
        TYPE_ADDRESS = 5,
        TYPE_PLC_ADDRESS = 6,
        TYPE_WIRE_NUMBER = 7,
        TYPE_IO_REFERENCE = 8,
        TYPE_SPECIFICATION = 9,
        TYPE_DESIGN_CHANGE = 10,
        TYPE_FUNCTION = 11,
        TYPE_EXTERNAL_DEVICE = 12,
        TYPE_CROSS_REFERENCE = 13,
        TYPE_PARTS = 14,
        TYPE_NEVER_INHERITED = 20,
    };

    CSymAttTable() = default;

    // The type of an attribute code text: the whole text, or its first three
    // characters when it carries a default value after the code ("*DN1").
    int GetAttributeType(const wchar_t* text) const;
    // The code (taken as above) is one whose value the user types.
    BOOL IsCanInputAttribute(const wchar_t* text) const;
    // Exact codes only.
    BOOL IsDeviceAttribute(const wchar_t* code) const;
    BOOL IsFunctionAttribute(const wchar_t* code) const;
    // The remark shown beside the input of a code; empty when the table has none.
    CString GetInputRemarks(const wchar_t* code) const;

    struct Entry {
        const wchar_t* code;
        int type;
        bool input;
        bool device;
        bool function;
    };
    // The entry of a text as GetAttributeType takes it; null when none.
    static const Entry* Find(const wchar_t* text);
    // The entry of exactly this code; null when none.
    static const Entry* FindExact(const wchar_t* code);
};
