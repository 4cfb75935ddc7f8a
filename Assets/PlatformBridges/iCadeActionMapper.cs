// A controller that runs a callback when one of its entries' inputs goes down: at most one a frame,
// the earliest entry whose input went down. Dispatched in LateUpdate, after the frame's poll.
public class iCadeActionMapper : iCadeController
{
    public iCadeActionEntry[] entries;

    public void LateUpdate()
    {
        Dispatch();
    }

    public void Dispatch()
    {
        if (entries == null || mappersHeld)
            return;
        foreach (iCadeActionEntry entry in entries)
        {
            if (entry == null || entry.action == null)
                continue;
            if (GetButtonDown((int)entry.button))
            {
                entry.action();
                return;
            }
        }
    }
}
