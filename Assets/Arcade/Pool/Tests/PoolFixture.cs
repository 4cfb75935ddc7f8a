// The pool table as the tests build it: the game on a table root off the origin (so that local and
// world positions differ), balls of radius 0.03 with sphere triggers and kinematic bodies as its
// children, the four cushions turned so that their forward axes point into the table, a pocket
// trigger, the table centre, and the recorders.
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public sealed class PoolFixture
    {
        public static readonly Vector3 kRoot = new Vector3(2f, 0.8f, 3f);
        public const float kRadius = 0.03f;
        public const string kKey = "PoolTable";

        public SceneFixture scene;
        public ScoreRecorder scores;
        public PoolGame game;
        public GameObject root;

        // Whether the cue ball's sphere is a trigger too: the physics reports no contact between two
        // triggers, so a contact test gives the cue ball a solid sphere (on a kinematic body, it pushes
        // nothing).
        public static bool cueTrigger = true;

        public static PoolFixture Build(params int[] numbers)
        {
            PoolFixture p = new PoolFixture();
            p.scene = SceneFixture.Fresh();
            p.scores = new ScoreRecorder();
            ScoreRecordKeeper.Instance = p.scores;
            SceneFixture.Make("Steps", Vector3.zero, null).AddComponent<FixedStepCounter>();
            p.root = SceneFixture.Make("PoolTable", kRoot, null);
            p.game = p.root.AddComponent<PoolGame>();
            p.game.leaderboardKey = kKey;
            for (int i = 0; i < numbers.Length; ++i)
            {
                GameObject ball = SceneFixture.Make("Ball" + numbers[i], p.Table(0.1f * i, 0f, 0f), p.root);
                SphereCollider sphere = ball.AddComponent<SphereCollider>();
                sphere.radius = kRadius;
                sphere.isTrigger = numbers[i] != 0 || cueTrigger;
                Rigidbody body = ball.AddComponent<Rigidbody>();
                body.useGravity = false;
                body.isKinematic = true;
                ball.AddComponent<PoolBall>().number = numbers[i];
            }
            p.game.cushionPlusX = p.Cushion("CushionPlusX", new Vector3(0.8f, 0f, 0f), -90f);
            p.game.cushionMinusX = p.Cushion("CushionMinusX", new Vector3(-0.8f, 0f, 0f), 90f);
            p.game.cushionPlusZ = p.Cushion("CushionPlusZ", new Vector3(0f, 0f, 1.4f), 180f);
            p.game.cushionMinusZ = p.Cushion("CushionMinusZ", new Vector3(0f, 0f, -1.4f), 0f);
            p.game.tableCenter = SceneFixture.Make("TableCentre", kRoot, p.root).transform;
            p.game.ballClickClip = Clip("click");
            p.game.pocketClip = Clip("pocket");
            p.game.cushionClip = Clip("cushion");
            p.game.gameEndClip = Clip("end");
            p.game.foulEndClip = Clip("foul");
            p.game.rackClip = Clip("rack");
            return p;
        }

        public Vector3 Table(float x, float y, float z)
        {
            return kRoot + new Vector3(x, y, z);
        }

        GameObject Cushion(string name, Vector3 at, float yaw)
        {
            GameObject cushion = SceneFixture.Make(name, Table(at.x, at.y, at.z), root);
            cushion.transform.rotation = Quaternion.Euler(0f, yaw, 0f);
            return cushion;
        }

        public GameObject Pocket(float x, float z)
        {
            GameObject pocket = SceneFixture.Make(ArcadeSceneNames.PoolPocket, Table(x, 0f, z), root);
            SphereCollider sphere = pocket.AddComponent<SphereCollider>();
            sphere.radius = 0.06f;
            sphere.isTrigger = true;
            return pocket;
        }

        public PoolBall Ball(int number)
        {
            foreach (PoolBall ball in game.balls)
            {
                if (ball.number == number)
                    return ball;
            }
            return null;
        }

        static AudioClip Clip(string name)
        {
            AudioClip clip = AudioClip.Create(name, 64, 1, 8000, false, false);
            SceneFixture.Keep(clip);
            return clip;
        }

        public string Sounds()
        {
            string heard = string.Join(",", scene.sounds.ToArray());
            scene.sounds.Clear();
            return heard;
        }

        public static void Near(Vector3 expected, Vector3 actual, double tolerance, string what)
        {
            TableFixture.Near(expected, actual, tolerance, what);
        }
    }
}
