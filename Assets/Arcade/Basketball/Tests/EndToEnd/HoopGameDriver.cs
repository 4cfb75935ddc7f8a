// Drives the end-to-end hoop game as the arcade scene would: at Start it sets the arcade's frame
// rate, puts the camera controller on the main camera with its touch input on, gives the game's root
// its spawn-point child and the game, makes the scene's ball template a ball (kinematic, no gravity),
// gives the game its score, points and time texts (sprite texts in the bundle's digits font), and
// registers a score keeper and an analytics recorder that write lines to the log. At frame 2 it
// selects the game as the camera controller does, at frame 3 it starts it as the start button does.
// It logs each change of the score text and the frame in which a ball was thrown.
using System.Globalization;
using CorvaEngine;

public class HoopGameDriver : MonoBehaviour
{
    public const string kKey = "HoopGame";
    public static readonly Vector3 kSpawnOffset = new Vector3(0f, 0.9f, 0f);
    int m_Frame;
    string m_ScoreText;
    int m_Thrown;
    BasketballGame m_Game;

    static string Show(Vector3 v)
    {
        return v.x.ToString("R", CultureInfo.InvariantCulture) + " " + v.y.ToString("R", CultureInfo.InvariantCulture) + " " +
               v.z.ToString("R", CultureInfo.InvariantCulture);
    }

    static SpriteText MakeText(string name, TextAsset font)
    {
        GameObject holder = new GameObject(name);
        holder.SetActive(false);
        holder.AddComponent(typeof(MeshFilter));
        holder.AddComponent(typeof(MeshRenderer));
        SpriteText text = holder.AddComponent(typeof(SpriteText)) as SpriteText;
        text.fontAsset = font;
        holder.SetActive(true);
        return text;
    }

    void Start()
    {
        // The arcade's bootstrap runs the room and its games at 60 frames a second (the scene alone
        // would get the engine's default of 30); the run's clock steps by its fixed frame time either way.
        Application.targetFrameRate = 60;
        EventTracker.Sink = new LoggedAnalytics("Hoop driver");
        ScoreRecordKeeper.Instance = new LoggedScores("Hoop driver");
        CameraTouchController controller = Camera.main.gameObject.AddComponent<CameraTouchController>();
        controller.touchInputOn = true;

        GameObject root = GameObject.Find("HoopGame");
        GameObject spawn = new GameObject(ArcadeSceneNames.BallSpawnPoint);
        spawn.transform.parent = root.transform;
        spawn.transform.localPosition = kSpawnOffset;
        GameObject template = GameObject.Find("BallTemplate");
        Rigidbody body = template.GetComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        template.AddComponent<Basketball>();
        m_Game = root.AddComponent<BasketballGame>();
        m_Game.leaderboardKey = kKey;
        m_Game.ballPrefab = template;
        TextAsset font = Resources.Load("Fonts/Digits") as TextAsset;
        m_Game.scoreText = MakeText("ScoreText", font);
        m_Game.pointsText = MakeText("PointsText", font);
        m_Game.timeText = MakeText("TimeText", font);
        Debug.Log("Hoop driver: ready, spawn at " + Show(m_Game.spawnPoint) + ", fixed step " +
                  Time.fixedDeltaTime.ToString("R", CultureInfo.InvariantCulture));
    }

    void Update()
    {
        ++m_Frame;
        if (m_Frame == 2)
        {
            m_Game.Activate();
            Debug.Log("Hoop driver: selected");
        }
        else if (m_Frame == 3)
        {
            m_Game.StartGame();
            Debug.Log("Hoop driver: started at frame " + Time.frameCount);
        }
        string shown = m_Game.scoreText.Text;
        if (m_Frame > 3 && shown != m_ScoreText)
            Debug.Log("Hoop driver: score text " + shown + " at frame " + Time.frameCount + ", time text " + m_Game.timeText.Text +
                      ", points text " + m_Game.pointsText.Text);
        m_ScoreText = shown;
        int thrown = 0;
        foreach (Component found in m_Game.GetComponentsInChildren(typeof(Basketball), true))
        {
            Basketball ball = (Basketball)found;
            if (ball.thrown)
                ++thrown;
        }
        if (thrown > m_Thrown)
            Debug.Log("Hoop driver: thrown at frame " + Time.frameCount);
        m_Thrown = thrown;
    }
}
