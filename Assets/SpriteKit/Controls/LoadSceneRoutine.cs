// The scene load of a load-scene button: waits for the next frame, then starts loading the level
// of the button's scene name in the background.
using CorvaEngine;

public sealed class LoadSceneRoutine : StepRoutine
{
    readonly UILoadSceneButton m_Owner;

    public LoadSceneRoutine(UILoadSceneButton owner) : base("a scene load")
    {
        m_Owner = owner;
    }

    protected override bool Step(int step, out object wait)
    {
        wait = null;
        if (step == 0)
            return true;
        // By name among the build's levels only; the loader reports a name it does not know.
        Application.LoadLevelAsync(m_Owner.sceneName);
        return false;
    }
}
