/*
 * Passes file paths between running programs as fixed-size blocks and acts on the ones received.
 * Outgoing notices go to programs that first identify themselves as peers. Incoming requests can
 * arrive on any thread, so Receive puts them in a queue under a mutex and posts a bare message;
 * the window's handlers then take the path from the queue. Paths from the queue are checked before
 * the frame is asked to open or refresh them.
 */
#include "app/ProgramRelay.h"

#include "app/AppFrameLink.h"
#include "app/FrameFileKind.h"
#include "common/FileKind.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/Path.h"
#include "platform/win/WinApi.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

bool KvFillRelayBlock(const CString& path, BYTE* block520)
{
    // Clearing first provides the terminating zero and leaves an empty block when the path is
    // refused.
    std::memset(block520, 0, kRelayBlockBytes);
    const std::u16string units = WideToUtf16(std::wstring_view(path.GetString(), path.GetLength()));
    // The limit counts UTF-16 units, so a character outside the basic plane takes two. 259 units
    // fill 518 bytes, and the last two stay zero.
    if (units.size() > static_cast<std::size_t>(kRelayPathMax))
        return false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The low byte goes first: "A" (0x0041) is stored as 41 00.
        block520[2 * i] = static_cast<BYTE>(units[i] & 0xFF);
        block520[2 * i + 1] = static_cast<BYTE>(units[i] >> 8);
    }
    return true;
}

CString KvReadRelayBlock(const BYTE* block520)
{
    std::u16string units;
    // The loop ends at the first zero or after 260 units, so a block without a zero is not read
    // past its end.
    for (int i = 0; i + 1 < kRelayBlockBytes; i += 2) {
        const char16_t u = static_cast<char16_t>(block520[i] | (block520[i + 1] << 8));
        if (u == 0)
            break;
        units.push_back(u);
    }
    const std::wstring wide = Utf16ToWide(units);
    return CString(wide.c_str());
}

// The peers object is borrowed, not owned, and must outlive its use here. With null, RelayToPeers
// sends nothing.
CProgramRelay::CProgramRelay(IRelayPeers* peers) : m_peers(peers) {}

bool CProgramRelay::IsPeerId(LRESULT answer)
{
    for (LRESULT id : kRelayPeerIds)
        if (answer == id)
            return true;
    return false;
}

// Another process names the file: only a regular file of a drawing kind
// whose head is drawing data is opened, never a device, folder or other file.
bool CProgramRelay::IsAcceptablePath(const CString& path)
{
    if (path.IsEmpty() || !IsDrawingFileKind(GetFileKind(path)))
        return false;
    const std::string native = KvNativePath(path);
    struct stat st {};
    // The type is tested before the file is opened, because opening a pipe, for example, could
    // block.
    if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::ifstream in(native, std::ios::binary);
    BYTE head[256] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // A file shorter than 256 bytes ends the read early, so the number of bytes really read is
    // passed on.
    const int got = static_cast<int>(in.gcount());
    return CDLL_Rawfile::IsKorvaneData(head, got) == 1;
}

int CProgramRelay::RelayToPeers(const CString& path)
{
    if (m_peers == nullptr)
        return 0;
    BYTE block[kRelayBlockBytes];
    // A path the block cannot hold whole is not sent at all: a cut path
    // would name another file.
    if (!KvFillRelayBlock(path, block))
        return 0;
    int sent = 0;
    for (const CString& program : m_peers->ListPrograms()) {
        LRESULT id = 0;
        // The query comes first, so a program that is silent or gives an unknown answer is not
        // sent the rewrite notice.
        if (!m_peers->Send(program, KV_RELAY_QUERY, block, id) || !IsPeerId(id))
            continue;
        LRESULT answer = 0;
        // A program counts as soon as it answers; the answer's value is not looked at, and Receive
        // itself replies 0 to this message.
        if (m_peers->Send(program, KV_RELAY_REWRITTEN_PEER, block, answer))
            ++sent;
    }
    return sent;
}

LRESULT CProgramRelay::Receive(UINT message, const BYTE* block520)
{
    if (message == KV_RELAY_QUERY)
        return kRelayOwnId;
    if (message != KV_RELAY_OPEN && message != KV_RELAY_REWRITTEN_PEER)
        return 0;
    const CString path = KvReadRelayBlock(block520);
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A flood of requests is not kept without bound.
        if (m_queue.size() >= 64)
            return 0;
        m_queue.emplace_back(message, path);
        window = m_window;
    }
    // The post happens after the lock is released and carries no path, since the handler fetches
    // it with TakeQueued.
    if (window != nullptr)
        ::PostMessage(window, message, 0, 0);
    return 0;
}

// Takes the oldest entry of one message kind and leaves the others in order, so an open handler
// cannot consume a rewrite notice.
bool CProgramRelay::TakeQueued(UINT message, CString& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (it->first == message) {
            path = it->second;
            m_queue.erase(it);
            return true;
        }
    }
    return false;
}

LRESULT CProgramRelay::OnOpenRequest()
{
    CString path;
    if (!TakeQueued(KV_RELAY_OPEN, path))
        return 0;
    if (!IsAcceptablePath(path)) {
        std::fprintf(stderr, "KorvaneG: an open request for a file that is no drawing was ignored: %ls\n",
                     path.GetString());
        return 0;
    }
    // The open reports a file that does not open.
    int page = FindFirstExistingPage(path, FALSE);
    // When no existing page is found, page 1 is asked for.
    if (page <= 0)
        page = 1;
    KvAppFrameLink().OpenDrawingOrProject(path, page);
    return 0;
}

LRESULT CProgramRelay::OnLocalRewrite(const CString& path, HWND ownMainWindow)
{
    if (!KvAppFrameLink().RefreshProjectEntry(path, FALSE))
        return 0;
    // SendMessage waits for the handler to return, so the pointer into path stays valid; a posted
    // message could outlive the string.
    if (ownMainWindow != nullptr)
        ::SendMessage(ownMainWindow, KV_RELAY_TO_PEERS, reinterpret_cast<WPARAM>(path.GetString()), 0);
    else
        RelayToPeers(path);
    return 1;
}

LRESULT CProgramRelay::OnPeerRewrite()
{
    CString path;
    if (!TakeQueued(KV_RELAY_REWRITTEN_PEER, path))
        return 0;
    // The notice is not relayed further, so a rewrite cannot bounce back and forth between
    // programs.
    if (IsAcceptablePath(path))
        KvAppFrameLink().RefreshProjectEntry(path, TRUE);
    return 0;
}
