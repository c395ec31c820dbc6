#pragma once
// CRecordingDC: a device that draws nothing and keeps every call made on it,
// with its arguments and the state it was made in, for tests of drawing
// code. Measuring works as on the screen (96 DPI).

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiCall.h"

#include <memory>
#include <vector>

class CRecordingDC : public CDC {
public:
    CRecordingDC();
    ~CRecordingDC() override;

    // The calls as the program made them; the parts of composite calls
    // (the lines of DrawText ...) only when includeNested is set.
    std::vector<GdiCall> GetCalls(bool includeNested = false) const;
    std::vector<GdiCall> GetCalls(const char* name, bool includeNested = false) const;
    void ClearCalls();

private:
    std::shared_ptr<std::vector<GdiCall>> m_calls;
};
