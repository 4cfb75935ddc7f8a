// A front-end that keeps the calls the scene makes of it, one line each, and answers with what
// the test set.
using System.Collections.Generic;
using CorvaEngine;

namespace ArcadeTests
{
    public sealed class RecordingFrontEnd : IArcadeFrontEnd
    {
        public readonly List<string> calls = new List<string>();
        public int bestScore = 4321;

        public static RecordingFrontEnd Install()
        {
            RecordingFrontEnd frontEnd = new RecordingFrontEnd();
            ArcadeFrontEnd.Current = frontEnd;
            return frontEnd;
        }

        public int Count(string call)
        {
            return calls.FindAll(c => c == call).Count;
        }

        public void OfferPromotion(int occasion) { calls.Add("OfferPromotion " + occasion); }
        public Color tint = new Color(0f, 0f, 0f, 0f);
        public readonly List<Color> tints = new List<Color>();

        public void SetScreenTint(Color tint) { calls.Add("SetScreenTint " + tint.a); this.tint = tint; tints.Add(tint); }
        public Color ScreenTint() { return tint; }
        public void ClearTourUsedFlag() { calls.Add("ClearTourUsedFlag"); }
        public int StoredBestScore(string key) { calls.Add("StoredBestScore " + key); return bestScore; }
        public bool FillListPanel(GameObject panel) { calls.Add("FillListPanel"); return true; }
        // Whether every object counts as a cabinet (none by default).
        public bool hasCabinet;
        public bool HasCabinet(GameObject stopObject) { return hasCabinet; }
        public bool CabinetDataAvailable(GameObject stopObject) { return false; }
        public string CabinetGameKey(GameObject stopObject) { return string.Empty; }
        public void LaunchCabinet(GameObject stopObject) { calls.Add("LaunchCabinet " + stopObject.name); }
        public GameObject BuildCabinetHud(bool dataAvailable) { calls.Add("BuildCabinetHud " + dataAvailable); return null; }
        public GameObject BuildHomeViewHud() { calls.Add("BuildHomeViewHud"); return null; }
        public void ShowLeaderboard(string gameKey) { calls.Add("ShowLeaderboard " + gameKey); }
        public void ShowCrossPromotionButton() { calls.Add("ShowCrossPromotionButton"); }
        public void HideCrossPromotionButton() { calls.Add("HideCrossPromotionButton"); }
        public bool crossPromotionVisible;
        public bool CrossPromotionButtonsVisible
        {
            get { return crossPromotionVisible; }
            set { calls.Add("CrossPromotionButtonsVisible " + value); crossPromotionVisible = value; }
        }
        public readonly bool[] notificationSwitches = { true, true, true };
        public bool NotificationSwitch(int index) { return notificationSwitches[index]; }
        public void SetNotificationSwitch(int index, bool on) { calls.Add("SetNotificationSwitch " + index + " " + on); notificationSwitches[index] = on; }
        public void ClearAllNotifications() { calls.Add("ClearAllNotifications"); }
        public bool hasMoviePlayer;
        public bool SetMovieLinks(GameObject displayObject, string[] links)
        {
            calls.Add("SetMovieLinks " + displayObject.name + " " + string.Join("|", links));
            return hasMoviePlayer;
        }
    }

    // Keeps the touch messages an object receives, with the ray's origin.
    public class TouchRecorder : MonoBehaviour
    {
        public static readonly List<string> heard = new List<string>();

        void TouchBegan(Ray ray) { heard.Add(name + " began"); }
        void TouchHeld(Ray ray) { heard.Add(name + " held"); }
        void TouchEnded(Ray ray) { heard.Add(name + " ended"); }
    }

    // Keeps the selection messages a stop object receives.
    public class SelectionRecorder : MonoBehaviour
    {
        public static readonly List<string> heard = new List<string>();

        void UpdateHudButtons(bool hideAll) { heard.Add(name + " UpdateHudButtons " + hideAll); }
        void Activate() { heard.Add(name + " Activate"); }
        void Deactivate() { heard.Add(name + " Deactivate"); }
    }
}
