// The hoop game as the tests build it: the game's root off the origin facing +z, its spawn-point
// child, an active ball template away from the game (a sphere collider and a kinematic body without
// gravity), the basket's four trigger boxes named as the scene names them, and the recorders.
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public sealed class HoopFixture
    {
        public static readonly Vector3 kRoot = new Vector3(-3f, 0f, 2f);
        public static readonly Vector3 kSpawn = new Vector3(-3f, 1f, 2.5f);
        public const string kKey = "HoopGame";

        public SceneFixture scene;
        public ScoreRecorder scores;
        public BasketballGame game;
        public GameObject template;
        public Collider scoring, counting, resetting, quiet;

        public static HoopFixture Build()
        {
            HoopFixture h = new HoopFixture();
            h.scene = SceneFixture.Fresh();
            h.scores = new ScoreRecorder();
            ScoreRecordKeeper.Instance = h.scores;
            SceneFixture.Make("Steps", Vector3.zero, null).AddComponent<FixedStepCounter>();
            GameObject root = SceneFixture.Make("HoopGame", kRoot, null);
            SceneFixture.Make(ArcadeSceneNames.BallSpawnPoint, kSpawn, root);
            h.game = root.AddComponent<BasketballGame>();
            h.game.leaderboardKey = kKey;
            h.template = SceneFixture.Make("BallTemplate", new Vector3(40f, 40f, 40f), null);
            h.template.AddComponent<SphereCollider>().radius = 0.12f;
            Rigidbody body = h.template.AddComponent<Rigidbody>();
            body.useGravity = false;
            body.isKinematic = true;
            h.template.AddComponent<Basketball>();
            h.game.ballPrefab = h.template;
            h.game.bounceClip = Clip("bounce");
            h.game.grabClip = Clip("grab");
            h.game.timeUpClipA = Clip("timeUpA");
            h.game.timeUpClipB = Clip("timeUpB");
            h.game.bonusClip = Clip("bonus");
            h.game.scoreClips = new[] { Clip("score") };
            h.game.rimClips = new[] { Clip("rim") };
            h.game.ambientClips = new[] { Clip("ambient") };
            h.game.scoreText = TableFixture.MakeText("Score");
            h.game.pointsText = TableFixture.MakeText("Points");
            h.game.timeText = TableFixture.MakeText("Time");
            h.scoring = Trigger(ArcadeSceneNames.BasketScoreTrigger, new Vector3(-3f, 3f, 6f));
            h.counting = Trigger(ArcadeSceneNames.BasketCountTrigger, new Vector3(-3f, 2.5f, 6f));
            h.resetting = Trigger(ArcadeSceneNames.BasketResetTrigger, new Vector3(-3f, 3.5f, 6f));
            h.quiet = Trigger(ArcadeSceneNames.BasketQuietZone, new Vector3(-3f, 4f, 6f));
            return h;
        }

        static Collider Trigger(string name, Vector3 at)
        {
            GameObject made = SceneFixture.Make(name, at, null);
            BoxCollider box = made.AddComponent<BoxCollider>();
            box.size = new Vector3(0.6f, 0.1f, 0.6f);
            box.isTrigger = true;
            return box;
        }

        public static AudioClip Clip(string name)
        {
            AudioClip clip = AudioClip.Create(name, 64, 1, 8000, false, false);
            SceneFixture.Keep(clip);
            return clip;
        }

        public Basketball[] Balls()
        {
            Component[] found = game.gameObject.GetComponentsInChildren(typeof(Basketball), true);
            Basketball[] balls = new Basketball[found.Length];
            for (int i = 0; i < found.Length; ++i)
                balls[i] = (Basketball)found[i];
            return balls;
        }

        public string Sounds()
        {
            string heard = string.Join(",", scene.sounds.ToArray());
            scene.sounds.Clear();
            return heard;
        }
    }
}
