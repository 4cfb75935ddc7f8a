// Interim: the GUI entry point the host calls for windows.
namespace CorvaEngine
{
    public sealed class GUI
    {
        static void CallWindowDelegate() {}
    }
}
