// The outcomes of real-time matches: the native side sends each one as a message to the object
// named "GameCenterMultiplayerManager" (a method name and one text), and the method of that name
// raises the static event named after it with "Event" added. The count messages are read as decimal
// 32-bit integers and the score list decoded before the subscribers are looked at; a count that does
// not read is logged and raises nothing. The two programmatic-match messages are spelt with one m in
// "Programatically", as the native side sends them. Adding and removing handlers take one lock on
// the class. Nothing creates the manager in code: a scene holds it for the messages to find it.
using System;
using System.Collections.Generic;
using System.Globalization;
using CorvaEngine;

public class GameCenterMultiplayerManager : MonoBehaviour
{
    const string kManagerName = "GameCenterMultiplayerManager";
    const string kUnreadableCount = "GameCenterMultiplayerManager: the count of ";
    const string kUnreadableCountEnd = " is not a decimal 32-bit integer; no event is raised: ";

    // The messages find the manager by its object's name; it stays across scene loads.
    public void Awake()
    {
        gameObject.name = kManagerName;
        DontDestroyOnLoad(gameObject);
    }

    static bool ReadCount(string message, string text, out int count)
    {
        if (int.TryParse(text, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out count))
            return true;
        Debug.LogWarning(kUnreadableCount + message + kUnreadableCountEnd + "\"" + text + "\"");
        return false;
    }

