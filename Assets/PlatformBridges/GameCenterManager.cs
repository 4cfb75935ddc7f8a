// The game network's outcomes: the native side sends each one as a message to the game object named
// "GameCenterManager" (a method name and one text), the shell queues it and delivers it on the main
// thread, and the callback of that name raises its event. Each of the first 23 callbacks then raises
// its paired event as well, with the same argument (the two score queries hand their paired event
// the result's list of scores): the application's score manager, ticket tracker and sessions listen
// to the paired events, so without them no sign-in would reach the tracker and no score a
// leaderboard. A handler that fails ends that message's delivery (later handlers and the paired
// event are not called); the failure is logged and the next message is delivered as usual. Texts
// that do not decode are logged and raise nothing. Adding and removing handlers of every event
// take one lock on the class.
using System;
using System.Collections.Generic;
using CorvaEngine;

public class GameCenterManager : Vantrel.EventManagerBase
{
    const string kHandlerFailed = "GameCenterManager: a handler of ";
    const string kHandlerFailedEnd = " failed; the message's delivery ends here: ";
    const string kUnreadable = "GameCenterManager: the text of ";
    const string kUnreadableEnd = " cannot be read; no event is raised: ";
    const string kScoresReceived = "GameCenterManager: scores received: ";

    // The first use of the class makes sure the one manager object exists.
    static GameCenterManager()
    {
        Initialize(typeof(GameCenterManager));
    }

    // Touches the class, so that its object exists.
    public static void EnsureInstance()
    {
    }

    // The first set: raised by the callbacks.
    static Action<string> s_loadPlayerDataDidFailEvent;
    public static event Action<string> loadPlayerDataDidFailEvent
    {
        add { lock (typeof(GameCenterManager)) s_loadPlayerDataDidFailEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_loadPlayerDataDidFailEvent -= value; }
    }

    static Action<List<GameCenterPlayer>> s_loadPlayerDataDidLoadEvent;
    public static event Action<List<GameCenterPlayer>> loadPlayerDataDidLoadEvent
    {
        add { lock (typeof(GameCenterManager)) s_loadPlayerDataDidLoadEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_loadPlayerDataDidLoadEvent -= value; }
    }

    static Action s_playerDidAuthenticateEvent;
    public static event Action playerDidAuthenticateEvent
    {
        add { lock (typeof(GameCenterManager)) s_playerDidAuthenticateEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_playerDidAuthenticateEvent -= value; }
    }

    static Action<string> s_playerAuthenticationFailedEvent;
    public static event Action<string> playerAuthenticationFailedEvent
    {
        add { lock (typeof(GameCenterManager)) s_playerAuthenticationFailedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_playerAuthenticationFailedEvent -= value; }
    }

    static Action s_playerDidLogOutEvent;
    public static event Action playerDidLogOutEvent
    {
        add { lock (typeof(GameCenterManager)) s_playerDidLogOutEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_playerDidLogOutEvent -= value; }
    }

    static Action<string> s_loadProfilePhotoDidFailEvent;
    public static event Action<string> loadProfilePhotoDidFailEvent
    {
        add { lock (typeof(GameCenterManager)) s_loadProfilePhotoDidFailEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_loadProfilePhotoDidFailEvent -= value; }
    }

    static Action<string> s_loadProfilePhotoDidLoadEvent;
    public static event Action<string> loadProfilePhotoDidLoadEvent
    {
        add { lock (typeof(GameCenterManager)) s_loadProfilePhotoDidLoadEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_loadProfilePhotoDidLoadEvent -= value; }
    }

    static Action<string> s_loadCategoryTitlesDidFailEvent;
    public static event Action<string> loadCategoryTitlesDidFailEvent
    {
        add { lock (typeof(GameCenterManager)) s_loadCategoryTitlesDidFailEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_loadCategoryTitlesDidFailEvent -= value; }
    }

    static Action<List<GameCenterLeaderboard>> s_categoriesDidLoadEvent;
    public static event Action<List<GameCenterLeaderboard>> categoriesDidLoadEvent
    {
        add { lock (typeof(GameCenterManager)) s_categoriesDidLoadEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_categoriesDidLoadEvent -= value; }
    }

