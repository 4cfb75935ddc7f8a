// The table game as the tests build it: a table root at a centre off the origin, turned a quarter
// about y as the scene's table is (its right vector is -z and its forward +x, so the wall normals
// point into the table), the two paddles and the puck at their homes, the main camera above, and
// the recorders for analytics, sounds and scores installed. The game's own frame step stays off
// (not engaged) unless a test engages it, so the steps a test makes are the only ones.
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public sealed class ScoreRecorder : IScoreRecordKeeper
    {
        public readonly List<string> records = new List<string>();

        public void RecordScore(int score, string key)
        {
            records.Add(score + " " + key);
        }
    }

    public sealed class TableFixture
    {
        public static readonly Vector3 kCenter = new Vector3(2f, 0.5f, -1f);
        public const string kKey = "PuckTable";

        public SceneFixture scene;
        public ScoreRecorder scores;
        public AirHockeyTable table;
        public TablePaddle player;
        public TablePaddle opponent;
        public TablePuck puck;
        public Camera camera;
        public GameObject root;

        public static Vector3 At(float x, float z)
        {
            return kCenter + new Vector3(x, 0f, z);
        }

        public static TableFixture Build()
        {
            TableFixture fixture = new TableFixture();
            fixture.scene = SceneFixture.Fresh();
            fixture.scores = new ScoreRecorder();
            ScoreRecordKeeper.Instance = fixture.scores;
            OrientationManager.currentOrientation = 1;
            GameObject cameraObject = SceneFixture.Make("TableCamera", kCenter + new Vector3(0f, 3f, 0f), null);
            cameraObject.transform.rotation = Quaternion.Euler(90f, 0f, 0f);
            fixture.camera = cameraObject.AddComponent<Camera>();
            fixture.camera.nearClipPlane = 0.3f;
            fixture.camera.farClipPlane = 100f;
            cameraObject.tag = "MainCamera";
            fixture.root = SceneFixture.Make("TableRoot", kCenter, null);
            fixture.root.transform.rotation = Quaternion.Euler(0f, 90f, 0f);
            fixture.player = Piece<TablePaddle>("PlayerPaddle", At(1.2f, 0f));
            fixture.opponent = Piece<TablePaddle>("OpponentPaddle", At(-1.2f, 0f));
            fixture.puck = Piece<TablePuck>("Puck", At(0.6f, 0f));
            fixture.player.SetHomePosition(At(1.2f, 0f));
            fixture.opponent.SetHomePosition(At(-1.2f, 0f));
            fixture.puck.SetHomePosition(At(0.6f, 0f));
            fixture.table = SceneFixture.Make("PuckTable").AddComponent<AirHockeyTable>();
            fixture.table.leaderboardKey = kKey;
            fixture.table.tableRoot = fixture.root.transform;
            fixture.table.playerPaddle = fixture.player;
            fixture.table.opponentPaddle = fixture.opponent;
            fixture.table.puck = fixture.puck;
            fixture.table.paddleHitClip = Clip("paddle");
            fixture.table.wallHitClip = Clip("wall");
            fixture.table.goalClip = Clip("goal");
            fixture.table.startClip = Clip("start");
            fixture.table.winClip = Clip("win");
            fixture.table.loseClip = Clip("lose");
            return fixture;
        }

        static T Piece<T>(string name, Vector3 at) where T : MonoBehaviour
        {
            return SceneFixture.Make(name, at, null).AddComponent<T>();
        }

        static AudioClip Clip(string name)
        {
            AudioClip clip = AudioClip.Create(name, 64, 1, 8000, false, false);
            SceneFixture.Keep(clip);
            return clip;
        }

        // The centre, halves and plane the game takes at Engage, without the rest of Engage.
        public void TakeTable()
        {
            table.tableCenter = kCenter;
            table.tablePlane = new Plane(Vector3.up, kCenter);
            table.playerHalfMax = new Vector2(kCenter.x + 1.6f, kCenter.z + 0.75f);
            table.playerHalfMin = new Vector2(kCenter.x, kCenter.z - 0.75f);
            table.opponentHalfMax = new Vector2(kCenter.x, kCenter.z + 0.75f);
            table.opponentHalfMin = new Vector2(kCenter.x - 1.6f, kCenter.z - 0.75f);
        }

        // A pointer record of the camera with a ray straight down onto the table at (x, z).
        public POINTER_INFO Pointer(PointerEvent kind, float x, float z, Camera from)
        {
            POINTER_INFO pointer = default(POINTER_INFO);
            pointer.pointerEvent = kind;
            pointer.hitCamera = from;
            pointer.currentRay = new Ray(At(x, z) + new Vector3(0f, 2f, 0f), Vector3.down);
            return pointer;
        }

        static TextAsset s_Digits;

        // A font of the ten digits, so that a text takes what it is set to.
        public static TextAsset Digits()
        {
            if (s_Digits != null)
                return s_Digits;
            System.Text.StringBuilder d = new System.Text.StringBuilder();
            d.Append("info face=\"Digits\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=1,1\n");
            d.Append("common lineHeight=20 base=14 scaleW=256 scaleH=256 pages=1 packed=0\n");
            d.Append("page id=0 file=\"digits.png\"\nchars count=10\n");
            for (int k = 0; k < 10; ++k)
                d.Append("char id=" + (48 + k) + " x=" + 16 * k + " y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\n");
            s_Digits = Native.MakeTextAsset(System.Text.Encoding.UTF8.GetBytes(d.ToString()));
            s_Digits.name = "Digits";
            return s_Digits;
        }

        public static SpriteText MakeText(string name)
        {
            GameObject holder = SceneFixture.Make(name);
            holder.SetActive(false);
            holder.AddComponent(typeof(MeshFilter));
            holder.AddComponent(typeof(MeshRenderer));
            SpriteText text = holder.AddComponent(typeof(SpriteText)) as SpriteText;
            text.fontAsset = Digits();
            holder.SetActive(true);
            return text;
        }

        public static void Near(Vector3 expected, Vector3 actual, double tolerance, string what)
        {
            Assert.True((expected - actual).magnitude <= tolerance,
                        what + ": expected " + Show(expected) + ", got " + Show(actual));
        }

        public static string Show(Vector3 v)
        {
            return "(" + v.x.ToString("R") + ", " + v.y.ToString("R") + ", " + v.z.ToString("R") + ")";
        }
    }
}
