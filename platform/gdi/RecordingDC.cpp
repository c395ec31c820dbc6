/*
 * Keeps the drawing calls made on a device: the constructor builds a DCImpl whose sink appends
 * each call it receives to a vector, and registers it. That vector is shared, so GetCalls reads
 * what the sink wrote and ClearCalls empties it for both.
 */
#include "platform/gdi/GdiImpl.h"

#include "platform/gdi/RecordingDC.h"

using namespace kvgdi;

namespace {

class RecordingSink : public CallSink {
public:
    explicit RecordingSink(std::shared_ptr<std::vector<GdiCall>> calls) : m_calls(std::move(calls)) {}
    void Call(const GdiCall& call) override { m_calls->push_back(call); }

private:
    std::shared_ptr<std::vector<GdiCall>> m_calls;
};

}  // namespace

CRecordingDC::CRecordingDC() : m_calls(std::make_shared<std::vector<GdiCall>>())
{
    auto d = std::make_unique<DCImpl>();
    d->kind = DevKind::Recording;
    // The sink goes in before RegisterDc, because d is moved away there.
    d->sink = std::make_unique<RecordingSink>(m_calls);
    Attach(RegisterDc(std::move(d)));
    m_owned = true;
}

CRecordingDC::~CRecordingDC() = default;

std::vector<GdiCall> CRecordingDC::GetCalls(bool includeNested) const
{
    // Copies are returned, so a later ClearCalls does not affect them.
    std::vector<GdiCall> out;
    for (const GdiCall& c : *m_calls)
        if (includeNested || !c.nested)
            out.push_back(c);
    return out;
}

std::vector<GdiCall> CRecordingDC::GetCalls(const char* name, bool includeNested) const
{
    std::vector<GdiCall> out;
    for (const GdiCall& c : *m_calls)
        if ((includeNested || !c.nested) && c.name == name)
            out.push_back(c);
    return out;
}

void CRecordingDC::ClearCalls() { m_calls->clear(); }
