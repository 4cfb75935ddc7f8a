// The cabinet reader's binding: switches the native reader on and off and copies its table into the
// one shared snapshot that every controller polls. Off the phone both do nothing, and the snapshot
// stays all released.
using System.Runtime.InteropServices;

public static class iCadeBinding
{
    [DllImport("__Internal")] static extern void _iCadeSetActive(bool active);
    [DllImport("__Internal")] static extern void iCadeUpdateState(ref iCadeState state);

    public static iCadeState state;

    static iCadeBinding()
    {
        for (int i = 0; i < iCadeState.InputCount; ++i)
            state[i] = false;
    }

    public static void SetActive(bool active)
    {
        if (!NativeBinding.Reach("_iCadeSetActive", active))
            return;
        _iCadeSetActive(active);
    }

    public static void UpdateState()
    {
        if (!NativeBinding.OnPhone)
            return;
        iCadeUpdateState(ref state);
    }
}
