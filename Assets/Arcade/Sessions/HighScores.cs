// The stored high-score record: a container whose value type is one table entry as the session keeps
// it (the machine's own layout is the session's business).
public class HighScores
{
    public struct HighScoreEntry
    {
        // Set by nothing here; it still takes part in change detection.
        public string extra;
        public string name;
        public uint score;

        public HighScoreEntry(string extra, string name, uint score)
        {
            this.extra = extra;
            this.name = name;
            this.score = score;
        }

        public string Extra
        {
            get { return extra; }
            set { extra = value; }
        }

        public string Name
        {
            get { return name; }
            set { name = value; }
        }

        public uint Score
        {
            get { return score; }
            set { score = value; }
        }
    }
}
