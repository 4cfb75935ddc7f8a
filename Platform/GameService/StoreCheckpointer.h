#pragma once
// Makes the game center store's commits durable off the store's thread. The store commits to its
// write-ahead log without waiting for the disk; this thread, on a connection of its own, copies
// the log into the file and syncs it soon after each commit is asked for (the commits of a quarter
// second together), so that no store call waits for the disk and a commit is on the disk a moment after
// it returned.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

class StoreCheckpointer
{
public:
    explicit StoreCheckpointer(const std::string& path);
    // Syncs what was asked for before it returns.
    ~StoreCheckpointer();
    StoreCheckpointer(const StoreCheckpointer&) = delete;
    StoreCheckpointer& operator=(const StoreCheckpointer&) = delete;

    // Any thread: a commit is waiting to be made durable.
    void Request();

private:
    void Run();

    static constexpr std::chrono::milliseconds kGathering{250};
    std::string m_Path;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Requested = false;
    bool m_Stopping = false;
    std::thread m_Thread;
};
