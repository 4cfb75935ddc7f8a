// The analytics client's script side: identifiers, tap counts, a heartbeat a minute, session,
// pause and resume reports and a few event reports, each one HTTP GET. Requests wait in a queue
// that is kept in the player preferences across pauses and launches, and go out one at a time.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using CorvaEngine;

namespace ZindoraPlugin
{
    public class ZindoraTracker : MonoBehaviour
    {
        // Preference keys.
        public const string kLastActivityKey = "ZindoraTracker.lastActivity";
        public const string kSavedQueueKey = "ZindoraTracker.savedQueue";
        public const string kLastUserKey = "ZindoraTracker.lastUser";
        // URL escaping never produces a line feed.
        const string kQueueSeparator = "\n";

        // Paths.
        const string kSessionStartPath = "session/start";
        const string kSessionContinuePath = "session/continue";
        const string kHeartbeatPath = "heartbeat";
        const string kPausePath = "pause";
        const string kResumePath = "resume";
        const string kUserInfoPath = "user/info";
        const string kIdEventPath = "event/id";
        const string kIdNoteEventPath = "event/id-note";
        const string kPairEventPath = "event/pair";
        const string kSecondIdEventPath = "event/second-id";
        const string kItemEventPath = "event/item";
        const string kItemNoteEventPath = "event/item-note";

        // Parameter names; names the reports share are shared constants.
        const string kEventTime = "ts";
        const string kApplication = "app";
        const string kUser = "uid";
        const string kUserAgain = "user";
        const string kSessionId = "sid";
        const string kSessionShort = "session";
        const string kInstance = "iid";
        const string kTimeZone = "tz";
        const string kSessionStart = "start";
        const string kSequence = "seq";
        const string kClicks = "clicks";
        const string kTotalClicks = "total";
        const string kPauseTime = "paused";
        const string kSecondId = "sid2";
        const string kText = "text";
        const string kNote = "note";
        const string kItem = "item";
        const string kItemText = "itemText";
        static readonly string[] s_PairTextNames = { kText, "text2", "text3" };
        static readonly string[] s_ItemTextNames = { kItemText, "itemText2", "itemText3" };
        static readonly string[] s_UserInfoNames = { "info1", "info2", "info3", "info4", "info5", "info6" };
        const string kUserInfoNumber = "infoNumber";
        // Fixed pairs: the common sets' two, the heartbeat's, the user information's and the
        // item note's.
        static readonly string[,] s_CommonFixed = { { "kit", "corva" }, { "v", "1" } };
        static readonly string[] s_HeartbeatKind = { "kind", "beat" };
        static readonly string[,] s_HeartbeatFlags = { { "bg", "0" }, { "idle", "0" } };
        static readonly string[] s_HeartbeatVersion = { "hb", "1" };
        static readonly string[] s_UserInfoKind = { "kind", "user" };
        static readonly string[] s_ItemNoteKind = { "kind", "note" };

        const string kIdFormat = "D";
        const string kMillisecondsFormat = "F0";
        const string kDebugTimeFormat = "HH:mm:ss.fff";
        const string kDefaultUserPrefix = "corva-";
        const float kHeartbeatSeconds = 60f;
        // A touch record's phase in the frame the finger landed.
        const int kTouchBegan = 0;
        static readonly DateTime s_Epoch = new DateTime(1970, 1, 1);
        static readonly System.Random s_Ids = new System.Random(Environment.TickCount);

        // The service addresses: settings, so that a scene or a test can point them at a service.
        // The defaults never resolve: no service is known to this build, and reports stay queued.
        public string productionUrl = "https://analytics.zindora.invalid/v1/";
        public string testUrl = "https://analytics-test.zindora.invalid/v1/";

        string baseUrl;
        readonly Queue<string> requests = new Queue<string>();
        string sessionId;
        string sessionStart;
        string pauseTime;
        string instanceId;
        string m_UserId;
        public bool debugLog;
        public float requestTimeout = 20f;
        long applicationId;
        bool started;
        bool sending;
        int sequence;
        int clicks;
        int totalClicks;
        // Stored for the bindings that send the user information once; the tracker only keeps it.
        public bool userInfoSent;

