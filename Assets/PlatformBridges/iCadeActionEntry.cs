// One entry of an action mapper: the callback run when the input goes down.
using System;

public class iCadeActionEntry
{
    public Action action;
    public iCadeButton button;
}
