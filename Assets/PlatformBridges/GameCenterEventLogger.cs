// A debugging component: while enabled it writes a debug line for every paired event of the
// game-center event manager: a fixed line naming the event, that line followed by the text
// argument, or that line and then one line per record of the list, each the record's text form.
using System.Collections.Generic;
using CorvaEngine;

public class GameCenterEventLogger : MonoBehaviour
{
    const string kPrefix = "Game center: ";

    void OnEnable()
    {
        GameCenterManager.loadPlayerDataDidFailPairedEvent += LoadPlayerDataDidFail;
        GameCenterManager.loadPlayerDataDidLoadPairedEvent += LoadPlayerDataDidLoad;
        GameCenterManager.playerDidAuthenticatePairedEvent += PlayerDidAuthenticate;
        GameCenterManager.playerAuthenticationFailedPairedEvent += PlayerAuthenticationFailed;
        GameCenterManager.playerDidLogOutPairedEvent += PlayerDidLogOut;
        GameCenterManager.loadProfilePhotoDidFailPairedEvent += LoadProfilePhotoDidFail;
        GameCenterManager.loadProfilePhotoDidLoadPairedEvent += LoadProfilePhotoDidLoad;
        GameCenterManager.loadCategoryTitlesDidFailPairedEvent += LoadCategoryTitlesDidFail;
        GameCenterManager.categoriesDidLoadPairedEvent += CategoriesDidLoad;
        GameCenterManager.reportScoreDidFailPairedEvent += ReportScoreDidFail;
        GameCenterManager.reportScoreDidFinishPairedEvent += ReportScoreDidFinish;
        GameCenterManager.retrieveScoresDidFailPairedEvent += RetrieveScoresDidFail;
        GameCenterManager.retrieveScoresDidLoadPairedEvent += RetrieveScoresDidLoad;
        GameCenterManager.retrieveScoresForPlayerIdDidFailPairedEvent += RetrieveScoresForPlayerIdDidFail;
        GameCenterManager.retrieveScoresForPlayerIdDidLoadPairedEvent += RetrieveScoresForPlayerIdDidLoad;
        GameCenterManager.reportAchievementDidFailPairedEvent += ReportAchievementDidFail;
        GameCenterManager.reportAchievementDidFinishPairedEvent += ReportAchievementDidFinish;
        GameCenterManager.loadAchievementsDidFailPairedEvent += LoadAchievementsDidFail;
        GameCenterManager.achievementsDidLoadPairedEvent += AchievementsDidLoad;
        GameCenterManager.resetAchievementsDidFailPairedEvent += ResetAchievementsDidFail;
        GameCenterManager.resetAchievementsDidFinishPairedEvent += ResetAchievementsDidFinish;
        GameCenterManager.retrieveAchievementsMetaDataDidFailPairedEvent += RetrieveAchievementsMetaDataDidFail;
        GameCenterManager.achievementMetadataDidLoadPairedEvent += AchievementMetadataDidLoad;
    }

    void OnDisable()
    {
        GameCenterManager.loadPlayerDataDidFailPairedEvent -= LoadPlayerDataDidFail;
        GameCenterManager.loadPlayerDataDidLoadPairedEvent -= LoadPlayerDataDidLoad;
        GameCenterManager.playerDidAuthenticatePairedEvent -= PlayerDidAuthenticate;
        GameCenterManager.playerAuthenticationFailedPairedEvent -= PlayerAuthenticationFailed;
        GameCenterManager.playerDidLogOutPairedEvent -= PlayerDidLogOut;
        GameCenterManager.loadProfilePhotoDidFailPairedEvent -= LoadProfilePhotoDidFail;
        GameCenterManager.loadProfilePhotoDidLoadPairedEvent -= LoadProfilePhotoDidLoad;
        GameCenterManager.loadCategoryTitlesDidFailPairedEvent -= LoadCategoryTitlesDidFail;
        GameCenterManager.categoriesDidLoadPairedEvent -= CategoriesDidLoad;
        GameCenterManager.reportScoreDidFailPairedEvent -= ReportScoreDidFail;
        GameCenterManager.reportScoreDidFinishPairedEvent -= ReportScoreDidFinish;
        GameCenterManager.retrieveScoresDidFailPairedEvent -= RetrieveScoresDidFail;
        GameCenterManager.retrieveScoresDidLoadPairedEvent -= RetrieveScoresDidLoad;
        GameCenterManager.retrieveScoresForPlayerIdDidFailPairedEvent -= RetrieveScoresForPlayerIdDidFail;
        GameCenterManager.retrieveScoresForPlayerIdDidLoadPairedEvent -= RetrieveScoresForPlayerIdDidLoad;
        GameCenterManager.reportAchievementDidFailPairedEvent -= ReportAchievementDidFail;
        GameCenterManager.reportAchievementDidFinishPairedEvent -= ReportAchievementDidFinish;
        GameCenterManager.loadAchievementsDidFailPairedEvent -= LoadAchievementsDidFail;
        GameCenterManager.achievementsDidLoadPairedEvent -= AchievementsDidLoad;
        GameCenterManager.resetAchievementsDidFailPairedEvent -= ResetAchievementsDidFail;
        GameCenterManager.resetAchievementsDidFinishPairedEvent -= ResetAchievementsDidFinish;
        GameCenterManager.retrieveAchievementsMetaDataDidFailPairedEvent -= RetrieveAchievementsMetaDataDidFail;
        GameCenterManager.achievementMetadataDidLoadPairedEvent -= AchievementMetadataDidLoad;
    }

