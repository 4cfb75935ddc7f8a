// One entry of an action mapper: the callback run when the input goes down.
using System;

[System.Serializable]
public class iCadeActionEntry
{
    public Action action;
    public iCadeButton button;
}
