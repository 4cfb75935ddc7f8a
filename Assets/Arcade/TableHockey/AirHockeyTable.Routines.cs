// The table game's routines: the serve, a goal with its flash, the text flash, and the computer
// paddle's brain and its moves, the last two started and stopped by their names.
using System.Collections;
using CorvaEngine;

public partial class AirHockeyTable
{
    public const float kFlashStep = 0.1f;
    public const int kFlashCount = 5;
    public const float kArrived = 0.1f;
    public const float kPatrolOffset = 0.55f;
    // One wait for every frame of the computer paddle: a frame of play allocates nothing.
    static readonly WaitForEndOfFrame s_EndOfFrame = new WaitForEndOfFrame();

    public IEnumerator ServeRoutine()
    {
        if (puck != null)
            puck.ResetPuck();
        yield return new WaitForSeconds(serveDelay);
        playing = true;
        Vector2 push = Random.insideUnitCircle;
        if (puck != null)
            puck.SetVelocity(new Vector3(push.x, 0f, push.y) * 1.0f);
    }

    public IEnumerator GoalRoutine(int side)
    {
        SceneSound.PlayAtCamera(goalClip);
        if (side == 0)
        {
            SetOpponentLives(opponentLives - 1);
            yield return StartCoroutine(FlashTextRoutine(opponentLivesText));
        }
        else
        {
            SetPlayerLives(playerLives - 1);
            yield return StartCoroutine(FlashTextRoutine(playerLivesText));
        }
        if (playerLives == 0 || opponentLives == 0)
            GameOver();
        else
            Serve();
    }

    // Five times hidden and shown, a tenth of a second each; without a text only the time passes.
    public IEnumerator FlashTextRoutine(SpriteText text)
    {
        for (int i = 0; i < kFlashCount; ++i)
        {
            if (text != null)
                text.Hide(true);
            yield return new WaitForSeconds(kFlashStep);
            if (text != null)
                text.Hide(false);
            yield return new WaitForSeconds(kFlashStep);
        }
    }

    public void RestartAi()
    {
        StopCoroutine("AiMoveRoutine");
        StopCoroutine("AiBrainRoutine");
        StartCoroutine("AiBrainRoutine");
    }

    public void StopAi()
    {
        StopCoroutine("AiMoveRoutine");
        StopCoroutine("AiBrainRoutine");
    }

    public void MoveAiTo(Vector3 target, float speed)
    {
        StopCoroutine("AiMoveRoutine");
        aiReady = false;
        aiTarget = target;
        aiMoveSpeed = speed;
        StartCoroutine("AiMoveRoutine");
    }

    // The computer's decisions while no move is under way, and the few that break one off; one
    // pass at the end of each frame.
    public IEnumerator AiBrainRoutine()
    {
        AiBrain brain = new AiBrain(playing);
        float threshold = tableCenter.x;
        aiReady = true;
        while (true)
        {
            if (opponentPaddle != null && puck != null)
            {
                Vector3 home = opponentPaddle.GetHomePosition();
                bool puckInOpponentHalf = puck.GetPosition().x < threshold;
                AiMove move = brain.Decide(playing, aiReady, puckInOpponentHalf);
                switch (move)
                {
                    case AiMove.Home:
                        MoveAiTo(home, aiReturnSpeed);
                        break;
                    case AiMove.Attack:
                        MoveAiTo(AttackTarget(puck.GetPosition()), aiAttackSpeed);
                        break;
                    case AiMove.PatrolLow:
                        MoveAiTo(home + new Vector3(0f, 0f, -kPatrolOffset), aiReturnSpeed);
                        break;
                    case AiMove.PatrolHigh:
                        MoveAiTo(home + new Vector3(0f, 0f, kPatrolOffset), aiReturnSpeed);
                        break;
                    case AiMove.Break:
                        StopCoroutine("AiMoveRoutine");
                        aiReady = true;
                        break;
                }
            }
            yield return s_EndOfFrame;
        }
    }

    // The puck's position kept inside the box the computer strikes in, before its goal.
    public Vector3 AttackTarget(Vector3 puckPosition)
    {
        return new Vector3(Mathf.Clamp(puckPosition.x, tableCenter.x - 1.4f, tableCenter.x - 0.2f), puckPosition.y,
                           Mathf.Clamp(puckPosition.z, tableCenter.z - 0.55f, tableCenter.z + 0.55f));
    }

    public IEnumerator AiMoveRoutine()
    {
        aiReady = false;
        while (opponentPaddle != null && (opponentPaddle.GetPosition() - aiTarget).magnitude > kArrived)
        {
            Vector3 at = opponentPaddle.GetPosition();
            Vector3 toTarget = aiTarget - at;
            float step = Mathf.Min(aiMoveSpeed * Time.deltaTime, toTarget.magnitude);
            opponentPaddle.SetPosition(at + toTarget.normalized * step);
            yield return s_EndOfFrame;
        }
        aiReady = true;
    }
}
