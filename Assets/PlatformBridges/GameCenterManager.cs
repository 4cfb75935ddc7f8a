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
        Action<string> first = s_loadPlayerDataDidFailEvent;
        Action<string> second = s_loadPlayerDataDidFailPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first(text);
            if (second != null)
                second(text);
        }
        catch (Exception failure)
        {
            Failed("loadPlayerDataDidFail", failure);
        }
    }

    public void loadPlayerDataDidLoad(string text)
    {
        List<GameCenterPlayer> records;
        try
        {
            records = GameCenterPlayer.ListFromJson(text);
        }
        catch (Exception failure)
        {
            Unreadable("loadPlayerDataDidLoad", text, failure);
            return;
        }
        Action<List<GameCenterPlayer>> first = s_loadPlayerDataDidLoadEvent;
        Action<List<GameCenterPlayer>> second = s_loadPlayerDataDidLoadPairedEvent;
        try
        {
            if (first != null)
                first(records);
            if (second != null)
                second(records);
        }
        catch (Exception failure)
        {
            Failed("loadPlayerDataDidLoad", failure);
        }
    }

    public void playerDidAuthenticate(string text)
    {
        Action first = s_playerDidAuthenticateEvent;
        Action second = s_playerDidAuthenticatePairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first();
            if (second != null)
                second();
        }
        catch (Exception failure)
        {
            Failed("playerDidAuthenticate", failure);
        }
    }

    public void playerAuthenticationFailed(string text)
    {
        Action<string> first = s_playerAuthenticationFailedEvent;
        Action<string> second = s_playerAuthenticationFailedPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first(text);
            if (second != null)
                second(text);
        }
        catch (Exception failure)
        {
            Failed("playerAuthenticationFailed", failure);
        }
    }

    public void playerDidLogOut(string text)
    {
        Action first = s_playerDidLogOutEvent;
        Action second = s_playerDidLogOutPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first();
            if (second != null)
                second();
        }
        catch (Exception failure)
        {
            Failed("playerDidLogOut", failure);
        }
    }

    public void loadProfilePhotoDidFail(string text)
    {
        Action<string> first = s_loadProfilePhotoDidFailEvent;
        Action<string> second = s_loadProfilePhotoDidFailPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first(text);
            if (second != null)
                second(text);
        }
        catch (Exception failure)
        {
            Failed("loadProfilePhotoDidFail", failure);
        }
    }

    public void loadProfilePhotoDidLoad(string text)
    {
        Action<string> first = s_loadProfilePhotoDidLoadEvent;
        Action<string> second = s_loadProfilePhotoDidLoadPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first(text);
            if (second != null)
                second(text);
        }
        catch (Exception failure)
        {
            Failed("loadProfilePhotoDidLoad", failure);
        }
    }

    public void loadCategoryTitlesDidFail(string text)
    {
        Action<string> first = s_loadCategoryTitlesDidFailEvent;
        Action<string> second = s_loadCategoryTitlesDidFailPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first(text);
            if (second != null)
                second(text);
        }
        catch (Exception failure)
        {
            Failed("loadCategoryTitlesDidFail", failure);
        }
    }

    public void categoriesDidLoad(string text)
    {
        List<GameCenterLeaderboard> records;
        try
        {
            records = GameCenterLeaderboard.ListFromJson(text);
        }
        catch (Exception failure)
        {
            Unreadable("categoriesDidLoad", text, failure);
            return;
        }
        Action<List<GameCenterLeaderboard>> first = s_categoriesDidLoadEvent;
        Action<List<GameCenterLeaderboard>> second = s_categoriesDidLoadPairedEvent;
        try
        {
            if (first != null)
                first(records);
            if (second != null)
                second(records);
        }
        catch (Exception failure)
        {
            Failed("categoriesDidLoad", failure);
        }
    }

    public void reportScoreDidFail(string text)
    {
        Action<string> first = s_reportScoreDidFailEvent;
        Action<string> second = s_reportScoreDidFailPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first(text);
            if (second != null)
                second(text);
        }
        catch (Exception failure)
        {
            Failed("reportScoreDidFail", failure);
        }
    }

    public void reportScoreDidFinish(string text)
    {
        Action<string> first = s_reportScoreDidFinishEvent;
        Action<string> second = s_reportScoreDidFinishPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first(text);
            if (second != null)
                second(text);
        }
        catch (Exception failure)
        {
            Failed("reportScoreDidFinish", failure);
        }
    }

    public void retrieveScoresDidFail(string text)
    {
        Action<string> first = s_retrieveScoresDidFailEvent;
        Action<string> second = s_retrieveScoresDidFailPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first(text);
            if (second != null)
                second(text);
        }
        catch (Exception failure)
        {
            Failed("retrieveScoresDidFail", failure);
        }
    }

    public void retrieveScoresDidLoad(string text)
    {
        Debug.Log(kScoresReceived + text);
        Action<GameCenterRetrieveScoresResult> first = s_retrieveScoresDidLoadEvent;
        Action<List<GameCenterScore>> second = s_retrieveScoresDidLoadPairedEvent;
        if (first == null && second == null)
            return;
        GameCenterRetrieveScoresResult result = ReadScoresResult("retrieveScoresDidLoad", text);
        if (result == null)
            return;
        try
        {
            if (first != null)
                first(result);
            if (second != null)
                second(result.scores);
        }
        catch (Exception failure)
        {
            Failed("retrieveScoresDidLoad", failure);
        }
    }

    public void retrieveScoresForPlayerIdDidFail(string text)
    {
        Action<string> first = s_retrieveScoresForPlayerIdDidFailEvent;
        Action<string> second = s_retrieveScoresForPlayerIdDidFailPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first(text);
            if (second != null)
                second(text);
        }
        catch (Exception failure)
        {
            Failed("retrieveScoresForPlayerIdDidFail", failure);
        }
    }

    public void retrieveScoresForPlayerIdDidLoad(string text)
    {
        Action<GameCenterRetrieveScoresResult> first = s_retrieveScoresForPlayerIdDidLoadEvent;
        Action<List<GameCenterScore>> second = s_retrieveScoresForPlayerIdDidLoadPairedEvent;
        if (first == null && second == null)
            return;
        GameCenterRetrieveScoresResult result = ReadScoresResult("retrieveScoresForPlayerIdDidLoad", text);
        if (result == null)
            return;
        try
        {
            if (first != null)
                first(result);
            if (second != null)
                second(result.scores);
        }
        catch (Exception failure)
        {
            Failed("retrieveScoresForPlayerIdDidLoad", failure);
        }
    }

    public void reportAchievementDidFail(string text)
    {
        Action<string> first = s_reportAchievementDidFailEvent;
        Action<string> second = s_reportAchievementDidFailPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first(text);
            if (second != null)
                second(text);
        }
        catch (Exception failure)
        {
            Failed("reportAchievementDidFail", failure);
        }
    }

    public void reportAchievementDidFinish(string text)
    {
        Action<string> first = s_reportAchievementDidFinishEvent;
        Action<string> second = s_reportAchievementDidFinishPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first(text);
            if (second != null)
                second(text);
        }
        catch (Exception failure)
        {
            Failed("reportAchievementDidFinish", failure);
        }
    }

    public void loadAchievementsDidFail(string text)
    {
        Action<string> first = s_loadAchievementsDidFailEvent;
        Action<string> second = s_loadAchievementsDidFailPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first(text);
            if (second != null)
                second(text);
        }
        catch (Exception failure)
        {
            Failed("loadAchievementsDidFail", failure);
        }
    }

    public void achievementsDidLoad(string text)
    {
        List<GameCenterAchievement> records;
        try
        {
            records = GameCenterAchievement.ListFromJson(text);
        }
        catch (Exception failure)
        {
            Unreadable("achievementsDidLoad", text, failure);
            return;
        }
        Action<List<GameCenterAchievement>> first = s_achievementsDidLoadEvent;
        Action<List<GameCenterAchievement>> second = s_achievementsDidLoadPairedEvent;
        try
        {
            if (first != null)
                first(records);
            if (second != null)
                second(records);
        }
        catch (Exception failure)
        {
            Failed("achievementsDidLoad", failure);
        }
    }

    public void resetAchievementsDidFail(string text)
    {
        Action<string> first = s_resetAchievementsDidFailEvent;
        Action<string> second = s_resetAchievementsDidFailPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first(text);
            if (second != null)
                second(text);
        }
        catch (Exception failure)
        {
            Failed("resetAchievementsDidFail", failure);
        }
    }

    public void resetAchievementsDidFinish(string text)
    {
        Action first = s_resetAchievementsDidFinishEvent;
        Action second = s_resetAchievementsDidFinishPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first();
            if (second != null)
                second();
        }
        catch (Exception failure)
        {
            Failed("resetAchievementsDidFinish", failure);
        }
    }

    public void retrieveAchievementsMetaDataDidFail(string text)
    {
        Action<string> first = s_retrieveAchievementsMetaDataDidFailEvent;
        Action<string> second = s_retrieveAchievementsMetaDataDidFailPairedEvent;
        if (first == null && second == null)
            return;
        try
        {
            if (first != null)
                first(text);
            if (second != null)
                second(text);
        }
        catch (Exception failure)
        {
            Failed("retrieveAchievementsMetaDataDidFail", failure);
        }
    }

    public void achievementMetadataDidLoad(string text)
    {
        List<GameCenterAchievementMetadata> records;
        try
        {
            records = GameCenterAchievementMetadata.ListFromJson(text);
        }
        catch (Exception failure)
        {
            Unreadable("achievementMetadataDidLoad", text, failure);
            return;
        }
        Action<List<GameCenterAchievementMetadata>> first = s_achievementMetadataDidLoadEvent;
        Action<List<GameCenterAchievementMetadata>> second = s_achievementMetadataDidLoadPairedEvent;
        try
        {
            if (first != null)
                first(records);
            if (second != null)
                second(records);
        }
        catch (Exception failure)
        {
            Failed("achievementMetadataDidLoad", failure);
        }
    }

    public void selectChallengeablePlayerIDsDidFail(string text)
    {
        Action<string> first = s_selectChallengeablePlayerIDsDidFailEvent;
        if (first == null)
            return;
        try
        {
            if (first != null)
                first(text);
        }
        catch (Exception failure)
        {
            Failed("selectChallengeablePlayerIDsDidFail", failure);
        }
    }

    public void selectChallengeablePlayerIDsDidFinish(string text)
    {
        Action<List<object>> first = s_selectChallengeablePlayerIDsDidFinishEvent;
        if (first == null)
            return;
        List<object> identifiers = Vantrel.Json.Decode(text) as List<object>;
        if (identifiers == null)
        {
            Unreadable("selectChallengeablePlayerIDsDidFinish", text, null);
            return;
        }
        try
        {
            first(identifiers);
        }
        catch (Exception failure)
        {
            Failed("selectChallengeablePlayerIDsDidFinish", failure);
        }
    }

    public void localPlayerDidSelectChallenge(string text)
    {
        Action<GameCenterChallenge> first = s_localPlayerDidSelectChallengeEvent;
        if (first == null)
            return;
        object decoded = Vantrel.Json.DecodeAsDictionary(text);
        if (decoded == null)
        {
            Unreadable("localPlayerDidSelectChallenge", text, null);
            return;
        }
        try
        {
            first(new GameCenterChallenge(decoded));
        }
        catch (Exception failure)
        {
            Failed("localPlayerDidSelectChallenge", failure);
        }
    }

    public void localPlayerDidCompleteChallenge(string text)
    {
        Action<GameCenterChallenge> first = s_localPlayerDidCompleteChallengeEvent;
        if (first == null)
            return;
        object decoded = Vantrel.Json.DecodeAsDictionary(text);
        if (decoded == null)
        {
            Unreadable("localPlayerDidCompleteChallenge", text, null);
            return;
        }
        try
        {
            first(new GameCenterChallenge(decoded));
        }
        catch (Exception failure)
        {
            Failed("localPlayerDidCompleteChallenge", failure);
        }
    }

    public void remotePlayerDidCompleteChallenge(string text)
    {
        Action<GameCenterChallenge> first = s_remotePlayerDidCompleteChallengeEvent;
        if (first == null)
            return;
        object decoded = Vantrel.Json.DecodeAsDictionary(text);
        if (decoded == null)
        {
            Unreadable("remotePlayerDidCompleteChallenge", text, null);
            return;
        }
        try
        {
            first(new GameCenterChallenge(decoded));
        }
        catch (Exception failure)
        {
            Failed("remotePlayerDidCompleteChallenge", failure);
        }
    }

    public void challengesLoaded(string text)
    {
        if (s_challengesLoadedEvent == null)
            return;
        List<GameCenterChallenge> records;
        try
        {
            records = GameCenterChallenge.ListFromJson(text);
        }
        catch (Exception failure)
        {
            Unreadable("challengesLoaded", text, failure);
            return;
        }
        Action<List<GameCenterChallenge>> first = s_challengesLoadedEvent;
        try
        {
            if (first != null)
                first(records);
        }
        catch (Exception failure)
        {
            Failed("challengesLoaded", failure);
        }
    }

    public void challengesFailedToLoad(string text)
    {
        Action<string> first = s_challengesFailedToLoadEvent;
        if (first == null)
            return;
        try
        {
            if (first != null)
                first(text);
        }
        catch (Exception failure)
        {
            Failed("challengesFailedToLoad", failure);
        }
    }

    public void challengeIssuedSuccessfully(string text)
    {
        Action<List<object>> first = s_challengeIssuedSuccessfullyEvent;
        if (first == null)
            return;
        List<object> identifiers = Vantrel.Json.Decode(text) as List<object>;
        if (identifiers == null)
        {
            Unreadable("challengeIssuedSuccessfully", text, null);
            return;
        }
        try
        {
            first(identifiers);
        }
        catch (Exception failure)
        {
            Failed("challengeIssuedSuccessfully", failure);
        }
    }

    public void challengeNotIssued(string text)
    {
        Action first = s_challengeNotIssuedEvent;
        if (first == null)
            return;
        try
        {
            if (first != null)
                first();
        }
        catch (Exception failure)
        {
            Failed("challengeNotIssued", failure);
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
