// What the arcade scene asks of the front-end parts that build on it: promotions, the screen tint,
// the stored best scores, the list panel, the cabinets, the heads-ups, the leaderboard display and
// the cross-promotion buttons. The front-end's bootstrap registers one in ArcadeFrontEnd.Current.
using CorvaEngine;

public interface IArcadeFrontEnd
{
    void OfferPromotion(int occasion);
    void SetScreenTint(Color tint);
    Color ScreenTint();
    void ClearTourUsedFlag();
    int StoredBestScore(string key);
    // Fills the list of the panel's list component; false when the panel has none.
    bool FillListPanel(GameObject panel);
    // The cabinet component of a stop object: whether it has one, its data flag, its game key and
    // its launch.
    bool HasCabinet(GameObject stopObject);
    bool CabinetDataAvailable(GameObject stopObject);
    string CabinetGameKey(GameObject stopObject);
    void LaunchCabinet(GameObject stopObject);
    // The heads-up factory: a new cabinet heads-up, and the home view's (none when there is none).
    GameObject BuildCabinetHud(bool dataAvailable);
    GameObject BuildHomeViewHud();
    void ShowLeaderboard(string gameKey);
    void ShowCrossPromotionButton();
    void HideCrossPromotionButton();
    // Whether the cross-promotion buttons are up (the promotion view hides them while it exists).
    bool CrossPromotionButtonsVisible { get; set; }
    // The notification settings' three switches, and clearing every notification.
    bool NotificationSwitch(int index);
    void SetNotificationSwitch(int index, bool on);
    void ClearAllNotifications();
    // Hands a picture display's movie links to its object's movie player; false when it has none.
    bool SetMovieLinks(GameObject displayObject, string[] links);
}
