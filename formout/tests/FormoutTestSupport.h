#pragma once
// Devices and files for the format printer's tests: a recording device that
// answers the device capabilities of a printer of a chosen size, and format
// and symbol files written by the test.

#include "outside/entcore/Entity.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/gdi/RecordingDC.h"

#include <memory>

// A recording device with a printable area of w x h pixels.
class KvFormoutDevice {
public:
    KvFormoutDevice(int w, int h, bool landscape = false);
    ~KvFormoutDevice();
    KvFormoutDevice(const KvFormoutDevice&) = delete;
    KvFormoutDevice& operator=(const KvFormoutDevice&) = delete;

    CRecordingDC dc;

private:
    HDC m_printer = nullptr;
};

struct reference;
class CRefArea;

// Writes a format file of the entities (the list keeps them) on a paper code,
// with its reference block and area when given.
void KvWriteFormatFile(const CString& path, CObList& entities, int paperCode, reference* ref = nullptr,
                       CRefArea* area = nullptr);
// Frees the entities of a list.
void KvFreeEntities(CObList& list);
