// Runs actions queued from any thread on the main thread, in queue order, at the next frame. An
// action queued while a pass runs waits for the next pass. The queue stays enabled when idle: an
// idle pass costs a lock and nothing else, and a disabled queue would never run later actions.
using System;
using System.Collections.Generic;
using CorvaEngine;

namespace Vantrel
{
    public class MainThreadQueue : MonoBehaviour
    {
        const string kActionFailed = "Vantrel.MainThreadQueue: a queued action failed: ";
        // Also the lock of the queue.
        readonly List<Action> m_Pending = new List<Action>();
        readonly List<Action> m_Running = new List<Action>();

        public void Enqueue(Action action)
        {
            lock (m_Pending)
                m_Pending.Add(action);
        }

        void Update()
        {
            lock (m_Pending)
            {
                m_Running.AddRange(m_Pending);
                m_Pending.Clear();
            }
            // An action that fails is logged; the actions after it still run, and none runs twice.
            for (int i = 0; i < m_Running.Count; ++i)
            {
                try
                {
                    m_Running[i]();
                }
                catch (Exception error)
                {
                    Debug.LogError(kActionFailed + error);
                }
            }
            m_Running.Clear();
        }
    }
}
