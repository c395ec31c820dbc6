/*
 * Keeps one state object per open document in a process-wide table keyed by the document's
 * address. Lookups and removal take the table's mutex, but the state handed out is used outside
 * it. DropDrawingFileState must run before a document's address can be used again, or a new
 * document would find the old state.
 */
#include "files/DrawingFileState.h"

#include "common/SpecialReray.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

void DeleteRelayRows(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CSpecialReray*>(list.RemoveHead());
}

struct StateTable {
    std::mutex lock;
    std::map<const CLentraxDoc*, std::unique_ptr<CDrawingFileState>> states;
};

StateTable& TheStateTable()
{
    static StateTable table;
    return table;
}

}  // namespace

CDrawingFileState::~CDrawingFileState()
{
    DeleteRelayRows(m_SrcList);
    DeleteRelayRows(m_RgcList);
}

CDrawingFileState& DrawingFileState(const CLentraxDoc& doc)
{
    StateTable& t = TheStateTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto& slot = t.states[&doc];
    if (!slot)
        slot = std::make_unique<CDrawingFileState>();
    return *slot;
}

CDrawingFileState* FindDrawingFileState(const CLentraxDoc& doc)
{
    StateTable& t = TheStateTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.states.find(&doc);
    return it != t.states.end() ? it->second.get() : nullptr;
}

void DropDrawingFileState(const CLentraxDoc& doc)
{
    // Declared outside the locked block, so the state and its rows are destroyed after the mutex
    // is released.
    std::unique_ptr<CDrawingFileState> gone;
    {
        StateTable& t = TheStateTable();
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.states.find(&doc);
        if (it == t.states.end())
            return;
        gone = std::move(it->second);
        t.states.erase(it);
    }
}
