// The alley roll as the tests build it: the game's root off the origin facing +z with its lane-start
// child, an active ball template far below the lane (a sphere, a rigid body of mass 1, the clips),
// a tray template with its nine slots, a hint template, the lane's trigger zones, and the recorders.
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public sealed class AlleyFixture
    {
        public static readonly Vector3 kRoot = new Vector3(4f, 0.5f, -1f);
        public static readonly Vector3 kLaneStart = new Vector3(4.1f, 0.6f, -0.5f);
        public const string kKey = "AlleyRoll";

        public SceneFixture scene;
        public ScoreRecorder scores;
        public AlleyRollGame game;
        public GameObject template;

        public static AlleyFixture Build()
        {
            AlleyFixture a = new AlleyFixture();
            a.scene = SceneFixture.Fresh();
            a.scores = new ScoreRecorder();
            ScoreRecordKeeper.Instance = a.scores;
            SceneFixture.Make("Steps", Vector3.zero, null).AddComponent<FixedStepCounter>();
            GameObject camera = SceneFixture.Make("AlleyCamera", new Vector3(4f, 1.5f, -3f), null);
            camera.AddComponent<Camera>();
            camera.tag = "MainCamera";
            GameObject root = SceneFixture.Make("AlleyGame", kRoot, null);
            SceneFixture.Make(ArcadeSceneNames.AlleyLaneStart, kLaneStart, root);
            a.game = root.AddComponent<AlleyRollGame>();
            a.game.leaderboardKey = kKey;
            a.template = SceneFixture.Make("AlleyBallTemplate", new Vector3(0f, -500f, 0f), null);
            a.template.AddComponent<SphereCollider>().radius = 0.05f;
            Rigidbody body = a.template.AddComponent<Rigidbody>();
            body.useGravity = false;
            AlleyBall ball = a.template.AddComponent<AlleyBall>();
            ball.rollClip = Clip("roll");
            ball.pointClip10 = Clip("p10");
            ball.pointClip20 = Clip("p20");
            ball.pointClip30 = Clip("p30");
            ball.pointClip40 = Clip("p40");
            ball.pointClip50 = Clip("p50");
            ball.pointClip100 = Clip("p100");
            a.game.ballPrefab = a.template;
            GameObject trayTemplate = SceneFixture.Make("TrayTemplate", new Vector3(0f, -600f, 0f), null);
            for (int i = 0; i < 9; ++i)
                SceneFixture.Make(string.Format(ArcadeSceneNames.AlleyTraySlotFormat, i), Vector3.zero, trayTemplate);
            a.game.trayPrefab = trayTemplate;
            a.game.hintPrefab = SceneFixture.Make("HintTemplate", new Vector3(0f, -700f, 0f), null);
            a.game.startClip = Clip("start");
            a.game.throwClip = Clip("throw");
            a.game.throwVoiceA = Clip("voice");
            a.game.throwVoiceB = Clip("voice");
            a.game.gameOverClip = Clip("over");
            a.game.scoreText = TableFixture.MakeText("AlleyScore");
            a.game.ballsText = TableFixture.MakeText("AlleyBalls");
            return a;
        }

        public static Collider Zone(string name, Vector3 at, GameObject parent)
        {
            GameObject made = SceneFixture.Make(name, at, parent);
            BoxCollider box = made.AddComponent<BoxCollider>();
            box.size = new Vector3(0.2f, 0.2f, 0.2f);
            box.isTrigger = true;
            return box;
        }

        public static AudioClip Clip(string name)
        {
            AudioClip clip = AudioClip.Create(name, 64, 1, 8000, false, false);
            SceneFixture.Keep(clip);
            return clip;
        }

        public static POINTER_INFO Pointer(PointerEvent kind, Vector3 origin, Vector3 direction)
        {
            POINTER_INFO pointer = default(POINTER_INFO);
            pointer.pointerEvent = kind;
            pointer.hitCamera = Camera.main;
            pointer.currentRay = new Ray(origin, direction);
            return pointer;
        }

        // A press at x on the lane from in front of it, and a release rise higher and dx to the side.
        public AlleyBall Swipe(float x, float rise, float dx)
        {
            Vector3 press = new Vector3(x, 1f, -2f);
            game.OnPointer(Pointer(PointerEvent.Down, press, Vector3.forward));
            int before = game.ballsInPlay;
            game.OnPointer(Pointer(PointerEvent.Up, press + new Vector3(0f, rise, 0f), new Vector3(dx, 0f, 1f)));
            if (game.ballsInPlay == before)
                return null;
            AlleyBall newest = null;
            foreach (Component found in game.gameObject.GetComponentsInChildren(typeof(AlleyBall), true))
                newest = (AlleyBall)found;
            return newest;
        }

        public string Sounds()
        {
            string heard = string.Join(",", scene.sounds.ToArray());
            scene.sounds.Clear();
            return heard;
        }
    }
}
