// The scene load of a load-scene button: waits for the next frame, then starts loading the level
// of the button's scene name in the background.
using System;
using System.Collections;
using CorvaEngine;

public sealed class LoadSceneRoutine : IEnumerator
{
    readonly UILoadSceneButton m_Owner;
    int m_State;
    object m_Current;

    public LoadSceneRoutine(UILoadSceneButton owner)
    {
        m_Owner = owner;
    }

    public object Current { get { return m_Current; } }

    public bool MoveNext()
    {
        switch (m_State)
        {
            case 0:
                m_State = 1;
                m_Current = null;
                return true;
            case 1:
                m_State = 2;
                // By name among the build's levels only; the loader reports a name it does not know.
                Application.LoadLevelAsync(m_Owner.sceneName);
                return false;
            default:
                return false;
        }
    }

    public void Reset()
    {
        throw new NotSupportedException("a scene load cannot be run again from its beginning");
    }
}
