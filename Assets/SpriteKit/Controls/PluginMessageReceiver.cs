// The game object native plug-ins send their messages to (the engine's native-to-script message
// path calls a named method of a named object with one text). Each of its five message methods
// raises a static event, so that scripts subscribe without holding the receiver. One receiver
// exists; it survives scene loads.
using System;
using CorvaEngine;

public delegate void PluginTextListener(string text);

public class PluginMessageReceiver : MonoBehaviour
{
    // The object's name and the five method names are what the native side sends to.
    public const string kObjectName = "PluginMessageReceiver";
    public const string kFirstMessage = "OnPluginMessage1";
    public const string kSecondMessage = "OnPluginMessage2";
    public const string kThirdMessage = "OnPluginMessage3";
    public const string kTextMessage = "OnPluginText";
    public const string kFifthMessage = "OnPluginMessage5";

    static PluginMessageReceiver instance;
    static Action firstEvent;
    static Action secondEvent;
    static Action thirdEvent;
    static PluginTextListener textEvent;
    static Action fifthEvent;

    public static PluginMessageReceiver Instance
    {
        get
        {
            if (instance == null)
            {
                GameObject holder = new GameObject(kObjectName);
                holder.AddComponent(typeof(PluginMessageReceiver));
            }
            return instance;
        }
        set { instance = value; }
    }

    public static void AddFirstListener(Action listener) { firstEvent += listener; }
    public static void RemoveFirstListener(Action listener) { firstEvent -= listener; }
    public static void AddSecondListener(Action listener) { secondEvent += listener; }
    public static void RemoveSecondListener(Action listener) { secondEvent -= listener; }
    public static void AddThirdListener(Action listener) { thirdEvent += listener; }
    public static void RemoveThirdListener(Action listener) { thirdEvent -= listener; }
    public static void AddTextListener(PluginTextListener listener) { textEvent += listener; }
    public static void RemoveTextListener(PluginTextListener listener) { textEvent -= listener; }
    public static void AddFifthListener(Action listener) { fifthEvent += listener; }
    public static void RemoveFifthListener(Action listener) { fifthEvent -= listener; }

    public virtual void Awake()
    {
        if (instance != null && instance != this)
        {
            Destroy(gameObject);
            return;
        }
        instance = this;
        gameObject.name = kObjectName;
        DontDestroyOnLoad(gameObject);
    }

    public void OnPluginMessage1(string ignored) { Raise(firstEvent); }
    public void OnPluginMessage2(string ignored) { Raise(secondEvent); }
    public void OnPluginMessage3(string ignored) { Raise(thirdEvent); }
    public void OnPluginMessage5(string ignored) { Raise(fifthEvent); }

    // A message without a text hands the listeners an empty one.
    public void OnPluginText(string text)
    {
        PluginTextListener listeners = textEvent;
        if (listeners != null)
            listeners(text ?? "");
    }

    static void Raise(Action listeners)
    {
        if (listeners != null)
            listeners();
    }
}
