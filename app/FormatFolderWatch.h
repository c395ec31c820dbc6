#pragma once
// The format folder's watcher and the collection workers. The watcher
// thread posts command 33176 to the frame whenever a file or folder name
// or a last-write time changes below the folder; the frame then collects
// the list again in a worker (or re-posts 33176 while the list is busy).
// Every thread started here is joined by Shutdown, so none outlives the
// frame or the list.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

enum : UINT {
    ID_FORMAT_FOLDER_CHANGED = 33176,
    ID_FORMAT_WATCH_RESTART = 33177,
};

extern std::atomic<int> g_bWatcherRunning;
extern std::atomic<int> g_bWatcherStop;

class CFormatFolderWatch {
public:
    // folder: read when a watcher or a collection starts (the settings may
    // change it in between).
    explicit CFormatFolderWatch(std::function<CString()> folder);
    ~CFormatFolderWatch();
    CFormatFolderWatch(const CFormatFolderWatch&) = delete;
    CFormatFolderWatch& operator=(const CFormatFolderWatch&) = delete;

    // At frame creation: an empty folder starts nothing; a network path or
    // an existing folder is collected once, here, without a watcher; any
    // other path starts the watcher and posts 33176. Returns what it did:
    // 0 nothing, 1 collected, 2 watching.
    int StartAtCreation(HWND frame);
    // Command 33176: re-posted while the list is busy, else one worker.
    void OnFormatFolderChanged(HWND frame);
    // Command 33177: stops the running watcher (waiting for it) and starts
    // a new one.
    void RestartFolderWatch(HWND frame);
    // Stops the watcher and waits for every worker.
    void Shutdown();

    bool IsWatching() const { return g_bWatcherRunning.load() != 0; }

private:
    // Waits on the folder's change notification (INVALID_HANDLE_VALUE for a
    // folder that does not exist: then it only waits for its stop flag).
    static UINT WatchFormatFolderThread(HWND frame, HANDLE change);
    void JoinFinishedWorkers();

    std::function<CString()> m_folder;
    std::thread m_watcher;
    std::mutex m_mutex;
    std::vector<std::thread> m_workers;
};
