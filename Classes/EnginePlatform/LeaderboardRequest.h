#pragma once
// The native side of one managed GcLeaderboard, kept in its "m_InternalLeaderboard" handle field
// until Dispose. The request refers to its owner weakly; a load in flight holds it strongly until
// its completion, so a completion never reaches a collected object, also after Dispose.

#include <atomic>
#include <cstdint>

typedef struct _MonoObject MonoObject;
typedef struct _MonoArray MonoArray;

// Shared by the request and its load in flight.
class LeaderboardRequestState
{
public:
    explicit LeaderboardRequestState(MonoObject* owner);
    // Main thread or an attached thread.
    ~LeaderboardRequestState();
    LeaderboardRequestState(const LeaderboardRequestState&) = delete;
    LeaderboardRequestState& operator=(const LeaderboardRequestState&) = delete;
    MonoObject* GetOwner() const;
    bool IsLoading() const { return m_Strong.load() != 0; }
    void BeginLoad();
    // Main thread or an attached thread.
    void EndLoad();

private:
    uint32_t m_Weak;
    std::atomic<uint32_t> m_Strong{0};
};

namespace LeaderboardRequest
{
// A request already stored in the owner is replaced by the new one.
void LoadScores(MonoObject* owner, const char* category, int rangeStart, int rangeLength, int playerScope,
                int timeScope);
void LoadScoresWithUsers(MonoObject* owner, const char* category, int timeScope, MonoArray* userIDs);
bool IsLoading(MonoObject* owner);
void Dispose(MonoObject* owner);
} // namespace LeaderboardRequest
