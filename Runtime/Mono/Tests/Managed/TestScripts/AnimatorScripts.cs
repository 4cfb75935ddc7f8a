// Scripts on objects that an Animator plays: animation events of animator clips and the move
// callback, each writing what it got into the shared trace.
using CorvaEngine;

public class AnimatorEventScript : MonoBehaviour
{
    void Step() { LifeTrace.log += "Step;"; }
    void Late(float v) { LifeTrace.log += "Late:" + v.ToString("R") + ";"; }
}

// Takes the root motion: puts its object at a place of its own each move.
public class AnimatorMoveScript : MonoBehaviour
{
    public static int moves;
    void OnAnimatorMove()
    {
        moves++;
        LifeTrace.log += "move;";
        transform.position = new Vector3(moves, 2, 3);
    }
}

// GameObject.SampleAnimation from a script: "ok", or the name of the exception it raised.
public static class SampleAnimationCaller
{
    public static string Sample(GameObject target, AnimationClip clip, float time)
    {
        try
        {
            target.SampleAnimation(clip, time);
            return "ok";
        }
        catch (System.Exception e)
        {
            return e.GetType().Name;
        }
    }
}