    static Action<string> s_reportScoreDidFailEvent;
    public static event Action<string> reportScoreDidFailEvent
    {
        add { lock (typeof(GameCenterManager)) s_reportScoreDidFailEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_reportScoreDidFailEvent -= value; }
    }

    static Action<string> s_reportScoreDidFinishEvent;
    public static event Action<string> reportScoreDidFinishEvent
    {
        add { lock (typeof(GameCenterManager)) s_reportScoreDidFinishEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_reportScoreDidFinishEvent -= value; }
    }

    static Action<string> s_retrieveScoresDidFailEvent;
    public static event Action<string> retrieveScoresDidFailEvent
    {
        add { lock (typeof(GameCenterManager)) s_retrieveScoresDidFailEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_retrieveScoresDidFailEvent -= value; }
    }

    static Action<GameCenterRetrieveScoresResult> s_retrieveScoresDidLoadEvent;
    public static event Action<GameCenterRetrieveScoresResult> retrieveScoresDidLoadEvent
    {
        add { lock (typeof(GameCenterManager)) s_retrieveScoresDidLoadEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_retrieveScoresDidLoadEvent -= value; }
    }

    static Action<string> s_retrieveScoresForPlayerIdDidFailEvent;
    public static event Action<string> retrieveScoresForPlayerIdDidFailEvent
    {
        add { lock (typeof(GameCenterManager)) s_retrieveScoresForPlayerIdDidFailEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_retrieveScoresForPlayerIdDidFailEvent -= value; }
    }

    static Action<GameCenterRetrieveScoresResult> s_retrieveScoresForPlayerIdDidLoadEvent;
    public static event Action<GameCenterRetrieveScoresResult> retrieveScoresForPlayerIdDidLoadEvent
    {
        add { lock (typeof(GameCenterManager)) s_retrieveScoresForPlayerIdDidLoadEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_retrieveScoresForPlayerIdDidLoadEvent -= value; }
    }

    static Action<string> s_reportAchievementDidFailEvent;
    public static event Action<string> reportAchievementDidFailEvent
    {
        add { lock (typeof(GameCenterManager)) s_reportAchievementDidFailEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_reportAchievementDidFailEvent -= value; }
    }

    static Action<string> s_reportAchievementDidFinishEvent;
    public static event Action<string> reportAchievementDidFinishEvent
    {
        add { lock (typeof(GameCenterManager)) s_reportAchievementDidFinishEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_reportAchievementDidFinishEvent -= value; }
    }

    static Action<string> s_loadAchievementsDidFailEvent;
    public static event Action<string> loadAchievementsDidFailEvent
    {
        add { lock (typeof(GameCenterManager)) s_loadAchievementsDidFailEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_loadAchievementsDidFailEvent -= value; }
    }

    static Action<List<GameCenterAchievement>> s_achievementsDidLoadEvent;
    public static event Action<List<GameCenterAchievement>> achievementsDidLoadEvent
    {
        add { lock (typeof(GameCenterManager)) s_achievementsDidLoadEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_achievementsDidLoadEvent -= value; }
    }

    static Action<string> s_resetAchievementsDidFailEvent;
    public static event Action<string> resetAchievementsDidFailEvent
    {
        add { lock (typeof(GameCenterManager)) s_resetAchievementsDidFailEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_resetAchievementsDidFailEvent -= value; }
    }

    static Action s_resetAchievementsDidFinishEvent;
    public static event Action resetAchievementsDidFinishEvent
    {
        add { lock (typeof(GameCenterManager)) s_resetAchievementsDidFinishEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_resetAchievementsDidFinishEvent -= value; }
    }

    static Action<string> s_retrieveAchievementsMetaDataDidFailEvent;
    public static event Action<string> retrieveAchievementsMetaDataDidFailEvent
    {
        add { lock (typeof(GameCenterManager)) s_retrieveAchievementsMetaDataDidFailEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_retrieveAchievementsMetaDataDidFailEvent -= value; }
    }

    static Action<List<GameCenterAchievementMetadata>> s_achievementMetadataDidLoadEvent;
    public static event Action<List<GameCenterAchievementMetadata>> achievementMetadataDidLoadEvent
    {
        add { lock (typeof(GameCenterManager)) s_achievementMetadataDidLoadEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_achievementMetadataDidLoadEvent -= value; }
    }

