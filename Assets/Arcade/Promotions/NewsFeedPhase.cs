// The three occasions at which a promotion is offered: the first entry into the arcade in a run,
// and the two returns to the foreground the bootstrap handles.
public enum NewsFeedPhase
{
    ArcadeEntry = 0,
    ResumeInArcade = 1,
    ResumeElsewhere = 2,
}
