// A behaviour that listens to the master-server client's three script messages. No managed
// MasterServerEvent or NetworkConnectionError type exists in this build, so the handlers take
// the integer the engine sends.
using System.Text;
using CorvaEngine;

public class MasterServerListener : MonoBehaviour
{
    static StringBuilder trace = new StringBuilder();

    public static string Take()
    {
        string taken = trace.ToString();
        trace.Length = 0;
        return taken;
    }

    void OnMasterServerEvent(int masterServerEvent)
    {
        trace.Append("OnMasterServerEvent:").Append(masterServerEvent).Append(';');
    }

    void OnFailedToConnectToMasterServer(int error)
    {
        trace.Append("OnFailedToConnectToMasterServer:").Append(error).Append(';');
    }

    void OnDisconnectedFromMasterServer(int info)
    {
        trace.Append("OnDisconnectedFromMasterServer:").Append(info).Append(';');
    }
}
