/*
 * Keeps the installed service in an atomic pointer; the release store pairs with the acquire load
 * across threads.
 */
#include "Platform/GameService/GameService.h"

#include <atomic>

namespace
{
std::atomic<GameService*> g_Service{nullptr};
} // namespace

void SetGameService(GameService* service)
{
    g_Service.store(service, std::memory_order_release);
}

GameService* GetGameService()
{
    return g_Service.load(std::memory_order_acquire);
}