    static void LogList<T>(string line, List<T> records)
    {
        Debug.Log(kPrefix + line);
        if (records == null)
            return;
        foreach (T record in records)
            Debug.Log(record);
    }

    void LoadPlayerDataDidFail(string text)
    {
        Debug.Log(kPrefix + "loadPlayerDataDidFail: " + text);
    }

    void LoadPlayerDataDidLoad(List<GameCenterPlayer> records)
    {
        LogList("loadPlayerDataDidLoad", records);
    }

    void PlayerDidAuthenticate()
    {
        Debug.Log(kPrefix + "playerDidAuthenticate");
    }

    void PlayerAuthenticationFailed(string text)
    {
        Debug.Log(kPrefix + "playerAuthenticationFailed: " + text);
    }

    void PlayerDidLogOut()
    {
        Debug.Log(kPrefix + "playerDidLogOut");
    }

    void LoadProfilePhotoDidFail(string text)
    {
        Debug.Log(kPrefix + "loadProfilePhotoDidFail: " + text);
    }

    void LoadProfilePhotoDidLoad(string text)
    {
        Debug.Log(kPrefix + "loadProfilePhotoDidLoad: " + text);
    }

    void LoadCategoryTitlesDidFail(string text)
    {
        Debug.Log(kPrefix + "loadCategoryTitlesDidFail: " + text);
    }

    void CategoriesDidLoad(List<GameCenterLeaderboard> records)
    {
        LogList("categoriesDidLoad", records);
    }

    void ReportScoreDidFail(string text)
    {
        Debug.Log(kPrefix + "reportScoreDidFail: " + text);
    }

    void ReportScoreDidFinish(string text)
    {
        Debug.Log(kPrefix + "reportScoreDidFinish: " + text);
    }

    void RetrieveScoresDidFail(string text)
    {
        Debug.Log(kPrefix + "retrieveScoresDidFail: " + text);
    }

    void RetrieveScoresDidLoad(List<GameCenterScore> records)
    {
        LogList("retrieveScoresDidLoad", records);
    }

    void RetrieveScoresForPlayerIdDidFail(string text)
    {
        Debug.Log(kPrefix + "retrieveScoresForPlayerIdDidFail: " + text);
    }

    void RetrieveScoresForPlayerIdDidLoad(List<GameCenterScore> records)
    {
        LogList("retrieveScoresForPlayerIdDidLoad", records);
    }

    void ReportAchievementDidFail(string text)
    {
        Debug.Log(kPrefix + "reportAchievementDidFail: " + text);
    }

    void ReportAchievementDidFinish(string text)
    {
        Debug.Log(kPrefix + "reportAchievementDidFinish: " + text);
    }

    void LoadAchievementsDidFail(string text)
    {
        Debug.Log(kPrefix + "loadAchievementsDidFail: " + text);
    }

    void AchievementsDidLoad(List<GameCenterAchievement> records)
    {
        LogList("achievementsDidLoad", records);
    }

    void ResetAchievementsDidFail(string text)
    {
        Debug.Log(kPrefix + "resetAchievementsDidFail: " + text);
    }

    void ResetAchievementsDidFinish()
    {
        Debug.Log(kPrefix + "resetAchievementsDidFinish");
    }

    void RetrieveAchievementsMetaDataDidFail(string text)
    {
        Debug.Log(kPrefix + "retrieveAchievementsMetaDataDidFail: " + text);
    }

    void AchievementMetadataDidLoad(List<GameCenterAchievementMetadata> records)
    {
        LogList("achievementMetadataDidLoad", records);
    }
}
