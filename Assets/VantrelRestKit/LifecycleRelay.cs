// Forwards the application's pause message to listeners. Listeners may be added and removed from
// any thread: the set is replaced with compare-and-exchange, so no concurrent change is lost.
using System;
using System.Threading;
using CorvaEngine;

namespace Vantrel
{
    public class LifecycleRelay : MonoBehaviour
    {
        Action<bool> m_Listeners;

        public event Action<bool> ApplicationPaused
        {
            add
            {
                Action<bool> seen = m_Listeners;
                while (true)
                {
                    Action<bool> read = seen;
                    seen = Interlocked.CompareExchange(ref m_Listeners, (Action<bool>)Delegate.Combine(read, value), read);
                    if (seen == read)
                        return;
                }
            }
            remove
            {
                Action<bool> seen = m_Listeners;
                while (true)
                {
                    Action<bool> read = seen;
                    seen = Interlocked.CompareExchange(ref m_Listeners, (Action<bool>)Delegate.Remove(read, value), read);
                    if (seen == read)
                        return;
                }
            }
        }

        void OnApplicationPause(bool paused)
        {
            Action<bool> listeners = m_Listeners;
            if (listeners != null)
                listeners(paused);
        }
    }
}
