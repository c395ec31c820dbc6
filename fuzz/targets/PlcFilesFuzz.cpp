// The match file of the automatic PLC address allocation (.AAA): whatever
// the reader takes, written again and read back, is written the same way.
// The same bytes as a function-operand settings file (.FOA), which the
// user loads from anywhere: read without fault, written and read again.
#include "fuzz/FuzzTarget.h"

#include "plc/AutoAddressAllocation.h"
#include "plc/FunctionOperands.h"

#include <cstdlib>
#include <set>

KV_FUZZ_TARGET(plc_files)
{
    KvFuzzInitialise();
    {
        const CString foa(KvFuzzWriteInput(data, size, "operands.FOA").c_str());
        KvOperandSettings settings;
        if (ReadOperandFile(foa, settings)) {
            const CString copy(KvFuzzWriteInput(nullptr, 0, "copy.FOA").c_str());
            KvOperandSettings again;
            if (!WriteOperandFile(copy, settings) || !ReadOperandFile(copy, again))
                std::abort();
        }
    }
    const CString drawing(KvFuzzWriteInput(nullptr, 0, "match.PDW").c_str());
    KvFuzzWriteInput(data, size, "match.AAA");
    KvDeviceKinds kinds;
    int step = 1;
    if (!ReadMatchFile(drawing, kinds, step))
        std::abort();
    // A code read twice, or one that reads as a section line, cannot come
    // back as it went.
    std::set<CString> codes;
    for (const CDeviceKind& kind : kinds)
        if (!codes.insert(kind.m_strFunctionCode).second
            || (!kind.m_strFunctionCode.IsEmpty() && kind.m_strFunctionCode[0] == L'['))
            return 0;
    const CString first = FormatMatchFile(kinds, step);
    KvDeviceKinds again;
    int stepAgain = 1;
    ParseMatchFile(first, again, stepAgain);
    if (FormatMatchFile(again, stepAgain) != first)
        std::abort();
    return 0;
}
