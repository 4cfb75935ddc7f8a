// The base of the managers that receive native callbacks: native glue sends its engine messages
// to a game object named with the manager type's full name, so each manager gets such an object,
// a child of one shared host that survives scene loads. The host also carries the lifecycle relay
// and the main-thread queue.
using System;
using CorvaEngine;

namespace Vantrel
{
    public class EventManagerBase : MonoBehaviour
    {
        // At most nine characters.
        public const string kHostName = "KitHost";
        const string kInitializeFailed = "Vantrel.EventManagerBase: could not create the manager ";
        const string kInitializeFailedObject = "; native messages to the game object ";
        const string kInitializeFailedEnd = " are dropped";

        static LifecycleRelay s_LifecycleRelay;
        static MainThreadQueue s_MainThreadQueue;
        static GameObject s_Host;

        public EventManagerBase()
        {
        }

        public static LifecycleRelay GetLifecycleRelay()
        {
            if (s_LifecycleRelay == null)
                s_LifecycleRelay = FindOrCreateHost().AddComponent<LifecycleRelay>();
            return s_LifecycleRelay;
        }

        public static void EnsureLifecycleRelay()
        {
            GetLifecycleRelay();
        }

        public static MainThreadQueue GetMainThreadQueue()
        {
            return s_MainThreadQueue;
        }

        public static void EnsureMainThreadQueue()
        {
            if (s_MainThreadQueue != null)
                return;
            s_MainThreadQueue = (MainThreadQueue)CorvaEngine.Object.FindObjectOfType(typeof(MainThreadQueue));
            if (s_MainThreadQueue == null)
                s_MainThreadQueue = FindOrCreateHost().AddComponent<MainThreadQueue>();
        }

        public static GameObject FindOrCreateHost()
        {
            if (s_Host != null)
                return s_Host;
            s_Host = GameObject.Find(kHostName);
            if (s_Host == null)
            {
                s_Host = new GameObject(kHostName);
                DontDestroyOnLoad(s_Host);
            }
            return s_Host;
        }

        public static void Initialize(Type managerType)
        {
            if (CorvaEngine.Object.FindObjectOfType(managerType) is MonoBehaviour)
                return;
            try
            {
                GameObject host = FindOrCreateHost();
                GameObject manager = new GameObject(managerType.FullName);
                manager.AddComponent(managerType);
                manager.transform.parent = host.transform;
                DontDestroyOnLoad(manager);
            }
            catch (Exception)
            {
                Debug.LogWarning(kInitializeFailed + managerType.FullName + kInitializeFailedObject + managerType.FullName +
                                 kInitializeFailedEnd);
            }
        }

        // Wake-up: the object takes the name native messages address.
        protected virtual void Awake()
        {
            gameObject.name = GetType().FullName;
            DontDestroyOnLoad(this);
        }
    }
}
