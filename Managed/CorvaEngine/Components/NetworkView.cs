// The type a game object's accessor answers for the network view of a game object; no network view is registered in this player; scripts reach nothing
// else of it through this assembly.
namespace CorvaEngine
{
    public sealed class NetworkView : Behaviour
    {
    }
}
