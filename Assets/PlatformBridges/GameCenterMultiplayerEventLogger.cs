// A debugging component: while enabled it writes one debug line for each of the multiplayer
// manager's eighteen events (one line per score for the score list).
using System.Collections.Generic;
using CorvaEngine;

public class GameCenterMultiplayerEventLogger : MonoBehaviour
{
    const string kPrefix = "Game center multiplayer: ";

    void OnEnable()
    {
        GameCenterMultiplayerManager.inviteRequestReceivedEvent += InviteRequestReceived;
        GameCenterMultiplayerManager.matchmakerWasCancelledEvent += MatchmakerWasCancelled;
        GameCenterMultiplayerManager.friendRequestComposeViewControllerDidFinishEvent += FriendRequestComposeViewControllerDidFinish;
        GameCenterMultiplayerManager.matchmakerFoundMatchWithExpectedPlayerCountEvent += MatchmakerFoundMatchWithExpectedPlayerCount;
        GameCenterMultiplayerManager.findMatchProgramaticallyFinishedWithExpectedPlayerCountEvent += FindMatchProgramaticallyFinishedWithExpectedPlayerCount;
        GameCenterMultiplayerManager.findAllActivityFinishedEvent += FindAllActivityFinished;
        GameCenterMultiplayerManager.findAllActivityForPlayerGroupFinishedEvent += FindAllActivityForPlayerGroupFinished;
        GameCenterMultiplayerManager.matchmakerFailedEvent += MatchmakerFailed;
        GameCenterMultiplayerManager.findMatchProgramaticallyFailedEvent += FindMatchProgramaticallyFailed;
        GameCenterMultiplayerManager.addPlayersToCurrentMatchFailedEvent += AddPlayersToCurrentMatchFailed;
        GameCenterMultiplayerManager.findAllActivityFailedEvent += FindAllActivityFailed;
        GameCenterMultiplayerManager.findAllActivityForPlayerGroupFailedEvent += FindAllActivityForPlayerGroupFailed;
        GameCenterMultiplayerManager.retrieveMatchesBestScoresDidFailEvent += RetrieveMatchesBestScoresDidFail;
        GameCenterMultiplayerManager.playerDidConnectToMatchEvent += PlayerDidConnectToMatch;
        GameCenterMultiplayerManager.playerDidDisconnectFromMatchEvent += PlayerDidDisconnectFromMatch;
        GameCenterMultiplayerManager.playerIsSpeakingEvent += PlayerIsSpeaking;
        GameCenterMultiplayerManager.playerIsSilentEvent += PlayerIsSilent;
        GameCenterMultiplayerManager.retrieveMatchesBestScoresDidLoadEvent += RetrieveMatchesBestScoresDidLoad;
    }

    void OnDisable()
    {
        GameCenterMultiplayerManager.inviteRequestReceivedEvent -= InviteRequestReceived;
        GameCenterMultiplayerManager.matchmakerWasCancelledEvent -= MatchmakerWasCancelled;
        GameCenterMultiplayerManager.friendRequestComposeViewControllerDidFinishEvent -= FriendRequestComposeViewControllerDidFinish;
        GameCenterMultiplayerManager.matchmakerFoundMatchWithExpectedPlayerCountEvent -= MatchmakerFoundMatchWithExpectedPlayerCount;
        GameCenterMultiplayerManager.findMatchProgramaticallyFinishedWithExpectedPlayerCountEvent -= FindMatchProgramaticallyFinishedWithExpectedPlayerCount;
        GameCenterMultiplayerManager.findAllActivityFinishedEvent -= FindAllActivityFinished;
        GameCenterMultiplayerManager.findAllActivityForPlayerGroupFinishedEvent -= FindAllActivityForPlayerGroupFinished;
        GameCenterMultiplayerManager.matchmakerFailedEvent -= MatchmakerFailed;
        GameCenterMultiplayerManager.findMatchProgramaticallyFailedEvent -= FindMatchProgramaticallyFailed;
        GameCenterMultiplayerManager.addPlayersToCurrentMatchFailedEvent -= AddPlayersToCurrentMatchFailed;
        GameCenterMultiplayerManager.findAllActivityFailedEvent -= FindAllActivityFailed;
        GameCenterMultiplayerManager.findAllActivityForPlayerGroupFailedEvent -= FindAllActivityForPlayerGroupFailed;
        GameCenterMultiplayerManager.retrieveMatchesBestScoresDidFailEvent -= RetrieveMatchesBestScoresDidFail;
        GameCenterMultiplayerManager.playerDidConnectToMatchEvent -= PlayerDidConnectToMatch;
        GameCenterMultiplayerManager.playerDidDisconnectFromMatchEvent -= PlayerDidDisconnectFromMatch;
        GameCenterMultiplayerManager.playerIsSpeakingEvent -= PlayerIsSpeaking;
        GameCenterMultiplayerManager.playerIsSilentEvent -= PlayerIsSilent;
        GameCenterMultiplayerManager.retrieveMatchesBestScoresDidLoadEvent -= RetrieveMatchesBestScoresDidLoad;
    }

