// The message mapper of a modal panel: while enabled it holds every ordinary mapper and keeps
// answering the cabinet itself.
using CorvaEngine;

public class iCadeModalMessageMapper : iCadeController
{
    public MonoBehaviour target;
    public iCadeModalMessageEntry[] entries;

    public void OnEnable()
    {
        Hold();
    }

    public void OnDisable()
    {
        Release();
    }

    public void Hold()
    {
        mappersHeld = true;
    }

    public void Release()
    {
        mappersHeld = false;
    }

    public void LateUpdate()
    {
        Dispatch();
    }

    public void Dispatch()
    {
        if (target == null || entries == null)
            return;
        foreach (iCadeModalMessageEntry entry in entries)
        {
            if (entry != null && GetButtonDown((int)entry.button))
            {
                target.Invoke(entry.methodName, 0f);
                return;
            }
        }
    }
}
