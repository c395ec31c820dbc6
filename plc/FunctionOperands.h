#pragma once
// The automatic allocation of function operands: the parameters, their
// settings file (.FOA, INI syntax) and the run over the soft-circuit pages.

#include "platform/core/String.h"
#include "platform/core/StringArray.h"
#include "platform/core/Types.h"
#include "plc/SoftAddressDeletion.h"

struct KvOperandSettings {
    CStringArray names;        // function names (*cf), in list order
    int operandNumber = 1;     // 1..4
    CString startValue = L"1";
    int base = 1;              // 0 octal, 1 decimal, 2 Hex(0-F), 3 Hex(0-15)
};

// The number kind of the shared number routines for a base index.
inline int OperandNumberKind(int base) { return base + 1; }

// The program profile (AUTO_FOP_FUNCTION and AUTO_FOP_FUNCTION_PARAM).
void ReadOperandProfile(KvOperandSettings& settings);
void WriteOperandProfile(const KvOperandSettings& settings);
// The settings file; FALSE when it has no OPERAND_NB (settings unchanged).
BOOL ReadOperandFile(const CString& path, KvOperandSettings& settings);
// Written beside and renamed over; FALSE when it could not be.
BOOL WriteOperandFile(const CString& path, const KvOperandSettings& settings);

// Over the pages of kind 1: every symbol whose *cf is one of the names
// (without regard to case) and that has at least operandNumber *fs texts
// takes its name's next value there. Returns the count.
int KvAllocateFunctionOperands(CLentraxDoc& doc, const KvOperandSettings& settings, KvPlcPageRun& run);
