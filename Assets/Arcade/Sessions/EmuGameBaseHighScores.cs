// The session's share of the high scores: the machine's table goes into the preferences as JSON at
// the end of the session when it changed, and back into the machine at the next start (a seeded
// table when nothing is stored). Stored values are outside input: anything that does not decode as
// alternating names and scores counts as absent.
using System;
using System.Collections;
using CorvaEngine;

public partial class EmuGameBase
{
    // A packed BCD number as the machines keep scores: two digits a byte, the high nibble first,
    // `count` bytes with the least significant byte first.
    public static int BcdLeastSignificantByteFirst(byte[] b, int count)
    {
        int value = 0;
        for (int k = count - 1; k >= 0; --k)
        {
            value = value * 10 + (b[k] >> 4);
            value = value * 10 + (b[k] & 0xF);
        }
        return value;
    }

    const string kHighScoresSuffix = "_HighScores";
    const int kNameLength = 3;
    const float kWatchSeconds = 5.0f;

    string HighScoresKey
    {
        get { return TicketTracker.instance.playerId + gameKey + kHighScoresSuffix; }
    }

    public void InitializeHighScores()
    {
        storedHighScores = LoadHighScores();
        if (storedHighScores != null)
        {
            // A short stored list stays as it is here, so that the end of the session sees a change.
            WriteHighScoresToMachine(storedHighScores);
        }
        else
        {
            WriteInitialHighScores();
            storedHighScores = ReadHighScoreEntries();
        }
    }

    public HighScores.HighScoreEntry[] ReadHighScoreEntries()
    {
        byte[] table = GetHighScoreTable();
        if (table == null)
            return new HighScores.HighScoreEntry[0];
        HighScores.HighScoreEntry[] entries = new HighScores.HighScoreEntry[highScoreEntryCount];
        for (int i = 0; i < highScoreEntryCount; ++i)
            entries[i] = DecodeHighScoreEntry(i, table);
        return entries;
    }

    public virtual void UpdateHighScores()
    {
        // A machine that never started has no table to read.
        if (!machineReady)
        {
            Debug.Log("High scores of " + gameKey + ": the machine never started, nothing to store");
            return;
        }
        HighScores.HighScoreEntry[] current = ReadHighScoreEntries();
        HighScores.HighScoreEntry[] stored = storedHighScores ?? new HighScores.HighScoreEntry[0];
        long score;
        if (DetectNewHighScore(stored, current, out score))
        {
            SaveHighScores(current);
            if (TicketTracker.instance != null)
                GameUtils.PlaySoundAtCamera(TicketTracker.instance.achievementSound);
        }
        else
        {
            Debug.Log("High scores of " + gameKey + ": unchanged");
        }
    }

    public virtual bool DetectNewHighScore(HighScores.HighScoreEntry[] stored, HighScores.HighScoreEntry[] current,
                                           out long score)
    {
        if (stored == null && current == null)
        {
            score = 0;
            return false;
        }
        if (stored == null)
            stored = new HighScores.HighScoreEntry[0];
        if (current == null)
            current = new HighScores.HighScoreEntry[0];
        int n = Math.Min(stored.Length, current.Length);
        for (int i = 0; i < n; ++i)
        {
            if (stored[i].score != current[i].score || stored[i].extra != current[i].extra ||
                stored[i].name != current[i].name)
            {
                score = current[i].score;
                return true;
            }
        }
        if (stored.Length == current.Length)
        {
            score = 0;
            return false;
        }
        // Only a longer current list has an entry at n to report.
        score = current.Length > n ? current[n].score : 0;
        return true;
    }

    public virtual HighScores.HighScoreEntry[] LoadHighScores()
    {
        if (TicketTracker.instance == null)
            return null;
        string key = HighScoresKey;
        if (!PlayerPrefs.HasKey(key))
            return null;
        return ParseStoredHighScores(PlayerPrefs.GetString(key, ""), gameKey);
    }

    // The stored list is a few hundred characters: a longer text is no list of ours, and is not decoded.
    public const int MaxStoredHighScoreText = 64 * 1024;

    // The stored value: a JSON array of names and scores in turn. Null, after a warning naming the
    // game, for a value that is not one; the stored value itself is left as it is.
    public static HighScores.HighScoreEntry[] ParseStoredHighScores(string text, string gameKey)
    {
        if (text != null && text.Length > MaxStoredHighScoreText)
        {
            Debug.LogWarning("High scores of " + gameKey + ": the stored value holds " + text.Length +
                             " characters, more than " + MaxStoredHighScoreText + ", ignored");
            return null;
        }
        ArrayList list = JsonCodec.Decode(text) as ArrayList;
        if (list == null)
        {
            Debug.LogWarning("High scores of " + gameKey + ": the stored value is not a JSON array, ignored");
            return null;
        }
        HighScores.HighScoreEntry[] entries = new HighScores.HighScoreEntry[list.Count / 2];
        IEnumerator walk = list.GetEnumerator();
        for (int i = 0; i < entries.Length; ++i)
        {
            walk.MoveNext();
            string name = walk.Current as string;
            walk.MoveNext();
            object value = walk.Current;
            if (name == null || !(value is double))
            {
                Debug.LogWarning("High scores of " + gameKey + ": entry " + i + " is not a name and a score, ignored");
                return null;
            }
            double number = (double)value;
            if (!(number >= 0.0 && number <= uint.MaxValue) || Math.Floor(number) != number)
            {
                Debug.LogWarning("High scores of " + gameKey + ": entry " + i + " has no valid score, ignored");
                return null;
            }
            entries[i] = new HighScores.HighScoreEntry(null, name, (uint)number);
        }
        return entries;
    }

