// The physics air-hockey table as the tests build it: a table root off the origin turned a quarter
// about y (its local z, along which the player's paddle reaches, is world +x), the puck, the
// two paddles and the walls and goals as children, with colliders and kinematic bodies. Walls,
// goals and paddles sit on the built-in layer "Water" (4), the puck's cast layer here; the guard's
// layer is "UI" (5). The recorders for analytics, sounds and scores are installed.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    // Counts the engine's fixed steps, so that a test can wait for the next one.
    public sealed class FixedStepCounter : MonoBehaviour
    {
        public static int steps;

        void FixedUpdate()
        {
            ++steps;
        }
    }

    public sealed class PuckTableFixture
    {
        public static readonly Vector3 kCenter = new Vector3(1f, 0.5f, -2f);
        public const string kKey = "PuckPhysics";
        public const int kTableLayer = 4;
        public const string kTableLayerName = "Water";
        public const string kGuardLayerName = "UI";
        // The table's inner half sizes in its own space: width along x, length along z.
        public const float kHalfWidth = 0.75f;
        public const float kHalfLength = 1.6f;

        public SceneFixture scene;
        public ScoreRecorder scores;
        public GameObject root;
        public AirHockeyPuck puck;
        public Rigidbody puckBody;
        public TunnelGuard guard;
        public AirHockeyPlayerPaddle player;
        public OpponentPaddle opponent;
        public SpriteText playerText;
        public SpriteText opponentText;

        // A point of the table's space (x across, z along, y above the surface) in the world.
        public Vector3 At(float x, float z)
        {
            return root.transform.TransformPoint(new Vector3(x, 0f, z));
        }

        public Vector3 Local(Vector3 world)
        {
            return root.transform.InverseTransformPoint(world);
        }

        public static PuckTableFixture Build()
        {
            PuckTableFixture t = new PuckTableFixture();
            t.scene = SceneFixture.Fresh();
            t.scores = new ScoreRecorder();
            ScoreRecordKeeper.Instance = t.scores;
            t.root = SceneFixture.Make("PuckTableRoot", kCenter, null);
            t.root.AddComponent<FixedStepCounter>();
            t.root.transform.rotation = Quaternion.Euler(0f, 90f, 0f);

            GameObject puckObject = t.Child("Puck", 0f, 0f);
            puckObject.AddComponent<SphereCollider>().radius = 0.1f;
            t.puckBody = Kinematic(puckObject);
            // Its own casts look at the table's layer only, so they never find the puck itself.
            puckObject.layer = 0;
            t.guard = puckObject.AddComponent<TunnelGuard>();
            t.puck = puckObject.AddComponent<AirHockeyPuck>();
            t.puck.leaderboardKey = kKey;
            t.puck.castLayerName = kTableLayerName;
            t.puck.guardLayerName = kGuardLayerName;
            t.puck.paddleHitClip = Clip("paddle");
            t.puck.goalClip = Clip("goal");
            t.puck.serveClip = Clip("serve");
            t.puck.winClip = Clip("win");
            t.puck.loseClip = Clip("lose");
            t.playerText = TableFixture.MakeText("PlayerLives");
            t.opponentText = TableFixture.MakeText("OpponentLives");
            t.puck.playerLivesText = t.playerText;
            t.puck.opponentLivesText = t.opponentText;

            GameObject playerObject = t.Child(ArcadeSceneNames.PuckPlayerPaddle, 0f, 0.5f);
            playerObject.AddComponent<SphereCollider>().radius = 0.2f;
            Kinematic(playerObject);
            t.player = playerObject.AddComponent<AirHockeyPlayerPaddle>();

            GameObject opponentObject = t.Child(ArcadeSceneNames.PuckOpponentPaddle, 0f, -1.2f);
            CapsuleCollider capsule = opponentObject.AddComponent<CapsuleCollider>();
            capsule.radius = 0.2f;
            capsule.height = 0.4f;
            Kinematic(opponentObject);
            t.opponent = opponentObject.AddComponent<OpponentPaddle>();

            // Walls along the two long sides and the two ends, 0.1 thick, their inner faces on the
            // table's edges; a goal box in front of each end wall, over the middle third.
            t.Box(ArcadeSceneNames.PuckWall, kHalfWidth + 0.05f, 0f, new Vector3(0.1f, 0.2f, 2f * kHalfLength + 0.2f));
            t.Box(ArcadeSceneNames.PuckWall, -kHalfWidth - 0.05f, 0f, new Vector3(0.1f, 0.2f, 2f * kHalfLength + 0.2f));
            t.Box(ArcadeSceneNames.PuckWall, 0f, kHalfLength + 0.05f, new Vector3(2f * kHalfWidth, 0.2f, 0.1f));
            t.Box(ArcadeSceneNames.PuckWall, 0f, -kHalfLength - 0.05f, new Vector3(2f * kHalfWidth, 0.2f, 0.1f));
            return t;
        }

        public GameObject Child(string name, float x, float z)
        {
            GameObject made = SceneFixture.Make(name, At(x, z), root);
            made.transform.localRotation = Quaternion.identity;
            return made;
        }

        public GameObject Box(string name, float x, float z, Vector3 size)
        {
            GameObject box = Child(name, x, z);
            box.layer = kTableLayer;
            box.AddComponent<BoxCollider>().size = size;
            return box;
        }

        // A goal at the given end (+1 the player's end at +z, -1 the far end), with a marker of the
        // given side unless the side is 0.
        public GameObject Goal(int end, int side)
        {
            GameObject goal = Box(ArcadeSceneNames.PuckGoal, 0f, end * (kHalfLength - 0.05f), new Vector3(0.5f, 0.2f, 0.1f));
            if (side != 0)
                goal.AddComponent<PuckGoalMarker>().side = side;
            return goal;
        }

        static Rigidbody Kinematic(GameObject made)
        {
            made.layer = kTableLayer;
            Rigidbody body = made.AddComponent<Rigidbody>();
            body.useGravity = false;
            body.isKinematic = true;
            return body;
        }

        static AudioClip Clip(string name)
        {
            AudioClip clip = AudioClip.Create(name, 64, 1, 8000, false, false);
            SceneFixture.Keep(clip);
            return clip;
        }

        // The puck put at a table point, at rest until the velocity is set, and moved there at once.
        public void PlacePuck(float x, float z, Vector3 velocity)
        {
            puck.transform.position = At(x, z);
            puck.velocity = velocity;
        }

        public Vector3 Direction(float x, float z)
        {
            return root.transform.TransformDirection(new Vector3(x, 0f, z));
        }

        // The test runner takes any yield but a frame count as one frame: these wait for the next
        // fixed step (with the kinematic moves it applies) and for a span of game time.
        public static IEnumerable FixedStep()
        {
            int before = FixedStepCounter.steps;
            for (int frame = 0; frame < 10 && FixedStepCounter.steps == before; ++frame)
                yield return null;
        }

        public static int Frames(float seconds)
        {
            return (int)System.Math.Ceiling(seconds * 60.0 - 1e-3);
        }

        public static IEnumerable Until(System.Func<bool> condition, float seconds)
        {
            float end = Time.time + seconds;
            while (!condition() && Time.time < end)
                yield return null;
        }

        public static void Near(Vector3 expected, Vector3 actual, double tolerance, string what)
        {
            TableFixture.Near(expected, actual, tolerance, what);
        }
    }
}
