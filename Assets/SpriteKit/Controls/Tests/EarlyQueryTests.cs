// A query of the manager made in a frame before its own update polls and routes at once, and
// the update of that frame then polls nothing again: the query comes from a script made before
// the manager, whose Update runs first.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitControlsTests
{
    // Asks the manager in its Update whether the first pointer is over UI, and logs the asking and
    // the answer around whatever the asking routes.
    public class OverUIQuery : MonoBehaviour
    {
        public bool asking;

        public void Update()
        {
            if (!asking || !UIManager.Exists)
                return;
            RecordingControl.Log.Add("asked");
            RecordingControl.Log.Add("told " + UIManager.Instance.IsPointerOverUI(0));
        }
    }

    public static class EarlyQueryTests
    {
        [CorvaTest]
        public static IEnumerator AnEarlyQueryPollsOnceForTheFrame()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                OverUIQuery query = scene.stage.Made("Query").AddComponent(typeof(OverUIQuery)) as OverUIQuery;
                scene.Manager(PointerInputMode.MouseOnly);
                RecordingControl a = scene.Box("A", new Vector3(0f, 0f, 0f), 2f);
                yield return null;
                RecordingControl.Log.Clear();
                ControlsScene.Mouse(scene.Pixel(a.transform.position), true);
                query.asking = true;
                yield return null;
                ControlsScene.Expect("asked, A Down, told True", "the query polled and routed the press before answering, and the manager's update did not again");
                ControlsScene.Mouse(scene.Pixel(a.transform.position), false);
                yield return null;
                ControlsScene.Expect("asked, A Click, told True", "the release too, once, the mouse still over A");
                query.asking = false;
                yield return null;
                ControlsScene.Expect("A Hover", "without the query, the manager's own update routes");
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