    void InviteRequestReceived()
    {
        Debug.Log(kPrefix + "inviteRequestReceived");
    }

    void MatchmakerWasCancelled()
    {
        Debug.Log(kPrefix + "matchmakerWasCancelled");
    }

    void FriendRequestComposeViewControllerDidFinish()
    {
        Debug.Log(kPrefix + "friendRequestComposeViewControllerDidFinish");
    }

    void MatchmakerFoundMatchWithExpectedPlayerCount(int count)
    {
        Debug.Log(kPrefix + "matchmakerFoundMatchWithExpectedPlayerCount: " + count);
    }

    void FindMatchProgramaticallyFinishedWithExpectedPlayerCount(int count)
    {
        Debug.Log(kPrefix + "findMatchProgramaticallyFinishedWithExpectedPlayerCount: " + count);
    }

    void FindAllActivityFinished(int count)
    {
        Debug.Log(kPrefix + "findAllActivityFinished: " + count);
    }

    void FindAllActivityForPlayerGroupFinished(int count)
    {
        Debug.Log(kPrefix + "findAllActivityForPlayerGroupFinished: " + count);
    }

    void MatchmakerFailed(string text)
    {
        Debug.Log(kPrefix + "matchmakerFailed: " + text);
    }

    void FindMatchProgramaticallyFailed(string text)
    {
        Debug.Log(kPrefix + "findMatchProgramaticallyFailed: " + text);
    }

    void AddPlayersToCurrentMatchFailed(string text)
    {
        Debug.Log(kPrefix + "addPlayersToCurrentMatchFailed: " + text);
    }

    void FindAllActivityFailed(string text)
    {
        Debug.Log(kPrefix + "findAllActivityFailed: " + text);
    }

    void FindAllActivityForPlayerGroupFailed(string text)
    {
        Debug.Log(kPrefix + "findAllActivityForPlayerGroupFailed: " + text);
    }

    void RetrieveMatchesBestScoresDidFail(string text)
    {
        Debug.Log(kPrefix + "retrieveMatchesBestScoresDidFail: " + text);
    }

    void PlayerDidConnectToMatch(string text)
    {
        Debug.Log(kPrefix + "playerDidConnectToMatch: " + text);
    }

    void PlayerDidDisconnectFromMatch(string text)
    {
        Debug.Log(kPrefix + "playerDidDisconnectFromMatch: " + text);
    }

    void PlayerIsSpeaking(string text)
    {
        Debug.Log(kPrefix + "playerIsSpeaking: " + text);
    }

    void PlayerIsSilent(string text)
    {
        Debug.Log(kPrefix + "playerIsSilent: " + text);
    }

    void RetrieveMatchesBestScoresDidLoad(List<GameCenterScore> scores)
    {
        Debug.Log(kPrefix + "retrieveMatchesBestScoresDidLoad");
        foreach (GameCenterScore score in scores)
            Debug.Log(score);
    }
}
