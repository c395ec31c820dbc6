#pragma once
// The per-user channel between running programs of the family: each
// program listens on a local socket "<name>-<pid>.sock" in a folder only its
// user can enter ($XDG_RUNTIME_DIR/korvane, else /tmp/korvane-<uid>), and
// accepts only connections of the same user. A message is its number
// (4 bytes, little-endian) and the 520-byte path block; the answer is 4
// bytes. Every connect, send and receive has a time-out, so a hung program
// never holds up another.

#include "app/ProgramRelay.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class CRelayChannel : public IRelayPeers {
public:
    using Handler = std::function<LRESULT(UINT message, const BYTE* block520)>;

    // folder empty: DefaultFolder().
    explicit CRelayChannel(const CString& programName = L"KorvaneG", const std::string& folder = {});
    ~CRelayChannel() override;
    CRelayChannel(const CRelayChannel&) = delete;
    CRelayChannel& operator=(const CRelayChannel&) = delete;

    // Listens, handing every message to the handler on the channel's own
    // thread. False (and nothing listens) when the folder is not private to
    // the user or the socket cannot be made.
    bool Start(Handler handler);
    void Stop();
    bool IsListening() const { return m_listenFd >= 0; }

    std::vector<CString> ListPrograms() override;
    bool Send(const CString& program, UINT message, const BYTE* block520, LRESULT& answer) override;

    void SetTimeoutMs(int ms) { m_timeoutMs = ms; }
    const std::string& Folder() const { return m_folder; }
    const CString& Name() const { return m_name; }

    static std::string DefaultFolder();
    // Creates the folder (mode 0700) when missing; true when it is a real
    // folder (no link) owned by the user that nobody else may enter.
    static bool MakePrivateFolder(const std::string& folder);

private:
    void Listen();
    void Serve(int fd);

    CString m_name;
    std::string m_folder;
    std::string m_socketPath;
    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    int m_timeoutMs = 2000;
    Handler m_handler;
    std::thread m_thread;
};
