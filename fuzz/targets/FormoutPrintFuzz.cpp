// The format printer over a format file a user may be handed: the file is
// read again from disk and every entity it holds is drawn.
#include "fuzz/FuzzTarget.h"

#include "document/DataContainer.h"
#include "formout/FormatPrt.h"
#include "platform/gdi/RecordingDC.h"

KV_FUZZ_TARGET(formout_print)
{
    const std::wstring path = KvFuzzWriteInput(data, size, "format.f70");
    CDataContainer page;
    page.m_strPath = path.c_str();
    CRecordingDC dc;
    CFormatPrt prt;
    prt.m_nOsPlatform = -1;
    prt.PrintFormatData(&dc, &page, 1.0, 0, 0, 0, 0);
    return 0;
}
