// The table game's computer paddle as a table of decisions: its three flags and the play flag of
// the previous pass in, the move it starts out. Kept apart from the routine so that each row can be
// checked on its own.
public sealed class AiBrain
{
    public bool armed;
    public bool patrolLow;
    public bool attacking;
    public bool wasPlaying;

    public AiBrain(bool playingAtStart)
    {
        wasPlaying = playingAtStart;
    }

    // One pass: ready = no move under way; puckInOpponentHalf = the puck's x below the centre's.
    public AiMove Decide(bool playing, bool ready, bool puckInOpponentHalf)
    {
        AiMove move = AiMove.None;
        if (!ready)
        {
            if (!playing && playing != wasPlaying)
            {
                armed = true;
                move = AiMove.Home;
            }
            else if (playing && armed && puckInOpponentHalf)
                move = AiMove.Break;
        }
        else if (!playing)
        {
            armed = true;
            move = AiMove.Home;
        }
        else if (puckInOpponentHalf && armed)
        {
            armed = false;
            attacking = true;
            move = AiMove.Attack;
        }
        else if (attacking)
        {
            armed = false;
            attacking = false;
            move = AiMove.Home;
        }
        else if (patrolLow)
        {
            armed = true;
            patrolLow = false;
            move = AiMove.PatrolLow;
        }
        else
        {
            armed = true;
            patrolLow = true;
            move = AiMove.PatrolHigh;
        }
        wasPlaying = playing;
        return move;
    }
}
