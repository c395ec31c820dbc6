#include "app/FormatFolderWatch.h"

#include "app/FormatList.h"
#include "platform/core/files/Path.h"
#include "platform/core/system/ChangeNotification.h"
#include "platform/core/system/KernelObject.h"
#include "platform/win/WinApi.h"

#include <chrono>

std::atomic<int> g_bWatcherRunning{0};
std::atomic<int> g_bWatcherStop{0};

namespace {

constexpr DWORD kWatchFilter =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE;
constexpr DWORD kWatchWaitMs = 1000;

void PostFolderChanged(HWND frame)
{
    ::PostMessage(frame, WM_COMMAND, MAKEWPARAM(ID_FORMAT_FOLDER_CHANGED, 0), 0);
}

}  // namespace

CFormatFolderWatch::CFormatFolderWatch(std::function<CString()> folder) : m_folder(std::move(folder)) {}

CFormatFolderWatch::~CFormatFolderWatch() { Shutdown(); }

int CFormatFolderWatch::StartAtCreation(HWND frame)
{
    const CString folder = m_folder();
    if (folder.IsEmpty())
        return 0;
    const bool network = folder.GetLength() >= 2 && folder[0] == L'\\' && folder[1] == L'\\';
    if (network || PathIsDirectory(folder)) {
        CollectFormatFilesThread(folder);
        return 1;
    }
    RestartFolderWatch(frame);
    PostFolderChanged(frame);
    return 2;
}

void CFormatFolderWatch::OnFormatFolderChanged(HWND frame)
{
    if (g_bFormatListBusy.load() != 0) {
        // Back to the end of the queue until the list is free: never dropped.
        PostFolderChanged(frame);
        return;
    }
    const CString folder = m_folder();
    std::lock_guard<std::mutex> lock(m_mutex);
    JoinFinishedWorkers();
    m_workers.emplace_back([folder] { CollectFormatFilesThread(folder); });
}

void CFormatFolderWatch::RestartFolderWatch(HWND frame)
{
    g_bWatcherStop = 1;
    if (m_watcher.joinable())
        m_watcher.join();
    g_bWatcherStop = 0;
    // Armed here rather than in the thread, so that a change made right
    // after the restart is not missed.
    HANDLE change = FindFirstChangeNotification(m_folder(), TRUE, kWatchFilter);
    g_bWatcherRunning = 1;
    m_watcher = std::thread([frame, change] { WatchFormatFolderThread(frame, change); });
}

void CFormatFolderWatch::Shutdown()
{
    g_bWatcherStop = 1;
    if (m_watcher.joinable())
        m_watcher.join();
    g_bWatcherStop = 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (std::thread& t : m_workers)
        if (t.joinable())
            t.join();
    m_workers.clear();
}

void CFormatFolderWatch::JoinFinishedWorkers()
{
    // A finished collection leaves the list free; a busy list may mean a
    // worker still runs, and that one is kept.
    if (g_bFormatListBusy.load() != 0)
        return;
    for (std::thread& t : m_workers)
        if (t.joinable())
            t.join();
    m_workers.clear();
}

UINT CFormatFolderWatch::WatchFormatFolderThread(HWND frame, HANDLE change)
{
    g_bWatcherRunning = 1;
    for (;;) {
        if (change != INVALID_HANDLE_VALUE && change != nullptr) {
            if (WaitForSingleObject(change, kWatchWaitMs) != WAIT_TIMEOUT) {
                PostFolderChanged(frame);
                FindNextChangeNotification(change);
            }
        } else {
            // Nothing to watch: the waits all time out, in short steps so
            // that a stop is seen soon.
            for (int i = 0; i < 10 && g_bWatcherStop.load() == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(kWatchWaitMs / 10));
        }
        if (g_bWatcherStop.load() != 0)
            break;
    }
    if (change != INVALID_HANDLE_VALUE && change != nullptr)
        FindCloseChangeNotification(change);
    g_bWatcherRunning = 0;
    return 0;
}