        static ZindoraTracker instance;

        public ZindoraTracker()
        {
            baseUrl = productionUrl;
        }

        public static ZindoraTracker Instance
        {
            get { return instance; }
        }

        public string userId
        {
            get { return m_UserId; }
        }

        public bool isStarted
        {
            get { return started; }
        }

        // Exactly the requests waiting, first first.
        public string[] PendingRequests()
        {
            return requests.ToArray();
        }

        void Awake()
        {
            // The serialized addresses are in place now.
            baseUrl = productionUrl;
            if (instance != null && instance != this)
            {
                Debug.LogWarning("ZindoraTracker: a tracker is already running; this one's game object is destroyed");
                Destroy(gameObject);
                return;
            }
            instance = this;
            DontDestroyOnLoad(gameObject);
        }

        void Update()
        {
            // Only the first touch counts: a second finger while one rests is no new tap.
            if (Input.touchCount > 0 && Input.GetTouch(0).phase == kTouchBegan)
                ++clicks;
        }

        // Declared before the client's Start so that the engine, which takes the first method of that
        // name it meets as the component's start, finds this one: it would otherwise find the
        // client's and report a script error for every tracker added. Starting the client stays the
        // caller's, with the application identifier.
        void Start()
        {
        }

        public void Start(long applicationIdentifier)
        {
            StartWithUser(applicationIdentifier, GetDeviceIdentifier());
        }

        public void StartWithUser(long applicationIdentifier, string user)
        {
            applicationId = applicationIdentifier;
            m_UserId = user;
            if (PlayerPrefs.GetString(kLastUserKey, user) != user)
                Reset();
            PlayerPrefs.SetString(kLastUserKey, user);
            RestoreQueue();
            double minutes = MinutesSinceLastActivity();
            DebugLog("minutes since the last activity: " + minutes.ToString(CultureInfo.InvariantCulture));
            // Not-a-number (a damaged stored time) continues the session.
            if (minutes > 3 || minutes <= 0)
                NewSession();
            else
                ContinueSession();
            InvokeRepeating("Heartbeat", kHeartbeatSeconds, kHeartbeatSeconds);
            started = true;
        }

        double MinutesSinceLastActivity()
        {
            string stored = PlayerPrefs.GetString(kLastActivityKey, "");
            if (string.IsNullOrEmpty(stored))
                return -1;
            double seconds;
            if (!double.TryParse(stored, NumberStyles.Float, CultureInfo.InvariantCulture, out seconds))
                return double.NaN;
            return (NowSeconds() - seconds) / 60;
        }

        public void ChangeUser(string user)
        {
            Reset();
            StartWithUser(applicationId, user);
        }

        public void SetTestMode(bool test)
        {
            baseUrl = test ? testUrl : productionUrl;
        }

        public void Reset()
        {
            requests.Clear();
            PlayerPrefs.DeleteKey(kLastActivityKey);
            PlayerPrefs.DeleteKey(kSavedQueueKey);
            PlayerPrefs.DeleteKey(kLastUserKey);
            CancelInvoke();
        }

        // The identifier a start without one reports under.
        public virtual string DefaultUserId()
        {
            return kDefaultUserPrefix + Application.loadedLevelName;
        }

        public virtual string GetDeviceIdentifier()
        {
            return DefaultUserId();
        }

        // Now, as universal time; the session rules are checked against a test's own clock.
        protected virtual DateTime UtcNow()
        {
            return DateTime.UtcNow;
        }

        double NowMilliseconds()
        {
            return (UtcNow() - s_Epoch).TotalMilliseconds;
        }

        double NowSeconds()
        {
            return (UtcNow() - s_Epoch).TotalSeconds;
        }

        string NowMillisecondsText()
        {
            return NowMilliseconds().ToString(kMillisecondsFormat, CultureInfo.InvariantCulture);
        }

        void StoreLastActivity()
        {
            PlayerPrefs.SetString(kLastActivityKey, NowSeconds().ToString(CultureInfo.InvariantCulture));
        }

        static string NewId()
        {
            byte[] bytes = new byte[8];
            lock (s_Ids)
                s_Ids.NextBytes(bytes);
            long value = 0;
            for (int i = 7; i >= 0; --i)
                value = value << 8 | bytes[i];
            return value.ToString(kIdFormat, CultureInfo.InvariantCulture);
        }

