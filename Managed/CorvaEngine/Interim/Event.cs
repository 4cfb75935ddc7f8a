// Interim: the GUI event record; the host makes the master event current.
namespace CorvaEngine
{
    public sealed class Event
    {
        static void Internal_MakeMasterEventCurrent() {}
    }
}
