// A debugging component: while enabled it writes a debug line for every paired event of the
// game-center event manager: a fixed line naming the event, that line followed by the text
// argument, or that line and then one line per record of the list, each the record's text form.
using System;
using System.Collections.Generic;
using CorvaEngine;

public class GameCenterEventLogger : MonoBehaviour
{
    const string kPrefix = "Game center: ";

    void OnEnable()
    {
        GameCenterManager.loadPlayerDataDidFailPairedEvent += m_LoadPlayerDataDidFail;
        GameCenterManager.loadPlayerDataDidLoadPairedEvent += m_LoadPlayerDataDidLoad;
        GameCenterManager.playerDidAuthenticatePairedEvent += m_PlayerDidAuthenticate;
        GameCenterManager.playerAuthenticationFailedPairedEvent += m_PlayerAuthenticationFailed;
        GameCenterManager.playerDidLogOutPairedEvent += m_PlayerDidLogOut;
        GameCenterManager.loadProfilePhotoDidFailPairedEvent += m_LoadProfilePhotoDidFail;
        GameCenterManager.loadProfilePhotoDidLoadPairedEvent += m_LoadProfilePhotoDidLoad;
        GameCenterManager.loadCategoryTitlesDidFailPairedEvent += m_LoadCategoryTitlesDidFail;
        GameCenterManager.categoriesDidLoadPairedEvent += m_CategoriesDidLoad;
        GameCenterManager.reportScoreDidFailPairedEvent += m_ReportScoreDidFail;
        GameCenterManager.reportScoreDidFinishPairedEvent += m_ReportScoreDidFinish;
        GameCenterManager.retrieveScoresDidFailPairedEvent += m_RetrieveScoresDidFail;
        GameCenterManager.retrieveScoresDidLoadPairedEvent += m_RetrieveScoresDidLoad;
        GameCenterManager.retrieveScoresForPlayerIdDidFailPairedEvent += m_RetrieveScoresForPlayerIdDidFail;
        GameCenterManager.retrieveScoresForPlayerIdDidLoadPairedEvent += m_RetrieveScoresForPlayerIdDidLoad;
        GameCenterManager.reportAchievementDidFailPairedEvent += m_ReportAchievementDidFail;
        GameCenterManager.reportAchievementDidFinishPairedEvent += m_ReportAchievementDidFinish;
        GameCenterManager.loadAchievementsDidFailPairedEvent += m_LoadAchievementsDidFail;
        GameCenterManager.achievementsDidLoadPairedEvent += m_AchievementsDidLoad;
        GameCenterManager.resetAchievementsDidFailPairedEvent += m_ResetAchievementsDidFail;
        GameCenterManager.resetAchievementsDidFinishPairedEvent += m_ResetAchievementsDidFinish;
        GameCenterManager.retrieveAchievementsMetaDataDidFailPairedEvent += m_RetrieveAchievementsMetaDataDidFail;
        GameCenterManager.achievementMetadataDidLoadPairedEvent += m_AchievementMetadataDidLoad;
    }

    void OnDisable()
    {
        GameCenterManager.loadPlayerDataDidFailPairedEvent -= m_LoadPlayerDataDidFail;
        GameCenterManager.loadPlayerDataDidLoadPairedEvent -= m_LoadPlayerDataDidLoad;
        GameCenterManager.playerDidAuthenticatePairedEvent -= m_PlayerDidAuthenticate;
        GameCenterManager.playerAuthenticationFailedPairedEvent -= m_PlayerAuthenticationFailed;
        GameCenterManager.playerDidLogOutPairedEvent -= m_PlayerDidLogOut;
        GameCenterManager.loadProfilePhotoDidFailPairedEvent -= m_LoadProfilePhotoDidFail;
        GameCenterManager.loadProfilePhotoDidLoadPairedEvent -= m_LoadProfilePhotoDidLoad;
        GameCenterManager.loadCategoryTitlesDidFailPairedEvent -= m_LoadCategoryTitlesDidFail;
        GameCenterManager.categoriesDidLoadPairedEvent -= m_CategoriesDidLoad;
        GameCenterManager.reportScoreDidFailPairedEvent -= m_ReportScoreDidFail;
        GameCenterManager.reportScoreDidFinishPairedEvent -= m_ReportScoreDidFinish;
        GameCenterManager.retrieveScoresDidFailPairedEvent -= m_RetrieveScoresDidFail;
        GameCenterManager.retrieveScoresDidLoadPairedEvent -= m_RetrieveScoresDidLoad;
        GameCenterManager.retrieveScoresForPlayerIdDidFailPairedEvent -= m_RetrieveScoresForPlayerIdDidFail;
        GameCenterManager.retrieveScoresForPlayerIdDidLoadPairedEvent -= m_RetrieveScoresForPlayerIdDidLoad;
        GameCenterManager.reportAchievementDidFailPairedEvent -= m_ReportAchievementDidFail;
        GameCenterManager.reportAchievementDidFinishPairedEvent -= m_ReportAchievementDidFinish;
        GameCenterManager.loadAchievementsDidFailPairedEvent -= m_LoadAchievementsDidFail;
        GameCenterManager.achievementsDidLoadPairedEvent -= m_AchievementsDidLoad;
        GameCenterManager.resetAchievementsDidFailPairedEvent -= m_ResetAchievementsDidFail;
        GameCenterManager.resetAchievementsDidFinishPairedEvent -= m_ResetAchievementsDidFinish;
        GameCenterManager.retrieveAchievementsMetaDataDidFailPairedEvent -= m_RetrieveAchievementsMetaDataDidFail;
        GameCenterManager.achievementMetadataDidLoadPairedEvent -= m_AchievementMetadataDidLoad;
    }

