// One entry of a message mapper: the method invoked on the mapper's target when the input goes down.
[System.Serializable]
public class iCadeMessageEntry
{
    public string methodName;
    public iCadeButton button;
}
