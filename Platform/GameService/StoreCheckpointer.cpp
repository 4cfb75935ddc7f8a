#include "Platform/GameService/StoreCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

StoreCheckpointer::StoreCheckpointer(const std::string& path) : m_Path(path)
{
    m_Thread = std::thread([this] { Run(); });
}

StoreCheckpointer::~StoreCheckpointer()
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Stopping = true;
    }
    m_Wake.notify_one();
    m_Thread.join();
}

void StoreCheckpointer::Request()
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Requested = true;
    }
    m_Wake.notify_one();
}

void StoreCheckpointer::Run()
{
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(m_Path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    {
        // The store's own connection still commits to the log; its close copies the log in.
        sqlite3_close(database);
        database = nullptr;
    }
    else
        sqlite3_busy_timeout(database, 100);
    std::unique_lock<std::mutex> lock(m_Lock);
    int retries = 0;
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_Requested || m_Stopping; });
        // Commits that come close together are copied in one checkpoint: each checkpoint holds
        // the log's first read lock while it copies and syncs, and a reader on the store's thread that
        // meets it retries, sleeping inside SQLite, so checkpoints are kept few.
        m_Wake.wait_for(lock, kGathering, [this] { return m_Stopping; });
        const bool stopping = m_Stopping;
        m_Requested = false;
        lock.unlock();
        // A passive checkpoint never holds up a writer; what another process's reader still
        // needs, or what was committed meanwhile, is copied on a later request.
        int logged = 0;
        int copied = 0;
        const int result = database ? sqlite3_wal_checkpoint_v2(database, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                                &logged, &copied)
                                    : SQLITE_OK;
        lock.lock();
        if (stopping)
            break;
        retries = m_Requested ? 0 : retries + 1;
        if ((result == SQLITE_BUSY || copied < logged) && retries < 200)
        {
            // Another connection is checkpointing or reading old pages: try again shortly (for
            // about a second; the next commit asks again).
            m_Requested = true;
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            lock.lock();
        }
    }
    lock.unlock();
    sqlite3_close(database);
}