        static string Number(long value)
        {
            return value.ToString(CultureInfo.InvariantCulture);
        }

        static string Number(int value)
        {
            return value.ToString(CultureInfo.InvariantCulture);
        }

        // Sessions.

        void NewSession()
        {
            try
            {
                sessionId = NewId();
                BeginSession(kSessionStartPath);
            }
            catch (Exception error)
            {
                DebugLog("the session-start report failed: " + error);
            }
        }

        void ContinueSession()
        {
            try
            {
                if (string.IsNullOrEmpty(sessionId))
                    sessionId = NewId();
                BeginSession(kSessionContinuePath);
            }
            catch (Exception error)
            {
                DebugLog("the session-continue report failed: " + error);
            }
        }

        void BeginSession(string path)
        {
            sequence = 0;
            clicks = 0;
            totalClicks = 0;
            instanceId = NewId();
            sessionStart = NowMillisecondsText();
            double offset = TimeZoneInfo.Local.GetUtcOffset(DateTime.Now).TotalMinutes;
            List<string[]> pairs = new List<string[]>();
            pairs.Add(new[] { kTimeZone, (-offset).ToString(CultureInfo.InvariantCulture) });
            AddFullSet(pairs);
            Report(path, pairs);
        }

        void Heartbeat()
        {
            try
            {
                ++sequence;
                totalClicks += clicks;
                List<string[]> pairs = HeartbeatPairs();
                AddFullSet(pairs);
                Report(kHeartbeatPath, pairs);
                clicks = 0;
            }
            catch (Exception error)
            {
                DebugLog("the heartbeat report failed: " + error);
            }
        }

        List<string[]> HeartbeatPairs()
        {
            List<string[]> pairs = new List<string[]>();
            pairs.Add(new[] { kSessionStart, sessionStart });
            pairs.Add(new[] { kSequence, Number(sequence) });
            pairs.Add(s_HeartbeatKind);
            pairs.Add(new[] { kClicks, Number(clicks) });
            pairs.Add(new[] { kTotalClicks, Number(totalClicks) });
            pairs.Add(new[] { s_HeartbeatFlags[0, 0], s_HeartbeatFlags[0, 1] });
            pairs.Add(new[] { s_HeartbeatFlags[1, 0], s_HeartbeatFlags[1, 1] });
            pairs.Add(s_HeartbeatVersion);
            return pairs;
        }

        void OnApplicationPause(bool paused)
        {
            if (instance == null || !started)
                return;
            CancelInvoke("Heartbeat");
            if (paused)
            {
                try
                {
                    ++sequence;
                    pauseTime = NowMillisecondsText();
                    totalClicks += clicks;
                    List<string[]> pairs = HeartbeatPairs();
                    AddFullSet(pairs);
                    Report(kPausePath, pairs);
                    clicks = 0;
                }
                catch (Exception error)
                {
                    DebugLog("the pause report failed: " + error);
                }
                SaveQueue();
                StoreLastActivity();
                return;
            }
            try
            {
                RestoreQueue();
                List<string[]> pairs = new List<string[]>();
                pairs.Add(new[] { kSessionStart, sessionStart });
                pairs.Add(new[] { kPauseTime, pauseTime });
                pairs.Add(new[] { kSequence, Number(sequence) });
                AddFullSet(pairs);
                Report(kResumePath, pairs);
            }
            catch (Exception error)
            {
                DebugLog("the resume report failed: " + error);
            }
            InvokeRepeating("Heartbeat", kHeartbeatSeconds, kHeartbeatSeconds);
        }

        void OnApplicationQuit()
        {
            if (!started)
                return;
            SaveQueue();
            StoreLastActivity();
        }

        // The queue in the preferences.

        void SaveQueue()
        {
            if (requests.Count == 0)
                return;
            DebugLog("saving " + requests.Count + " requests");
            try
            {
                PlayerPrefs.SetString(kSavedQueueKey, string.Join(kQueueSeparator, requests.ToArray()));
            }
            catch (PlayerPrefsException error)
            {
                // The requests stay in memory: nothing is lost while the store refuses them.
                Debug.LogWarning("ZindoraTracker: could not save " + requests.Count + " waiting requests: " + error.Message);
                return;
            }
            requests.Clear();
        }

