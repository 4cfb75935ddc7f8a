// Scripts that receive native messages: each records what it was given, so that the tests read
// the order and the managed form of every argument; one sends a message back while it is being
// delivered to.
using System;
using System.Runtime.InteropServices;
using System.Text;
using CorvaEngine;

public static class MessageTrace
{
    static StringBuilder trace = new StringBuilder();

    public static void Add(string entry)
    {
        trace.Append(entry).Append(';');
    }

    public static string Take()
    {
        string taken = trace.ToString();
        trace.Length = 0;
        return taken;
    }

    // The argument as the script sees it: its managed type and value, arrays element by element.
    public static string Describe(object value)
    {
        if (value == null)
            return "null";
        if (value is int)
            return "int:" + ((int)value).ToString(System.Globalization.CultureInfo.InvariantCulture);
        if (value is float)
            return "float:" + ((float)value).ToString("R", System.Globalization.CultureInfo.InvariantCulture);
        if (value is string)
            return "string:" + (string)value;
        object[] array = value as object[];
        if (array != null)
        {
            StringBuilder text = new StringBuilder("[");
            for (int i = 0; i < array.Length; ++i)
            {
                if (i > 0)
                    text.Append(',');
                text.Append(Describe(array[i]));
            }
            return text.Append(']').ToString();
        }
        return "other:" + value.GetType().FullName;
    }
}

public class QueueReceiver : MonoBehaviour
{
    // Set by the test: which object this script sits on.
    string label = "";

    void SetLabel(string value)
    {
        label = value;
    }

    void Receive(object value)
    {
        MessageTrace.Add(label + ":" + MessageTrace.Describe(value));
    }
}

// A second script on the same object, with the same method: one message reaches both.
public class SecondReceiver : MonoBehaviour
{
    void Receive(object value)
    {
        MessageTrace.Add("second:" + MessageTrace.Describe(value));
    }
}

public class QueueRelay : MonoBehaviour
{
    // The flat entry native plug-ins send through, reached as a script reaches it.
    [DllImport("__Internal")]
    static extern void CorvaSendMessage(string objectName, string methodName, string message);

    // Sends the text on to the object it names, from inside the delivery.
    void Relay(string target)
    {
        MessageTrace.Add("relay:" + target);
        CorvaSendMessage(target, "Receive", "relayed");
    }
}
