/*
 * Starts leaderboard score loads for a managed object and keeps the native request behind a handle
 * field of that object. Both load calls fill a query and go through Start, which disposes of the
 * stored request, stores a new one, marks its state as loading and only then hands query and state
 * to the game service. The state is reference counted, so a load that holds it can outlive the
 * request that Dispose deletes.
 */
#include "Classes/EnginePlatform/LeaderboardRequest.h"

#include <memory>

#include "Classes/EnginePlatform/GameCenterLeaderboards.h"
#include "Classes/EnginePlatform/GameCenterPlayers.h"
#include "Platform/GameService/GameService.h"
#include "Runtime/Core/Logging/EngineLog.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
struct Request
{
    std::shared_ptr<LeaderboardRequestState> state;
};

MonoClassField* HandleField(MonoObject* owner)
{
    MonoClassField* field = owner ? mono_class_get_field_from_name(mono_object_get_class(owner), "m_InternalLeaderboard")
                                  : nullptr;
    if (owner && !field)
        ErrorString("GcLeaderboard has no m_InternalLeaderboard field: the leaderboard request is not kept");
    return field;
}

Request* RequestOf(MonoObject* owner)
{
    MonoClassField* field = HandleField(owner);
    void* handle = nullptr;
    if (field)
        mono_field_get_value(owner, field, &handle);
    return static_cast<Request*>(handle);
}

void StoreRequest(MonoObject* owner, Request* request)
{
    // Mono copies a value-type field from the address it is given, hence the address of the
    // pointer and not the pointer itself.
    if (MonoClassField* field = HandleField(owner))
        mono_field_set_value(owner, field, &request);
}

void Start(MonoObject* owner, const GameServiceLeaderboardQuery& query)
{
    // Checked before anything is allocated: without the field the new request could not be found
    // again to be deleted.
    if (!owner || !HandleField(owner))
        return;
    LeaderboardRequest::Dispose(owner);
    Request* request = new Request{std::make_shared<LeaderboardRequestState>(owner)};
    StoreRequest(owner, request);
    // Comes before the load is handed over, so the owner cannot be collected and IsLoading is true
    // from the load's first moment.
    request->state->BeginLoad();
    LoadLeaderboardScores(query, request->state);
}
} // namespace

LeaderboardRequestState::LeaderboardRequestState(MonoObject* owner) : m_Weak(mono_gchandle_new_weakref(owner, 0))
{
}

LeaderboardRequestState::~LeaderboardRequestState()
{
    // Frees the strong handle of a load that was dropped without reaching EndLoad.
    EndLoad();
    mono_gchandle_free(m_Weak);
}

MonoObject* LeaderboardRequestState::GetOwner() const
{
    // Null once the owner has been collected.
    return mono_gchandle_get_target(m_Weak);
}

void LeaderboardRequestState::BeginLoad()
{
    MonoObject* owner = GetOwner();
    // A second call while a handle is held takes no other one, which would overwrite the first and
    // leak it.
    if (owner && m_Strong.load() == 0)
        m_Strong = mono_gchandle_new(owner, 0);
}

void LeaderboardRequestState::EndLoad()
{
    // The exchange gives the handle to one caller only: a later EndLoad, or the destructor after a
    // completion, reads 0 and frees nothing.
    if (const uint32_t strong = m_Strong.exchange(0))
        mono_gchandle_free(strong);
}

void LeaderboardRequest::LoadScores(MonoObject* owner, const char* category, int rangeStart, int rangeLength,
                                    int playerScope, int timeScope)
{
    GameServiceLeaderboardQuery query;
    query.category = category ? category : "";
    query.rangeStart = rangeStart;
    query.rangeLength = rangeLength;
    query.playerScope = playerScope;
    query.timeScope = timeScope;
    Start(owner, query);
}

void LeaderboardRequest::LoadScoresWithUsers(MonoObject* owner, const char* category, int timeScope, MonoArray* userIDs)
{
    GameServiceLeaderboardQuery query;
    query.category = category ? category : "";
    query.rangeStart = 1;
    query.rangeLength = 10;
    query.playerScope = 0;
    query.timeScope = timeScope;
    query.playerIDs = PlayerIDArrayFromScripting(userIDs);
    Start(owner, query);
}

bool LeaderboardRequest::IsLoading(MonoObject* owner)
{
    Request* request = RequestOf(owner);
    return request && request->state->IsLoading();
}

void LeaderboardRequest::Dispose(MonoObject* owner)
{
    Request* request = RequestOf(owner);
    if (!request)
        return;
    // The field is cleared before the delete, so a second Dispose finds null. The delete drops
    // only the request's share of the state.
    StoreRequest(owner, nullptr);
    delete request;
}