        void RestoreQueue()
        {
            string saved = PlayerPrefs.GetString(kSavedQueueKey, "");
            if (string.IsNullOrEmpty(saved))
                return;
            foreach (string piece in saved.Split(new[] { kQueueSeparator }, StringSplitOptions.RemoveEmptyEntries))
            {
                // The store is outside data: only web addresses are requested.
                Uri address;
                if (Uri.TryCreate(piece, UriKind.Absolute, out address) && (address.Scheme == Uri.UriSchemeHttp || address.Scheme == Uri.UriSchemeHttps))
                    requests.Enqueue(piece);
                else
                    DebugLog("dropped a saved request that is no web address: " + (piece.Length > 200 ? piece.Substring(0, 200) : piece));
            }
            PlayerPrefs.SetString(kSavedQueueKey, "");
            DebugLog("restored " + requests.Count + " requests");
            StartCoroutine(SendRequests());
        }

        // Reports.

        void AddFullSet(List<string[]> pairs)
        {
            pairs.Add(new[] { kEventTime, NowMillisecondsText() });
            pairs.Add(new[] { kApplication, applicationId.ToString(kIdFormat, CultureInfo.InvariantCulture) });
            pairs.Add(new[] { kUser, m_UserId });
            pairs.Add(new[] { kUserAgain, m_UserId });
            pairs.Add(new[] { kSessionId, sessionId });
            pairs.Add(new[] { kInstance, instanceId });
            pairs.Add(new[] { s_CommonFixed[0, 0], s_CommonFixed[0, 1] });
            pairs.Add(new[] { s_CommonFixed[1, 0], s_CommonFixed[1, 1] });
        }

        void AddShortSet(List<string[]> pairs)
        {
            pairs.Add(new[] { kEventTime, NowMillisecondsText() });
            pairs.Add(new[] { kApplication, applicationId.ToString(kIdFormat, CultureInfo.InvariantCulture) });
            pairs.Add(new[] { kUser, m_UserId });
            pairs.Add(new[] { s_CommonFixed[0, 0], s_CommonFixed[0, 1] });
            pairs.Add(new[] { s_CommonFixed[1, 0], s_CommonFixed[1, 1] });
            pairs.Add(new[] { kSessionShort, sessionId });
        }

        static void AddOptional(List<string[]> pairs, string name, string value)
        {
            if (value != null)
                pairs.Add(new[] { name, value });
        }

        static void AddOptional(List<string[]> pairs, string name, long? value)
        {
            if (value.HasValue)
                pairs.Add(new[] { name, Number(value.Value) });
        }

        void ReportShort(string path, List<string[]> pairs)
        {
            AddShortSet(pairs);
            Report(path, pairs);
        }

        void Report(string path, List<string[]> pairs)
        {
            StringBuilder address = new StringBuilder(baseUrl).Append(path);
            for (int i = 0; i < pairs.Count; ++i)
            {
                address.Append(i == 0 ? '?' : '&');
                address.Append(Escape(pairs[i][0])).Append('=').Append(Escape(pairs[i][1]));
            }
            requests.Enqueue(address.ToString());
            StartCoroutine(SendRequests());
        }

        static string Escape(string text)
        {
            return Uri.EscapeDataString(text ?? "");
        }

        public void UserInfo(string info1 = null, string info2 = null, string info3 = null, string info4 = null, string info5 = null,
                             string info6 = null, long? number = null)
        {
            List<string[]> pairs = new List<string[]>();
            pairs.Add(s_UserInfoKind);
            string[] values = { info1, info2, info3, info4, info5, info6 };
            for (int i = 0; i < values.Length; ++i)
                AddOptional(pairs, s_UserInfoNames[i], values[i]);
            AddOptional(pairs, kUserInfoNumber, number);
            ReportShort(kUserInfoPath, pairs);
        }

