// Drives the end-to-end table game as the arcade scene would: at Start it fills the game's
// references from the scene's objects, adds the paddles' and the puck's components, the sprite UI
// manager (the mouse through the main camera), the orientation (landscape) and a push button with
// a tilt button, and registers a score keeper and an analytics recorder that write lines to the
// log. At frame 2 it selects the game as the camera controller does, at frame 3 it starts it as the
// start button does. Each frame it seeds the engine's generator again, so that every serve gets the
// same push whatever else draws from it, and logs a goal (with where the puck crossed) when a
// side's lives drop; the tilt button's press logs the frame it came in.
using CorvaEngine;

public class TableGameDriver : MonoBehaviour
{
    public const string kKey = "PuckTable";
    int m_Frame;
    AirHockeyTable m_Table;
    int m_PlayerLives = -1;
    int m_OpponentLives = -1;

    void Start()
    {
        Random.seed = 113;
        OrientationManager manager = new GameObject("OrientationManager").AddComponent<OrientationManager>();
        OrientationManager.Instance.SetOrientation(OrientationManager.LandscapeLeft);
        Camera camera = Camera.main;
        UIManager ui = new GameObject("UIManager").AddComponent<UIManager>();
        ui.inputMode = PointerInputMode.TouchOnly;
        ui.cameraEntries = new UICameraEntry[] { new UICameraEntry { entryCamera = camera } };

        EventTracker.Sink = new LoggedAnalytics("Table driver");
        ScoreRecordKeeper.Instance = new LoggedScores("Table driver");
        m_Table = gameObject.AddComponent<AirHockeyTable>();
        m_Table.leaderboardKey = kKey;
        m_Table.tableRoot = GameObject.Find("TableRoot").transform;
        m_Table.playerPaddle = GameObject.Find("PlayerPaddle").AddComponent<TablePaddle>();
        m_Table.opponentPaddle = GameObject.Find("OpponentPaddle").AddComponent<TablePaddle>();
        m_Table.puck = GameObject.Find("Puck").AddComponent<TablePuck>();

        GameObject tilted = new GameObject("TiltedButton");
        UIPushButton button = tilted.AddComponent<UIPushButton>();
        button.invokeOn = (int)PointerEvent.Down;
        button.AddChangeListener(OnTiltButton);
        tilted.AddComponent<TiltButton>();
        Debug.Log("Table driver: ready, " + (manager != null ? "orientation " + OrientationManager.currentOrientation : "no manager"));
    }

    void OnTiltButton(IUIObject control)
    {
        Debug.Log("Table driver: tilt button pressed at frame " + Time.frameCount);
    }

    void Update()
    {
        ++m_Frame;
        Random.seed = 113;
        if (m_Frame == 2)
        {
            m_Table.Activate();
            Debug.Log("Table driver: selected, orthographic size " + Camera.main.orthographicSize.ToString("R") + ", screen class " +
                      GameUtils.GetScreenAspectClass());
        }
        else if (m_Frame == 3)
        {
            m_Table.StartGame();
            Debug.Log("Table driver: started");
        }
        if (m_Frame < 3)
            return;
        Vector3 offset = m_Table.puck.GetPosition() - m_Table.tableCenter;
        string crossed = " at frame " + Time.frameCount + ", puck at (" + offset.x.ToString("F3") + ", " + offset.z.ToString("F3") + ")";
        if (m_PlayerLives >= 0 && m_Table.playerLives < m_PlayerLives)
            Debug.Log("Table driver: goal against the player, lives " + m_Table.playerLives + crossed);
        if (m_OpponentLives >= 0 && m_Table.opponentLives < m_OpponentLives)
            Debug.Log("Table driver: goal against the opponent, lives " + m_Table.opponentLives + crossed);
        m_PlayerLives = m_Table.playerLives;
        m_OpponentLives = m_Table.opponentLives;
    }
}
