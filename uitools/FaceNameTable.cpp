// The kept face names of CFaceName (outside/entcore/FaceName.h). Built into
// this shared library rather than beside the entity classes, which are a
// static library: kept names compare by pointer, so the process must hold one
// table whichever of its modules links the entity classes.
#include "outside/entcore/FaceName.h"

#include <cstddef>
#include <mutex>
#include <unordered_map>

namespace {
// Bounds of the kept names: a drawing uses a few faces; past these a name is
// counted by its holders instead.
constexpr std::size_t kMostKept = 1024;
constexpr std::size_t kLongestKept = 64;

struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::wstring_view s) const noexcept { return std::hash<std::wstring_view>()(s); }
};

template <class Node>
struct KeptNames {
    std::mutex lock;
    // Keys view the kept nodes' own names, which never change or go.
    std::unordered_map<std::wstring_view, const Node*, ViewHash, std::equal_to<>> names;
};
}  // namespace

const CString& CFaceName::Empty()
{
    static const CString empty;
    return empty;
}

namespace {
// Never destroyed: kept names outlive every text, static ones included.
template <class Node>
KeptNames<Node>* KeptFaceTable()
{
    static auto* kept = new KeptNames<Node>;
    return kept;
}

// Every name a thread reads or makes is mostly the one it made last.
thread_local const void* t_lastKept = nullptr;
}  // namespace

const CFaceName::Node* CFaceName::Find(std::wstring_view name)
{
    if (name.empty())
        return nullptr;
    if (const auto* last = static_cast<const Node*>(t_lastKept); last && last->name.str() == name)
        return last;
    auto* kept = KeptFaceTable<Node>();
    if (name.size() <= kLongestKept) {
        std::lock_guard<std::mutex> hold(kept->lock);
        if (auto it = kept->names.find(name); it != kept->names.end()) {
            t_lastKept = it->second;
            return it->second;
        }
        if (kept->names.size() < kMostKept) {
            auto* node = new Node;
            node->name = CString(name);
            node->kept = true;
            kept->names.emplace(std::wstring_view(node->name.str()), node);
            t_lastKept = node;
            return node;
        }
    }
    auto* own = new Node;
    own->name = CString(name);
    return own;
}

int CFaceName::KeptCount()
{
    auto* kept = KeptFaceTable<Node>();
    std::lock_guard<std::mutex> hold(kept->lock);
    return static_cast<int>(kept->names.size());
}
