#pragma once
// PLC device addresses typed as attribute values: validity by number kind
// and device letter, the CPU prefix ("P1-" .. "P3-") of drawings whose PLC
// addresses CPUs, splitting into letters and number, and the normal form
// used for comparison.

#include "platform/core/String.h"
#include "platform/core/Types.h"

// 1 when the text is a number of the kind (1 octal, 2 decimal,
// 3 hexadecimal, 4 word-and-bit, 5 one letter).
int IsValidNumberOfKind(const wchar_t* text, int kind, BOOL allowDash);
int IsValidPlcDeviceText(const wchar_t* text);
int IsValidPlcAddress(const wchar_t* text);
int IsValidPlcAddressWithCpu(const wchar_t* text, int* cpuOut = nullptr);

// A drawing's PLC as the address rules see it.
struct PlcDrawingType {
    BOOL isDrawing = TRUE;
    WORD plcType = 0;
    WORD subCode = 0;
};
// 1 for class 3 with sub-code 0..4 and class 4 with sub-code 0.
int IsCpuAddressingPlc(WORD plcType, WORD subCode);
// For a CPU-addressing drawing the prefixed-address test; 0 otherwise and
// without a drawing.
int IsValidPlcAddressForType(const PlcDrawingType* drawing, const wchar_t* text);
// 1 when the active drawing's PLC addresses CPUs; 0 without an active drawing.
int IsActiveDrawingPlcClassAddressing();

void AddPlcCpuPrefix(CString& primary, CString& secondary, int cpuIndex);
void RemovePlcCpuPrefix(CString& text);
int GetPlcCpuNumber(const wchar_t* text);
int GetLeadingCpuNumber(const wchar_t* text);
int IsCpuPrefixPageKind(int pageKind);
// The letters before the number and the number; E with C, L, M, T, X or Y
// stays a two-letter prefix.
void SplitPlcAddress(const wchar_t* text, CString& prefix, CString& number);
// The address without the leading zeros of its number (a trailing " R" kept).
CString NormalizePlcAddressText(const CString& text);
int IsPlcTypeCommandEnabled(WORD plcType);
