// The application's three notification switches, kept in the preferences (1 on, 0 off, on when
// absent; any other stored number reads as on), and the calls that clear its notifications and its
// icon badge.
using CorvaEngine;

public static class NotificationSettings
{
    public const string FirstSettingKey = "NotifyNews";
    public const string SecondSettingKey = "NotifyGames";
    public const string ThirdSettingKey = "NotifyTickets";

    public static bool firstSetting = true;
    public static bool secondSetting = true;
    public static bool thirdSetting = true;

    static bool Read(string key)
    {
        return PlayerPrefs.GetInt(key, 1) != 0;
    }

    public static void Load()
    {
        firstSetting = Read(FirstSettingKey);
        secondSetting = Read(SecondSettingKey);
        thirdSetting = Read(ThirdSettingKey);
    }

    public static void Save()
    {
        PlayerPrefs.SetInt(FirstSettingKey, firstSetting ? 1 : 0);
        PlayerPrefs.SetInt(SecondSettingKey, secondSetting ? 1 : 0);
        PlayerPrefs.SetInt(ThirdSettingKey, thirdSetting ? 1 : 0);
        PlayerPrefs.Save();
    }

    // A notification presented at once with the badge number -1 clears the icon's badge.
    public static void ResetBadge()
    {
        LocalNotification clear = new LocalNotification();
        clear.applicationIconBadgeNumber = -1;
        NotificationServices.PresentLocalNotificationNow(clear);
    }

    // Delivered local and remote notifications go, and so do the scheduled local ones.
    public static void ClearNotifications()
    {
        NotificationServices.ClearLocalNotifications();
        NotificationServices.ClearRemoteNotifications();
        NotificationServices.CancelAllLocalNotifications();
    }

    public static bool Setting(int index)
    {
        return index == 0 ? firstSetting : index == 1 ? secondSetting : thirdSetting;
    }

    public static void SetSetting(int index, bool on)
    {
        if (index == 0)
            firstSetting = on;
        else if (index == 1)
            secondSetting = on;
        else
            thirdSetting = on;
    }
}
