// A controller that invokes a named method on its target when one of its entries' inputs goes down:
// at most one a frame, the earliest entry whose input went down; nothing while the mappers are held.
// Dispatched in LateUpdate, after the frame's poll.
using CorvaEngine;

public class iCadeMessageMapper : iCadeController
{
    public MonoBehaviour target;
    public iCadeMessageEntry[] entries;

    public void LateUpdate()
    {
        Dispatch();
    }

    public void Dispatch()
    {
        if (target == null || entries == null || mappersHeld)
            return;
        foreach (iCadeMessageEntry entry in entries)
        {
            if (entry != null && GetButtonDown((int)entry.button))
            {
                target.Invoke(entry.methodName, 0f);
                return;
            }
        }
    }
}
