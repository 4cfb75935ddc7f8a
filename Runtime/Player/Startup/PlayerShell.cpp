/*
 * Holds the one shell pointer, which is never null because null selects the do-nothing default.
 */
#include "Runtime/Player/Startup/PlayerShell.h"

namespace
{
class NoShell final : public PlayerShell
{
};
NoShell g_NoShell;
PlayerShell* g_Shell = &g_NoShell;
} // namespace

PlayerShell& GetPlayerShell()
{
    return *g_Shell;
}

void SetPlayerShell(PlayerShell* shell)
{
    g_Shell = shell ? shell : &g_NoShell;
}
