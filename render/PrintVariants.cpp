/*
 * Stateless rules that turn print settings into a paper offset, pen width, colour, comment
 * visibility and address text.
 */
#include "render/PrintVariants.h"

#include "common/PlcAddressText.h"

CPoint KvPrintPaperOffset(const KvPrintVariants& variants, int paperCode)
{
    return paperCode == 0 || paperCode == 2 ? variants.verticalPaperOffset : variants.horizontalPaperOffset;
}

int KvPrintPenWidth(int widthCode, int emphasis)
{
    if (widthCode < 0 || widthCode > 9)
        return 1;
    return widthCode + 1 + emphasis;
}

COLORREF KvPrintColor(COLORREF chosen, bool monochrome, bool whiteToBlack)
{
    if (monochrome)
        return 0;
    if (whiteToBlack && (chosen & 0xFFFFFFu) == 0xFFFFFFu)
        return 0;
    return chosen;
}

bool KvCoilCommentHidden(int mode, const CString& code)
{
    return (mode == 1 && code == L"*GS") || (mode == 2 && code == L"*GC");
}

CString KvPrintPlcAddress(const CString& address, int cpuPrefix, int pageProgram)
{
    if (cpuPrefix != 0 || GetPlcCpuNumber(address.GetString()) != pageProgram + 1)
        return address;
    // The program prefix is taken as three characters: with cpuPrefix 0 on a page of program index
    // 0, "P1-R100" prints as "R100".
    return address.Mid(3);
}