    static Action<string> s_selectChallengeablePlayerIDsDidFailEvent;
    public static event Action<string> selectChallengeablePlayerIDsDidFailEvent
    {
        add { lock (typeof(GameCenterManager)) s_selectChallengeablePlayerIDsDidFailEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_selectChallengeablePlayerIDsDidFailEvent -= value; }
    }

    static Action<List<object>> s_selectChallengeablePlayerIDsDidFinishEvent;
    public static event Action<List<object>> selectChallengeablePlayerIDsDidFinishEvent
    {
        add { lock (typeof(GameCenterManager)) s_selectChallengeablePlayerIDsDidFinishEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_selectChallengeablePlayerIDsDidFinishEvent -= value; }
    }

    static Action<GameCenterChallenge> s_localPlayerDidSelectChallengeEvent;
    public static event Action<GameCenterChallenge> localPlayerDidSelectChallengeEvent
    {
        add { lock (typeof(GameCenterManager)) s_localPlayerDidSelectChallengeEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_localPlayerDidSelectChallengeEvent -= value; }
    }

    static Action<GameCenterChallenge> s_localPlayerDidCompleteChallengeEvent;
    public static event Action<GameCenterChallenge> localPlayerDidCompleteChallengeEvent
    {
        add { lock (typeof(GameCenterManager)) s_localPlayerDidCompleteChallengeEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_localPlayerDidCompleteChallengeEvent -= value; }
    }

    static Action<GameCenterChallenge> s_remotePlayerDidCompleteChallengeEvent;
    public static event Action<GameCenterChallenge> remotePlayerDidCompleteChallengeEvent
    {
        add { lock (typeof(GameCenterManager)) s_remotePlayerDidCompleteChallengeEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_remotePlayerDidCompleteChallengeEvent -= value; }
    }

    static Action<List<GameCenterChallenge>> s_challengesLoadedEvent;
    public static event Action<List<GameCenterChallenge>> challengesLoadedEvent
    {
        add { lock (typeof(GameCenterManager)) s_challengesLoadedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_challengesLoadedEvent -= value; }
    }

    static Action<string> s_challengesFailedToLoadEvent;
    public static event Action<string> challengesFailedToLoadEvent
    {
        add { lock (typeof(GameCenterManager)) s_challengesFailedToLoadEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_challengesFailedToLoadEvent -= value; }
    }

    static Action<List<object>> s_challengeIssuedSuccessfullyEvent;
    public static event Action<List<object>> challengeIssuedSuccessfullyEvent
    {
        add { lock (typeof(GameCenterManager)) s_challengeIssuedSuccessfullyEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_challengeIssuedSuccessfullyEvent -= value; }
    }

    static Action s_challengeNotIssuedEvent;
    public static event Action challengeNotIssuedEvent
    {
        add { lock (typeof(GameCenterManager)) s_challengeNotIssuedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_challengeNotIssuedEvent -= value; }
    }