    // The handlers, one a paired event, each writing its event's line.
    readonly Action<string> m_LoadPlayerDataDidFail = WithText("loadPlayerDataDidFail");
    readonly Action<List<GameCenterPlayer>> m_LoadPlayerDataDidLoad = WithRecords<GameCenterPlayer>("loadPlayerDataDidLoad");
    readonly Action m_PlayerDidAuthenticate = Fixed("playerDidAuthenticate");
    readonly Action<string> m_PlayerAuthenticationFailed = WithText("playerAuthenticationFailed");
    readonly Action m_PlayerDidLogOut = Fixed("playerDidLogOut");
    readonly Action<string> m_LoadProfilePhotoDidFail = WithText("loadProfilePhotoDidFail");
    readonly Action<string> m_LoadProfilePhotoDidLoad = WithText("loadProfilePhotoDidLoad");
    readonly Action<string> m_LoadCategoryTitlesDidFail = WithText("loadCategoryTitlesDidFail");
    readonly Action<List<GameCenterLeaderboard>> m_CategoriesDidLoad = WithRecords<GameCenterLeaderboard>("categoriesDidLoad");
    readonly Action<string> m_ReportScoreDidFail = WithText("reportScoreDidFail");
    readonly Action<string> m_ReportScoreDidFinish = WithText("reportScoreDidFinish");
    readonly Action<string> m_RetrieveScoresDidFail = WithText("retrieveScoresDidFail");
    readonly Action<List<GameCenterScore>> m_RetrieveScoresDidLoad = WithRecords<GameCenterScore>("retrieveScoresDidLoad");
    readonly Action<string> m_RetrieveScoresForPlayerIdDidFail = WithText("retrieveScoresForPlayerIdDidFail");
    readonly Action<List<GameCenterScore>> m_RetrieveScoresForPlayerIdDidLoad = WithRecords<GameCenterScore>("retrieveScoresForPlayerIdDidLoad");
    readonly Action<string> m_ReportAchievementDidFail = WithText("reportAchievementDidFail");
    readonly Action<string> m_ReportAchievementDidFinish = WithText("reportAchievementDidFinish");
    readonly Action<string> m_LoadAchievementsDidFail = WithText("loadAchievementsDidFail");
    readonly Action<List<GameCenterAchievement>> m_AchievementsDidLoad = WithRecords<GameCenterAchievement>("achievementsDidLoad");
    readonly Action<string> m_ResetAchievementsDidFail = WithText("resetAchievementsDidFail");
    readonly Action m_ResetAchievementsDidFinish = Fixed("resetAchievementsDidFinish");
    readonly Action<string> m_RetrieveAchievementsMetaDataDidFail = WithText("retrieveAchievementsMetaDataDidFail");
    readonly Action<List<GameCenterAchievementMetadata>> m_AchievementMetadataDidLoad = WithRecords<GameCenterAchievementMetadata>("achievementMetadataDidLoad");

    static Action Fixed(string line)
    {
        return () => Debug.Log(kPrefix + line);
    }

    static Action<string> WithText(string line)
    {
        return text => Debug.Log(kPrefix + line + ": " + text);
    }

    static Action<List<T>> WithRecords<T>(string line)
    {
        return records => LogList(line, records);
    }

    static void LogList<T>(string line, List<T> records)
    {
        Debug.Log(kPrefix + line);
        if (records == null)
            return;
        foreach (T record in records)
            Debug.Log(record);
    }
}
