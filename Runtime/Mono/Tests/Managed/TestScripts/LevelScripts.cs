// A script that keeps itself across a level change and waits for the load in a coroutine.
using System.Collections;
using CorvaEngine;

public class LevelWaiter : MonoBehaviour
{
    public IEnumerator WaitFor(string level)
    {
        Application.DontDestroyOnLoad(InternalGetGameObject());
        AsyncOperation operation = Application.LoadLevelAsync(level);
        LifeTrace.log += "asked:" + (operation == null ? "null" : "operation") + ";";
        yield return operation;
        LifeTrace.log += "resumed:" + Application.loadedLevel + ":" + Application.loadedLevelName + ";";
    }

    public void Begin(string level) { StartCoroutine(WaitFor(level)); }
}
