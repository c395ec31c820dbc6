#pragma once
// Notices between running programs of the drawing family: "this drawing was
// rewritten" and "open this drawing". A notice carries one path in a
// 520-byte block (UTF-16 text with its terminating zero, at most 259
// characters). Peers are found and reached through an IRelayPeers (the
// per-user channel of RelayChannel.h); the frame's message handlers call
// the On... members.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <deque>
#include <mutex>
#include <vector>

enum : UINT {
    KV_RELAY_QUERY = 0xB000,          // answers the identification value
    KV_RELAY_OPEN = 0xB001,           // open the path of the block
    KV_RELAY_REWRITTEN_LOCAL = 0xB002, // wParam: a path this program rewrote
    KV_RELAY_REWRITTEN_PEER = 0xB003, // a peer rewrote the path of the block
    KV_RELAY_TO_PEERS = 0x8386,       // wParam: a path to pass to every peer
};

constexpr int kRelayBlockBytes = 520;
constexpr int kRelayPathMax = 259;

// What this program answers to KV_RELAY_QUERY; companion programs answer one
// of the six peer values. Two copies of this program never relay to each
// other, since the own value is not a peer value.
constexpr LRESULT kRelayOwnId = 0x4B564701;
constexpr LRESULT kRelayPeerIds[6] = {0x4B565001, 0x4B565002, 0x4B565003, 0x4B565004, 0x4B565005, 0x4B565006};

// The path into a cleared block; false (block cleared) when it does not fit.
bool KvFillRelayBlock(const CString& path, BYTE* block520);
// The path of a block, up to its first zero (the last unit always ends it).
CString KvReadRelayBlock(const BYTE* block520);

class IRelayPeers {
public:
    virtual ~IRelayPeers() = default;
    // The running programs of the family other than this one.
    virtual std::vector<CString> ListPrograms() = 0;
    // Sends one message with its block and waits, with a time-out, for the
    // answer; false when the program did not answer.
    virtual bool Send(const CString& program, UINT message, const BYTE* block520, LRESULT& answer) = 0;
};

class CProgramRelay {
public:
    explicit CProgramRelay(IRelayPeers* peers = nullptr);
    void SetPeers(IRelayPeers* peers) { m_peers = peers; }
    // Where received requests are posted (the main frame).
    void SetWindow(HWND window) { m_window = window; }

    static bool IsPeerId(LRESULT answer);
    // A path another program may ask us to open or refresh: an existing
    // regular file whose name and head are those of a drawing.
    static bool IsAcceptablePath(const CString& path);

    // KV_RELAY_TO_PEERS: the path goes with KV_RELAY_REWRITTEN_PEER to every
    // program that answers a peer value. How many took it.
    int RelayToPeers(const CString& path);

    // A message that came in over the channel (any thread): the query is
    // answered at once; open and rewrite requests are queued and posted to
    // the window. Nothing else is taken from outside the process.
    LRESULT Receive(UINT message, const BYTE* block520);

    // The frame's handlers, on the user-interface thread.
    LRESULT OnOpenRequest();
    LRESULT OnLocalRewrite(const CString& path, HWND ownMainWindow);
    LRESULT OnPeerRewrite();

private:
    bool TakeQueued(UINT message, CString& path);

    IRelayPeers* m_peers;
    HWND m_window = nullptr;
    std::mutex m_mutex;
    std::deque<std::pair<UINT, CString>> m_queue;
};