    static Action s_inviteRequestReceivedEvent;
    public static event Action inviteRequestReceivedEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_inviteRequestReceivedEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_inviteRequestReceivedEvent -= value; }
    }

    static Action s_matchmakerWasCancelledEvent;
    public static event Action matchmakerWasCancelledEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_matchmakerWasCancelledEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_matchmakerWasCancelledEvent -= value; }
    }

    static Action s_friendRequestComposeViewControllerDidFinishEvent;
    public static event Action friendRequestComposeViewControllerDidFinishEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_friendRequestComposeViewControllerDidFinishEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_friendRequestComposeViewControllerDidFinishEvent -= value; }
    }

    static Action<int> s_matchmakerFoundMatchWithExpectedPlayerCountEvent;
    public static event Action<int> matchmakerFoundMatchWithExpectedPlayerCountEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_matchmakerFoundMatchWithExpectedPlayerCountEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_matchmakerFoundMatchWithExpectedPlayerCountEvent -= value; }
    }

    static Action<int> s_findMatchProgramaticallyFinishedWithExpectedPlayerCountEvent;
    public static event Action<int> findMatchProgramaticallyFinishedWithExpectedPlayerCountEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_findMatchProgramaticallyFinishedWithExpectedPlayerCountEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_findMatchProgramaticallyFinishedWithExpectedPlayerCountEvent -= value; }
    }

    static Action<int> s_findAllActivityFinishedEvent;
    public static event Action<int> findAllActivityFinishedEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_findAllActivityFinishedEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_findAllActivityFinishedEvent -= value; }
    }

    static Action<int> s_findAllActivityForPlayerGroupFinishedEvent;
    public static event Action<int> findAllActivityForPlayerGroupFinishedEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_findAllActivityForPlayerGroupFinishedEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_findAllActivityForPlayerGroupFinishedEvent -= value; }
    }

    static Action<string> s_matchmakerFailedEvent;
    public static event Action<string> matchmakerFailedEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_matchmakerFailedEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_matchmakerFailedEvent -= value; }
    }

    static Action<string> s_findMatchProgramaticallyFailedEvent;
    public static event Action<string> findMatchProgramaticallyFailedEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_findMatchProgramaticallyFailedEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_findMatchProgramaticallyFailedEvent -= value; }
    }

    static Action<string> s_addPlayersToCurrentMatchFailedEvent;
    public static event Action<string> addPlayersToCurrentMatchFailedEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_addPlayersToCurrentMatchFailedEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_addPlayersToCurrentMatchFailedEvent -= value; }
    }

    static Action<string> s_findAllActivityFailedEvent;
    public static event Action<string> findAllActivityFailedEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_findAllActivityFailedEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_findAllActivityFailedEvent -= value; }
    }

    static Action<string> s_findAllActivityForPlayerGroupFailedEvent;
    public static event Action<string> findAllActivityForPlayerGroupFailedEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_findAllActivityForPlayerGroupFailedEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_findAllActivityForPlayerGroupFailedEvent -= value; }
    }

    static Action<string> s_retrieveMatchesBestScoresDidFailEvent;
    public static event Action<string> retrieveMatchesBestScoresDidFailEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_retrieveMatchesBestScoresDidFailEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_retrieveMatchesBestScoresDidFailEvent -= value; }
    }

    static Action<string> s_playerDidConnectToMatchEvent;
    public static event Action<string> playerDidConnectToMatchEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_playerDidConnectToMatchEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_playerDidConnectToMatchEvent -= value; }
    }

    static Action<string> s_playerDidDisconnectFromMatchEvent;
    public static event Action<string> playerDidDisconnectFromMatchEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_playerDidDisconnectFromMatchEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_playerDidDisconnectFromMatchEvent -= value; }
    }

    static Action<string> s_playerIsSpeakingEvent;
    public static event Action<string> playerIsSpeakingEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_playerIsSpeakingEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_playerIsSpeakingEvent -= value; }
    }

    static Action<string> s_playerIsSilentEvent;
    public static event Action<string> playerIsSilentEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_playerIsSilentEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_playerIsSilentEvent -= value; }
    }

    static Action<List<GameCenterScore>> s_retrieveMatchesBestScoresDidLoadEvent;
    public static event Action<List<GameCenterScore>> retrieveMatchesBestScoresDidLoadEvent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_retrieveMatchesBestScoresDidLoadEvent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_retrieveMatchesBestScoresDidLoadEvent -= value; }
    }

    public void inviteRequestReceived(string text)
    {
        Action handlers = s_inviteRequestReceivedEvent;
        if (handlers != null)
            handlers();
    }

    public void matchmakerWasCancelled(string text)
    {
        Action handlers = s_matchmakerWasCancelledEvent;
        if (handlers != null)
            handlers();
    }

    public void friendRequestComposeViewControllerDidFinish(string text)
    {
        Action handlers = s_friendRequestComposeViewControllerDidFinishEvent;
        if (handlers != null)
            handlers();
    }

    public void matchmakerFoundMatchWithExpectedPlayerCount(string text)
    {
        int count;
        if (!ReadCount("matchmakerFoundMatchWithExpectedPlayerCount", text, out count))
            return;
        Action<int> handlers = s_matchmakerFoundMatchWithExpectedPlayerCountEvent;
        if (handlers != null)
            handlers(count);
    }

    public void findMatchProgramaticallyFinishedWithExpectedPlayerCount(string text)
    {
        int count;
        if (!ReadCount("findMatchProgramaticallyFinishedWithExpectedPlayerCount", text, out count))
            return;
        Action<int> handlers = s_findMatchProgramaticallyFinishedWithExpectedPlayerCountEvent;
        if (handlers != null)
            handlers(count);
    }

    public void findAllActivityFinished(string text)
    {
        int count;
        if (!ReadCount("findAllActivityFinished", text, out count))
            return;
        Action<int> handlers = s_findAllActivityFinishedEvent;
        if (handlers != null)
            handlers(count);
    }

    public void findAllActivityForPlayerGroupFinished(string text)
    {
        int count;
        if (!ReadCount("findAllActivityForPlayerGroupFinished", text, out count))
            return;
        Action<int> handlers = s_findAllActivityForPlayerGroupFinishedEvent;
        if (handlers != null)
            handlers(count);
    }

    public void matchmakerFailed(string text)
    {
        Action<string> handlers = s_matchmakerFailedEvent;
        if (handlers != null)
            handlers(text);
    }

    public void findMatchProgramaticallyFailed(string text)
    {
        Action<string> handlers = s_findMatchProgramaticallyFailedEvent;
        if (handlers != null)
            handlers(text);
    }

    public void addPlayersToCurrentMatchFailed(string text)
    {
        Action<string> handlers = s_addPlayersToCurrentMatchFailedEvent;
        if (handlers != null)
            handlers(text);
    }

    public void findAllActivityFailed(string text)
    {
        Action<string> handlers = s_findAllActivityFailedEvent;
        if (handlers != null)
            handlers(text);
    }

    public void findAllActivityForPlayerGroupFailed(string text)
    {
        Action<string> handlers = s_findAllActivityForPlayerGroupFailedEvent;
        if (handlers != null)
            handlers(text);
    }

    public void retrieveMatchesBestScoresDidFail(string text)
    {
        Action<string> handlers = s_retrieveMatchesBestScoresDidFailEvent;
        if (handlers != null)
            handlers(text);
    }

    public void playerDidConnectToMatch(string text)
    {
        Action<string> handlers = s_playerDidConnectToMatchEvent;
        if (handlers != null)
            handlers(text);
    }

    public void playerDidDisconnectFromMatch(string text)
    {
        Action<string> handlers = s_playerDidDisconnectFromMatchEvent;
        if (handlers != null)
            handlers(text);
    }

    public void playerIsSpeaking(string text)
    {
        Action<string> handlers = s_playerIsSpeakingEvent;
        if (handlers != null)
            handlers(text);
    }

    public void playerIsSilent(string text)
    {
        Action<string> handlers = s_playerIsSilentEvent;
        if (handlers != null)
            handlers(text);
    }

    public void retrieveMatchesBestScoresDidLoad(string text)
    {
        List<GameCenterScore> scores = GameCenterScore.ListFromJson(text);
        Action<List<GameCenterScore>> handlers = s_retrieveMatchesBestScoresDidLoadEvent;
        if (handlers != null)
            handlers(scores);
    }
}