        // The name the bindings send the user information by.
        public void SendUserInfo(string info1 = null, string info2 = null, string info3 = null, string info4 = null, string info5 = null,
                                 string info6 = null, long? number = null)
        {
            UserInfo(info1, info2, info3, info4, info5, info6, number);
        }

        public void ReportIdEvent(long id, string text = null)
        {
            List<string[]> pairs = new List<string[]>();
            pairs.Add(new[] { kSessionId, Number(id) });
            AddOptional(pairs, kText, text);
            ReportShort(kIdEventPath, pairs);
        }

        public void ReportIdNoteEvent(long id, string note = null)
        {
            List<string[]> pairs = new List<string[]>();
            pairs.Add(new[] { kSessionId, Number(id) });
            AddOptional(pairs, kSessionStart, note);
            ReportShort(kIdNoteEventPath, pairs);
        }

        public void ReportPairEvent(long? x = null, long? y = null, string first = null, string second = null, string third = null)
        {
            List<string[]> pairs = new List<string[]>();
            AddOptional(pairs, kSessionId, y);
            AddOptional(pairs, kSecondId, x);
            string[] texts = { first, second, third };
            for (int i = 0; i < texts.Length; ++i)
                AddOptional(pairs, s_PairTextNames[i], texts[i]);
            ReportShort(kPairEventPath, pairs);
        }

        public void ReportSecondIdEvent(long secondId, long? id = null, string note = null)
        {
            List<string[]> pairs = new List<string[]>();
            pairs.Add(new[] { kSecondId, Number(secondId) });
            AddOptional(pairs, kSessionId, id);
            AddOptional(pairs, kNote, note);
            ReportShort(kSecondIdEventPath, pairs);
        }

        public void ReportItemEvent(long item, string first = null, string second = null, string third = null)
        {
            List<string[]> pairs = new List<string[]>();
            pairs.Add(new[] { kItem, Number(item) });
            string[] texts = { first, second, third };
            for (int i = 0; i < texts.Length; ++i)
                AddOptional(pairs, s_ItemTextNames[i], texts[i]);
            ReportShort(kItemEventPath, pairs);
        }

        public void ReportItemNoteEvent(long item, string text)
        {
            List<string[]> pairs = new List<string[]>();
            pairs.Add(new[] { kItem, Number(item) });
            pairs.Add(new[] { kItemText, text ?? "" });
            pairs.Add(s_ItemNoteKind);
            ReportShort(kItemNoteEventPath, pairs);
        }

        // Sending: one sender at a time; a request that fails or takes too long stays first.

        IEnumerator SendRequests()
        {
            if (sending)
                yield break;
            sending = true;
            while (requests.Count > 0)
            {
                string address = requests.Peek();
                WWW request = null;
                try
                {
                    request = new WWW(address, null, null);
                }
                catch (Exception refused)
                {
                    DebugLog("could not request " + address + ": " + refused.Message);
                }
                // A sender that ends here must not leave the flag set for good.
                if (request == null)
                    break;
                yield return StartCoroutine(WaitForRequest(request));
                string shown = address.StartsWith(baseUrl) ? address.Substring(baseUrl.Length) : address;
                if (!request.isDone)
                {
                    DebugLog("timed out: " + shown);
                    // A timed-out request must not arrive after all and be sent again by the retry.
                    request.Dispose();
                    break;
                }
                string error = request.error;
                if (!string.IsNullOrEmpty(error))
                {
                    DebugLog("failed: " + shown + ": " + error);
                    request.Dispose();
                    break;
                }
                DebugLog("sent: " + shown + ": " + request.text);
                request.Dispose();
                StoreLastActivity();
                // A reset during the transfer emptied the queue: what is first now was not sent.
                if (requests.Count > 0 && ReferenceEquals(requests.Peek(), address))
                    requests.Dequeue();
            }
            sending = false;
        }

        IEnumerator WaitForRequest(WWW request)
        {
            float deadline = Time.realtimeSinceStartup + requestTimeout;
            while (Time.realtimeSinceStartup < deadline && !request.isDone)
                yield return null;
        }

        void DebugLog(string text)
        {
            if (debugLog)
                Debug.Log(DateTime.Now.ToString(kDebugTimeFormat, CultureInfo.InvariantCulture) + " " + text);
        }
    }
}
