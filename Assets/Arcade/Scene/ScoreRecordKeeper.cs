// The registered score keeper, none while the front-end has registered none.
public static class ScoreRecordKeeper
{
    public static IScoreRecordKeeper Instance;
}
