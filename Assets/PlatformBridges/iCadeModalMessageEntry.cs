// One entry of a modal message mapper: the method invoked on the mapper's target when the input
// goes down.
[System.Serializable]
public class iCadeModalMessageEntry
{
    public string methodName;
    public iCadeButton button;
}
