// The end of a session, once, whichever comes first of the object's destruction and the
// application's quit (at the quit it runs while the ticket tracker that keeps the high scores is still
// there): the session's end, the score of a game still followed, then the machine goes.
public partial class EmuGameBase
{
    bool m_Released;

    public void ReleaseMachine()
    {
        if (m_Released)
            return;
        m_Released = true;
        EndSession();
        ReportGameAtRelease();
        DisposeMachine();
    }

    // A game the session still follows reports its score once.
    protected virtual void ReportGameAtRelease() { }


    public void OnApplicationQuit()
    {
        ReleaseMachine();
    }

    public void OnDestroy()
    {
        ReleaseMachine();
    }
}
