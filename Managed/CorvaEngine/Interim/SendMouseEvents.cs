// Interim: the host's once-a-frame entry for mouse messages to scene objects.
namespace CorvaEngine
{
    public sealed class SendMouseEvents
    {
        static void DoSendMouseEvents(int mouseUsed, int skipRTCameras) {}
    }
}
