// A ball of the ticket roll: finishes once, with the points of the scoring hole it drops into, with
// none in the gutter or when its time is up, and reports to its game.
using System.Collections;
using CorvaEngine;

public class TicketRollBall : MonoBehaviour
{
    public TicketRollGame game;
    public bool finished;

    void OnTriggerEnter(Collider other)
    {
        if (other == null || finished)
            return;
        string name = other.gameObject.name;
        if (name == ArcadeSceneNames.TicketRollHole)
        {
            ScoreHole hole = other.GetComponent<ScoreHole>();
            Finish(hole != null ? hole.points : 0);
        }
        else if (name == ArcadeSceneNames.TicketRollGutter)
        {
            Finish(0);
        }
    }

    public void StartLifetime(float seconds)
    {
        StartCoroutine(LifetimeRoutine(seconds));
    }

    public IEnumerator LifetimeRoutine(float seconds)
    {
        yield return new WaitForSeconds(seconds);
        Finish(0);
    }

    public void Finish(int points)
    {
        if (finished)
            return;
        finished = true;
        if (game != null)
            game.BallFinished(points);
        Destroy(gameObject);
    }

    // Off the lane without a report: the round it belonged to is over.
    public void Remove()
    {
        finished = true;
        Destroy(gameObject);
    }
}
