/*
 * Holds one process-wide pointer, null at start; replacing it deletes nothing.
 */
#include "Runtime/Network/NetworkManager.h"

namespace
{
NetworkManager* g_NetworkManager = nullptr;
} // namespace

NetworkManager* GetNetworkManager()
{
    return g_NetworkManager;
}

void SetNetworkManager(NetworkManager* manager)
{
    g_NetworkManager = manager;
}
