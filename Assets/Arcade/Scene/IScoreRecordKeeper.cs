// Where the mini-games' final scores go: the front-end's ticket tracker registers itself in
// ScoreRecordKeeper.Instance while it lives.
public interface IScoreRecordKeeper
{
    void RecordScore(int score, string key);
}
