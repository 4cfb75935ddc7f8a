// The cabinet controller as the sessions and menus ask it: polled once a frame (Update) from the
// shared snapshot, it answers for each of the twelve inputs whether it is held, went down or went up
// since the poll before. A new, suspended or just resumed controller answers false to everything
// until ten ends of frame have passed since its Resume; the poll keeps running meanwhile, so an
// input held through the block never reads as a fresh press.
using System.Collections;
using CorvaEngine;

public class iCadeController : MonoBehaviour
{
    const string kReleaseRoutine = "ReleaseInputAfterFrames";
    const int kReleaseFrames = 10;
    // One yield object for every frame of a release (it carries no state), so that it allocates nothing.
    static readonly WaitForEndOfFrame s_EndOfFrame = new WaitForEndOfFrame();

    public iCadeState previous;
    public iCadeState current;
    public bool inputBlocked = true;
    public bool suspended = true;

    // Holds every ordinary mapper while a modal panel answers the cabinet itself.
    public static bool mappersHeld;

    public bool IsSuspended
    {
        get { return suspended; }
    }

    // A controller suspended before it started (a cabinet installed while the session is paused)
    // stays suspended through its start, until its Resume: otherwise the start's own release would
    // let the cabinet answer under the pause menu, and the menu input would be seen twice.
    bool m_Started;
    bool m_SuspendedBeforeStart;

    public void Start()
    {
        m_Started = true;
        if (m_SuspendedBeforeStart)
            return;
        Restart();
    }

    public void Restart()
    {
        Suspend();
        Resume();
    }

    public void Update()
    {
        Poll();
    }

    public void Poll()
    {
        iCadeBinding.UpdateState();
        previous = current;
        current = iCadeBinding.state;
    }

    // The range test is one unsigned comparison: negative inputs fail it too.
    static bool InRange(int input)
    {
        return (uint)input < (uint)iCadeState.InputCount;
    }

    public bool GetButton(int input)
    {
        if (inputBlocked || !InRange(input))
            return false;
        return current[input];
    }

    public bool GetButtonDown(int input)
    {
        if (inputBlocked || !InRange(input))
            return false;
        return current[input] && !previous[input];
    }

    public bool GetButtonUp(int input)
    {
        if (inputBlocked || !InRange(input))
            return false;
        return previous[input] && !current[input];
    }

    public bool GetButton(iCadeButton input) { return GetButton((int)input); }
    public bool GetButtonDown(iCadeButton input) { return GetButtonDown((int)input); }
    public bool GetButtonUp(iCadeButton input) { return GetButtonUp((int)input); }

    public void Suspend()
    {
        if (!m_Started)
            m_SuspendedBeforeStart = true;
        StopCoroutine(kReleaseRoutine);
        inputBlocked = true;
        suspended = true;
    }

    public void Resume()
    {
        m_SuspendedBeforeStart = false;
        suspended = false;
        StartCoroutine(kReleaseRoutine);
    }

    // Started and stopped by its name, so that Suspend ends a release that Resume began.
    public IEnumerator ReleaseInputAfterFrames()
    {
        int frames = 0;
        while (frames < kReleaseFrames)
        {
            yield return s_EndOfFrame;
            ++frames;
        }
        inputBlocked = false;
    }
}
