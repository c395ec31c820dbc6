#pragma once
// The rules for PLC address texts that the automatic allocation counts with:
// the function code of a device name, digit tests by step type, the default
// step type of a PLC type, the start-address check and the counter. Plain
// functions without state, so the I/O drawings can use them as well.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

// Step types: the radix an address counts in (the "Step Type :" items).
enum PlcStepType {
    kPlcStepOctal = 0,
    kPlcStepDecimal = 1,
    kPlcStepHex = 2,
    kPlcStepDecimal015 = 3,   // last two digits 00..15
    kPlcStepDecimalBitF = 4,  // decimal word and one hexadecimal bit digit
};

// The name up to its first ASCII digit; empty when it begins with one.
CString GetFunctionCode(const CString& deviceName);
BOOL ContainsChar(const CString& text, wchar_t ch);
// Every character a digit of the radix (0 octal, 1 and 3 decimal, 2 and 4
// hexadecimal); with separators '.' (and '-' for hexadecimal) pass too.
// The empty text passes; a radix outside 0..4 fails.
BOOL IsDigitsOfRadix(const CString& text, int radix, BOOL separators);
int SetDefaultStepType(int plcType);

// One function code's device and start address as the check sees them.
struct PlcKindAddress {
    CString device;
    CString address;
    BOOL checked = TRUE;
};
BOOL IsValidStartAddress(int plcType, int stepType, const CString& device, const CString& address);
// TRUE when every checked kind's address passes; stops at the first failure.
BOOL ValidateStartAddresses(const std::vector<PlcKindAddress>& kinds, int plcType, int stepType);

// The address that follows the given one. An address holding '.' or '-'
// counts its bit part after the first separator by the rules of the PLC
// type; any other counts by the step type. A leading '0' keeps the width.
CString NextAddressText(int plcType, const CString& address, int stepType);