    public virtual void SaveHighScores(HighScores.HighScoreEntry[] entries)
    {
        // The list is kept under the tracker's player: without a tracker nothing is stored, and the log
        // says so rather than that it was.
        if (TicketTracker.instance == null)
        {
            Debug.LogWarning("High scores of " + gameKey + ": not stored, there is no ticket tracker");
            return;
        }
        Debug.Log("High scores of " + gameKey + ": storing " + entries.Length + " entries");
        ArrayList list = new ArrayList();
        for (int i = 0; i < entries.Length; ++i)
        {
            list.Add(entries[i].name);
            list.Add((double)entries[i].score);
        }
        PlayerPrefs.SetString(HighScoresKey, JsonCodec.Encode(list));
        PlayerPrefs.Save();
    }

    // A list shorter than the machine's table is completed with the seeded entries.
    public virtual void WriteHighScoresToMachine(HighScores.HighScoreEntry[] entries)
    {
        byte[] table = new byte[highScoreEntryCount * highScoreEntrySize];
        for (int i = 0; i < highScoreEntryCount; ++i)
            EncodeHighScoreEntry(i < entries.Length ? entries[i] : SeededEntry(i), i, table);
        SetHighScoreTable(table);
    }

    protected HighScores.HighScoreEntry SeededEntry(int i)
    {
        return new HighScores.HighScoreEntry(null, defaultInitials[i % defaultInitials.Length],
                                             (uint)(100 * (highScoreEntryCount - i)));
    }

    public virtual void EncodeHighScoreEntry(HighScores.HighScoreEntry entry, int index, byte[] table)
    {
        int start = checked(index * highScoreEntrySize);
        uint score = entry.score;
        table[start] = (byte)score;
        table[start + 1] = (byte)(score >> 8);
        table[start + 2] = (byte)(score >> 16);
        table[start + 3] = (byte)(score >> 24);
        // A stored name shorter than the layout is padded with spaces.
        string name = (entry.name ?? "").PadRight(kNameLength);
        for (int k = 0; k < kNameLength; ++k)
            table[start + 4 + k] = (byte)name[k];
    }

    public virtual HighScores.HighScoreEntry DecodeHighScoreEntry(int index, byte[] table)
    {
        int start = checked(index * highScoreEntrySize);
        uint score = (uint)(table[start] | table[start + 1] << 8 | table[start + 2] << 16 | table[start + 3] << 24);
        string name = new string(new char[] { (char)table[start + 4], (char)table[start + 5], (char)table[start + 6] });
        return new HighScores.HighScoreEntry(null, name, score);
    }



    public virtual void WriteInitialHighScores()
    {
        byte[] table = new byte[highScoreEntryCount * highScoreEntrySize];
        for (int i = 0; i < highScoreEntryCount; ++i)
            EncodeHighScoreEntry(SeededEntry(i), i, table);
        SetHighScoreTable(table);
    }

    public void WatchHighScores()
    {
        StartCoroutine(WatchHighScoresRoutine());
    }

    IEnumerator WatchHighScoresRoutine()
    {
        while (this != null)
        {
            HighScores.HighScoreEntry[] current = ReadHighScoreEntries();
            long score;
            if (DetectNewHighScore(storedHighScores, current, out score))
            {
                SaveHighScores(current);
                storedHighScores = current;
            }
            yield return new WaitForSeconds(kWatchSeconds);
        }
    }

    public static void DecodeBase40Initials(char[] name, byte[] table, long offset, char[] alphabet)
    {
        int v = table[offset] * 256 + table[checked(offset + 1)];
        for (int i = 2; i >= 0; --i)
        {
            name[i] = alphabet[v % 40];
            v /= 40;
        }
    }

    public static void EncodeBase40Initials(char[] name, byte[] output, char[] alphabet)
    {
        int v = 0;
        for (int i = 0; i < 3; ++i)
        {
            int d = Array.IndexOf(alphabet, name[i]);
            if (d < 0)
            {
                Debug.LogError("High scores: the initial '" + name[i] + "' is not in the alphabet");
                return;
            }
            v = v * 40 + d;
        }
        output[0] = (byte)(v >> 8);
        output[1] = (byte)(v & 0xFF);
    }
}
