// The first family's record reader over a plain byte stream. The first
// bytes choose the reading modes and the number of records asked for.
#include "fuzz/FuzzTarget.h"

#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordReader.h"

KV_FUZZ_TARGET(kvfile_records)
{
    if (size < 3)
        return 0;
    const BYTE modes = data[0];
    const unsigned count = data[1] + 256u * (data[2] & 0x0F);
    const std::wstring path = KvFuzzWriteInput(data + 3, size - 3, "records.bin");
    CDrawingFile file;
    if (!file.OpenRead(path.c_str()))
        return 0;
    CPageStream stream;
    if (!stream.OpenContiguous(file, 0, 2048))
        return 0;
    int consumed = 0;
    RecordReadModes readModes;
    readModes.sequential = (modes & 1) != 0;
    readModes.byteLimit = static_cast<int>(size);
    readModes.bytesConsumed = &consumed;
    readModes.symbolRead = (modes & 2) != 0;
    readModes.markFilter = (modes & 4) != 0;
    CRecordReader reader(stream, (modes >> 3) & 1, readModes);
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD listCount = 0;
    reader.ReadRecords(count, head, tail, listCount);
    FreeRecordList(head);
    return 0;
}
