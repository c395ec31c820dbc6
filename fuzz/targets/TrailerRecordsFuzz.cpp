// The second family's record reader, and our own records that follow a
// page (entities, the page record, the reference area). The first byte
// chooses the reader.
#include "fuzz/FuzzTarget.h"

#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/rawfile/PdnRecordReader.h"
#include "outside/entcore/Entity.h"
#include "outside/streamer/ByteReader.h"
#include "outside/streamer/EntityCoder.h"
#include "outside/streamer/PageInfoCoder.h"
#include "outside/streamer/RefArea.h"
#include "outside/streamer/RefAreaCoder.h"

KV_FUZZ_TARGET(trailer_records)
{
    if (size < 2)
        return 0;
    // The remainder maps every byte onto the four branches: 3, 7 and 255 all reach the default
    // one.
    const BYTE choice = data[0] % 4;
    const std::uint8_t* body = data + 1;
    const std::size_t length = size - 1;
    CString error;
    switch (choice) {
    case 0: {
        if (length < 1)
            return 0;
        // This reader works on a file, so the bytes are written to disk first. body[0] is held
        // back from the file because it sets the record count below.
        const std::wstring path = KvFuzzWriteInput(body + 1, length - 1, "pdn.bin");
        CDrawingFile file;
        if (!file.OpenRead(path.c_str()))
            return 0;
        CPageStream stream;
        if (!stream.OpenContiguous(file, 0, 2048))
            return 0;
        CPdnRecordReader reader;
        entity* head = nullptr;
        entity* tail = nullptr;
        DWORD read = 0;
        // Adding 1 turns the byte's 0 to 255 into a request for 1 to 256 records, which may exceed
        // what the stream holds.
        reader.ReadRecords(stream, body[0] + 1u, head, tail, read);
        // The list is released whatever ReadRecords made of the input, so records linked before a
        // failure are freed too.
        FreeRecordList(head);
        break;
    }
    case 1: {
        CByteReader r(body, length);
        CObList list;
        CEntityCoder::ReadEntities(r, list, error);
        // CObList holds bare pointers and does not delete what they point to, so each entity is
        // deleted here, also after a read that stopped halfway.
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
        break;
    }
    case 2: {
        CByteReader r(body, length);
        CPageInfo page;
        CPageInfoCoder::Read(r, page, error);
        break;
    }
    default: {
        CByteReader r(body, length);
        CRefArea area;
        CRefAreaCoder::Read(r, area, error);
        break;
    }
    }
    return 0;
}
