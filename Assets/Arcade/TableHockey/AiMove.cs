// What the table game's computer paddle does on one pass of its brain.
public enum AiMove
{
    // Nothing new: a move goes on, or none is wanted.
    None,
    // The move under way stops, so that the next pass decides afresh.
    Break,
    Home,
    Attack,
    PatrolLow,
    PatrolHigh,
}