    // The paired set, raised after the first.
    static Action<string> s_loadPlayerDataDidFailPairedEvent;
    public static event Action<string> loadPlayerDataDidFailPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_loadPlayerDataDidFailPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_loadPlayerDataDidFailPairedEvent -= value; }
    }

    static Action<List<GameCenterPlayer>> s_loadPlayerDataDidLoadPairedEvent;
    public static event Action<List<GameCenterPlayer>> loadPlayerDataDidLoadPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_loadPlayerDataDidLoadPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_loadPlayerDataDidLoadPairedEvent -= value; }
    }

    static Action s_playerDidAuthenticatePairedEvent;
    public static event Action playerDidAuthenticatePairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_playerDidAuthenticatePairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_playerDidAuthenticatePairedEvent -= value; }
    }

    static Action<string> s_playerAuthenticationFailedPairedEvent;
    public static event Action<string> playerAuthenticationFailedPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_playerAuthenticationFailedPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_playerAuthenticationFailedPairedEvent -= value; }
    }

    static Action s_playerDidLogOutPairedEvent;
    public static event Action playerDidLogOutPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_playerDidLogOutPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_playerDidLogOutPairedEvent -= value; }
    }

    static Action<string> s_loadProfilePhotoDidFailPairedEvent;
    public static event Action<string> loadProfilePhotoDidFailPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_loadProfilePhotoDidFailPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_loadProfilePhotoDidFailPairedEvent -= value; }
    }

    static Action<string> s_loadProfilePhotoDidLoadPairedEvent;
    public static event Action<string> loadProfilePhotoDidLoadPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_loadProfilePhotoDidLoadPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_loadProfilePhotoDidLoadPairedEvent -= value; }
    }

    static Action<string> s_loadCategoryTitlesDidFailPairedEvent;
    public static event Action<string> loadCategoryTitlesDidFailPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_loadCategoryTitlesDidFailPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_loadCategoryTitlesDidFailPairedEvent -= value; }
    }

    static Action<List<GameCenterLeaderboard>> s_categoriesDidLoadPairedEvent;
    public static event Action<List<GameCenterLeaderboard>> categoriesDidLoadPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_categoriesDidLoadPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_categoriesDidLoadPairedEvent -= value; }
    }

    static Action<string> s_reportScoreDidFailPairedEvent;
    public static event Action<string> reportScoreDidFailPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_reportScoreDidFailPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_reportScoreDidFailPairedEvent -= value; }
    }

    static Action<string> s_reportScoreDidFinishPairedEvent;
    public static event Action<string> reportScoreDidFinishPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_reportScoreDidFinishPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_reportScoreDidFinishPairedEvent -= value; }
    }

    static Action<string> s_retrieveScoresDidFailPairedEvent;
    public static event Action<string> retrieveScoresDidFailPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_retrieveScoresDidFailPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_retrieveScoresDidFailPairedEvent -= value; }
    }

    static Action<List<GameCenterScore>> s_retrieveScoresDidLoadPairedEvent;
    public static event Action<List<GameCenterScore>> retrieveScoresDidLoadPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_retrieveScoresDidLoadPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_retrieveScoresDidLoadPairedEvent -= value; }
    }

    static Action<string> s_retrieveScoresForPlayerIdDidFailPairedEvent;
    public static event Action<string> retrieveScoresForPlayerIdDidFailPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_retrieveScoresForPlayerIdDidFailPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_retrieveScoresForPlayerIdDidFailPairedEvent -= value; }
    }

    static Action<List<GameCenterScore>> s_retrieveScoresForPlayerIdDidLoadPairedEvent;
    public static event Action<List<GameCenterScore>> retrieveScoresForPlayerIdDidLoadPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_retrieveScoresForPlayerIdDidLoadPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_retrieveScoresForPlayerIdDidLoadPairedEvent -= value; }
    }

    static Action<string> s_reportAchievementDidFailPairedEvent;
    public static event Action<string> reportAchievementDidFailPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_reportAchievementDidFailPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_reportAchievementDidFailPairedEvent -= value; }
    }

    static Action<string> s_reportAchievementDidFinishPairedEvent;
    public static event Action<string> reportAchievementDidFinishPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_reportAchievementDidFinishPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_reportAchievementDidFinishPairedEvent -= value; }
    }

    static Action<string> s_loadAchievementsDidFailPairedEvent;
    public static event Action<string> loadAchievementsDidFailPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_loadAchievementsDidFailPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_loadAchievementsDidFailPairedEvent -= value; }
    }

    static Action<List<GameCenterAchievement>> s_achievementsDidLoadPairedEvent;
    public static event Action<List<GameCenterAchievement>> achievementsDidLoadPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_achievementsDidLoadPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_achievementsDidLoadPairedEvent -= value; }
    }

    static Action<string> s_resetAchievementsDidFailPairedEvent;
    public static event Action<string> resetAchievementsDidFailPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_resetAchievementsDidFailPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_resetAchievementsDidFailPairedEvent -= value; }
    }

    static Action s_resetAchievementsDidFinishPairedEvent;
    public static event Action resetAchievementsDidFinishPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_resetAchievementsDidFinishPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_resetAchievementsDidFinishPairedEvent -= value; }
    }

    static Action<string> s_retrieveAchievementsMetaDataDidFailPairedEvent;
    public static event Action<string> retrieveAchievementsMetaDataDidFailPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_retrieveAchievementsMetaDataDidFailPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_retrieveAchievementsMetaDataDidFailPairedEvent -= value; }
    }

    static Action<List<GameCenterAchievementMetadata>> s_achievementMetadataDidLoadPairedEvent;
    public static event Action<List<GameCenterAchievementMetadata>> achievementMetadataDidLoadPairedEvent
    {
        add { lock (typeof(GameCenterManager)) s_achievementMetadataDidLoadPairedEvent += value; }
        remove { lock (typeof(GameCenterManager)) s_achievementMetadataDidLoadPairedEvent -= value; }
    }

    static void Failed(string eventName, Exception failure)
    {
        Debug.LogError(kHandlerFailed + eventName + kHandlerFailedEnd + failure);
    }

    static void Unreadable(string callback, string text, Exception failure)
    {
        Debug.LogWarning(kUnreadable + callback + kUnreadableEnd + (failure != null ? failure.Message + ": " : "") + text);
    }

    public void loadPlayerDataDidFail(string text)
    {
        Raise("loadPlayerDataDidFail", s_loadPlayerDataDidFailEvent, text, s_loadPlayerDataDidFailPairedEvent, text);
    }

    public void loadPlayerDataDidLoad(string text)
    {
        List<GameCenterPlayer> records;
        if (TryRead("loadPlayerDataDidLoad", text, GameCenterPlayer.ListFromJson, out records))
            Raise("loadPlayerDataDidLoad", s_loadPlayerDataDidLoadEvent, records, s_loadPlayerDataDidLoadPairedEvent, records);
    }

    public void playerDidAuthenticate(string text)
    {
        Raise("playerDidAuthenticate", s_playerDidAuthenticateEvent, s_playerDidAuthenticatePairedEvent);
    }

    public void playerAuthenticationFailed(string text)
    {
        Raise("playerAuthenticationFailed", s_playerAuthenticationFailedEvent, text, s_playerAuthenticationFailedPairedEvent, text);
    }

    public void playerDidLogOut(string text)
    {
        Raise("playerDidLogOut", s_playerDidLogOutEvent, s_playerDidLogOutPairedEvent);
    }

    public void loadProfilePhotoDidFail(string text)
    {
        Raise("loadProfilePhotoDidFail", s_loadProfilePhotoDidFailEvent, text, s_loadProfilePhotoDidFailPairedEvent, text);
    }

    public void loadProfilePhotoDidLoad(string text)
    {
        Raise("loadProfilePhotoDidLoad", s_loadProfilePhotoDidLoadEvent, text, s_loadProfilePhotoDidLoadPairedEvent, text);
    }

    public void loadCategoryTitlesDidFail(string text)
    {
        Raise("loadCategoryTitlesDidFail", s_loadCategoryTitlesDidFailEvent, text, s_loadCategoryTitlesDidFailPairedEvent, text);
    }

    public void categoriesDidLoad(string text)
    {
        List<GameCenterLeaderboard> records;
        if (TryRead("categoriesDidLoad", text, GameCenterLeaderboard.ListFromJson, out records))
            Raise("categoriesDidLoad", s_categoriesDidLoadEvent, records, s_categoriesDidLoadPairedEvent, records);
    }

    public void reportScoreDidFail(string text)
    {
        Raise("reportScoreDidFail", s_reportScoreDidFailEvent, text, s_reportScoreDidFailPairedEvent, text);
    }

    public void reportScoreDidFinish(string text)
    {
        Raise("reportScoreDidFinish", s_reportScoreDidFinishEvent, text, s_reportScoreDidFinishPairedEvent, text);
    }

    public void retrieveScoresDidFail(string text)
    {
        Raise("retrieveScoresDidFail", s_retrieveScoresDidFailEvent, text, s_retrieveScoresDidFailPairedEvent, text);
    }

    public void retrieveScoresDidLoad(string text)
    {
        Debug.Log(kScoresReceived + text);
        if (s_retrieveScoresDidLoadEvent == null && s_retrieveScoresDidLoadPairedEvent == null)
            return;
        GameCenterRetrieveScoresResult result = ReadScoresResult("retrieveScoresDidLoad", text);
        if (result != null)
            Raise("retrieveScoresDidLoad", s_retrieveScoresDidLoadEvent, result, s_retrieveScoresDidLoadPairedEvent, result.scores);
    }

    public void retrieveScoresForPlayerIdDidFail(string text)
    {
        Raise("retrieveScoresForPlayerIdDidFail", s_retrieveScoresForPlayerIdDidFailEvent, text, s_retrieveScoresForPlayerIdDidFailPairedEvent, text);
    }

    public void retrieveScoresForPlayerIdDidLoad(string text)
    {
        if (s_retrieveScoresForPlayerIdDidLoadEvent == null && s_retrieveScoresForPlayerIdDidLoadPairedEvent == null)
            return;
        GameCenterRetrieveScoresResult result = ReadScoresResult("retrieveScoresForPlayerIdDidLoad", text);
        if (result != null)
            Raise("retrieveScoresForPlayerIdDidLoad", s_retrieveScoresForPlayerIdDidLoadEvent, result, s_retrieveScoresForPlayerIdDidLoadPairedEvent, result.scores);
    }

    public void reportAchievementDidFail(string text)
    {
        Raise("reportAchievementDidFail", s_reportAchievementDidFailEvent, text, s_reportAchievementDidFailPairedEvent, text);
    }

    public void reportAchievementDidFinish(string text)
    {
        Raise("reportAchievementDidFinish", s_reportAchievementDidFinishEvent, text, s_reportAchievementDidFinishPairedEvent, text);
    }

    public void loadAchievementsDidFail(string text)
    {
        Raise("loadAchievementsDidFail", s_loadAchievementsDidFailEvent, text, s_loadAchievementsDidFailPairedEvent, text);
    }

    public void achievementsDidLoad(string text)
    {
        List<GameCenterAchievement> records;
        if (TryRead("achievementsDidLoad", text, GameCenterAchievement.ListFromJson, out records))
            Raise("achievementsDidLoad", s_achievementsDidLoadEvent, records, s_achievementsDidLoadPairedEvent, records);
    }

    public void resetAchievementsDidFail(string text)
    {
        Raise("resetAchievementsDidFail", s_resetAchievementsDidFailEvent, text, s_resetAchievementsDidFailPairedEvent, text);
    }

    public void resetAchievementsDidFinish(string text)
    {
        Raise("resetAchievementsDidFinish", s_resetAchievementsDidFinishEvent, s_resetAchievementsDidFinishPairedEvent);
    }

    public void retrieveAchievementsMetaDataDidFail(string text)
    {
        Raise("retrieveAchievementsMetaDataDidFail", s_retrieveAchievementsMetaDataDidFailEvent, text, s_retrieveAchievementsMetaDataDidFailPairedEvent, text);
    }

    public void achievementMetadataDidLoad(string text)
    {
        List<GameCenterAchievementMetadata> records;
        if (TryRead("achievementMetadataDidLoad", text, GameCenterAchievementMetadata.ListFromJson, out records))
            Raise("achievementMetadataDidLoad", s_achievementMetadataDidLoadEvent, records, s_achievementMetadataDidLoadPairedEvent, records);
    }

    public void selectChallengeablePlayerIDsDidFail(string text)
    {
        Raise("selectChallengeablePlayerIDsDidFail", s_selectChallengeablePlayerIDsDidFailEvent, text, null, text);
    }

    public void selectChallengeablePlayerIDsDidFinish(string text)
    {
        if (s_selectChallengeablePlayerIDsDidFinishEvent == null)
            return;
        List<object> identifiers = Vantrel.Json.Decode(text) as List<object>;
        if (identifiers == null)
            Unreadable("selectChallengeablePlayerIDsDidFinish", text, null);
        else
            Raise("selectChallengeablePlayerIDsDidFinish", s_selectChallengeablePlayerIDsDidFinishEvent, identifiers, null, identifiers);
    }

    public void localPlayerDidSelectChallenge(string text)
    {
        if (s_localPlayerDidSelectChallengeEvent == null)
            return;
        object decoded = Vantrel.Json.DecodeAsDictionary(text);
        if (decoded == null)
            Unreadable("localPlayerDidSelectChallenge", text, null);
        else
            Raise("localPlayerDidSelectChallenge", s_localPlayerDidSelectChallengeEvent, new GameCenterChallenge(decoded), null, (GameCenterChallenge)null);
    }

    public void localPlayerDidCompleteChallenge(string text)
    {
        if (s_localPlayerDidCompleteChallengeEvent == null)
            return;
        object decoded = Vantrel.Json.DecodeAsDictionary(text);
        if (decoded == null)
            Unreadable("localPlayerDidCompleteChallenge", text, null);
        else
            Raise("localPlayerDidCompleteChallenge", s_localPlayerDidCompleteChallengeEvent, new GameCenterChallenge(decoded), null, (GameCenterChallenge)null);
    }

    public void remotePlayerDidCompleteChallenge(string text)
    {
        if (s_remotePlayerDidCompleteChallengeEvent == null)
            return;
        object decoded = Vantrel.Json.DecodeAsDictionary(text);
        if (decoded == null)
            Unreadable("remotePlayerDidCompleteChallenge", text, null);
        else
            Raise("remotePlayerDidCompleteChallenge", s_remotePlayerDidCompleteChallengeEvent, new GameCenterChallenge(decoded), null, (GameCenterChallenge)null);
    }

    public void challengesLoaded(string text)
    {
        if (s_challengesLoadedEvent == null)
            return;
        List<GameCenterChallenge> records;
        if (TryRead("challengesLoaded", text, GameCenterChallenge.ListFromJson, out records))
            Raise("challengesLoaded", s_challengesLoadedEvent, records, null, records);
    }

    public void challengesFailedToLoad(string text)
    {
        Raise("challengesFailedToLoad", s_challengesFailedToLoadEvent, text, null, text);
    }

    public void challengeIssuedSuccessfully(string text)
    {
        if (s_challengeIssuedSuccessfullyEvent == null)
            return;
        List<object> identifiers = Vantrel.Json.Decode(text) as List<object>;
        if (identifiers == null)
            Unreadable("challengeIssuedSuccessfully", text, null);
        else
            Raise("challengeIssuedSuccessfully", s_challengeIssuedSuccessfullyEvent, identifiers, null, identifiers);
    }

    public void challengeNotIssued(string text)
    {
        Raise("challengeNotIssued", s_challengeNotIssuedEvent, null);
    }

    // A callback's event, then its paired one (null for the callbacks without), each given its
    // argument; a handler that fails ends the delivery there, logged.
    static void Raise<T, U>(string callback, Action<T> first, T value, Action<U> second, U pairedValue)
    {
        try
        {
            if (first != null)
                first(value);
            if (second != null)
                second(pairedValue);
        }
        catch (Exception failure)
        {
            Failed(callback, failure);
        }
    }

    static void Raise(string callback, Action first, Action second)
    {
        try
        {
            if (first != null)
                first();
            if (second != null)
                second();
        }
        catch (Exception failure)
        {
            Failed(callback, failure);
        }
    }

    // A callback's records read from its text by the record's reader; false, the text logged, when
    // the reader refuses it.
    static bool TryRead<T>(string callback, string text, Func<string, T> read, out T value)
    {
        try
        {
            value = read(text);
            return true;
        }
        catch (Exception failure)
        {
            Unreadable(callback, text, failure);
            value = default(T);
            return false;
        }
    }

    // The kit's object reader over the retrieve-scores form; null (logged) for a text it cannot read
    // or that holds no object. A result without scores has an empty list.
    static GameCenterRetrieveScoresResult ReadScoresResult(string callback, string text)
    {
        GameCenterRetrieveScoresResult result;
        try
        {
            result = Vantrel.Json.DecodeObject<GameCenterRetrieveScoresResult>(text, null);
        }
        catch (Exception failure)
        {
            Unreadable(callback, text, failure);
            return null;
        }
        if (result == null)
        {
            Unreadable(callback, text, null);
            return null;
        }
        if (result.scores == null)
            result.scores = new List<GameCenterScore>();
        result.scores.RemoveAll(score => score == null);
        return result;
    }
}
