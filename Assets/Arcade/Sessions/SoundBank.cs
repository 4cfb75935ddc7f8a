// The session's sound store: the registered sounds by number, 64 audio sources of its own under the
// main camera, and which source each playing number has. The machines synthesise nothing; they
// report sound numbers and the bank plays recorded clips for them.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

public class SoundBank
{
    const int kSources = 64;
    const string kSourceNamePrefix = "SessionSound";
    const int kDefaultKind = 3;

    public Dictionary<int, EmuGameBase.Sound> sounds;
    public AudioSource[] sources;
    public Dictionary<int, AudioSource> playing;

    // Reused by pausing, so that it allocates nothing once warm.
    readonly List<int> m_FinishedNumbers = new List<int>();

    // A main camera must exist.
    public SoundBank()
    {
        sounds = new Dictionary<int, EmuGameBase.Sound>();
        playing = new Dictionary<int, AudioSource>();
        sources = new AudioSource[kSources];
        Transform parent = Camera.main.transform;
        for (int i = 0; i < kSources; ++i)
        {
            GameObject holder = new GameObject(kSourceNamePrefix + i);
            holder.transform.parent = parent;
            holder.transform.localPosition = new Vector3(0, 0, 0);
            sources[i] = holder.AddComponent<AudioSource>();
        }
    }

    public EmuGameBase.Sound Lookup(int number)
    {
        EmuGameBase.Sound sound;
        return sounds.TryGetValue(number, out sound) ? sound : null;
    }

    public void Play(int number, AudioClip clip, bool loop)
    {
        AudioSource source;
        if (!playing.TryGetValue(number, out source))
        {
            source = FindIdleSource();
            if (source == null)
                return;
            // A finished source may still be listed under the number it played last; that number
            // must not keep it, or stopping it would silence this one.
            ForgetSource(source);
            playing[number] = source;
        }
        source.clip = clip;
        source.loop = loop;
        source.Play();
    }

    void ForgetSource(AudioSource source)
    {
        int previous = 0;
        bool found = false;
        foreach (KeyValuePair<int, AudioSource> pair in playing)
        {
            if (pair.Value == source)
            {
                previous = pair.Key;
                found = true;
                break;
            }
        }
        if (found)
            playing.Remove(previous);
    }

    public void Stop(int number)
    {
        AudioSource source;
        if (!playing.TryGetValue(number, out source))
            return;
        if (source != null)
            source.Stop();
        playing.Remove(number);
    }

    public void StopAll()
    {
        foreach (KeyValuePair<int, AudioSource> pair in playing)
        {
            if (pair.Value != null)
                pair.Value.Stop();
        }
        playing.Clear();
    }

    // Pausing pauses what plays and forgets what has finished; resuming starts the paused ones again
    // where they stopped.
    public void SetPaused(bool paused)
    {
        if (paused)
        {
            m_FinishedNumbers.Clear();
            foreach (KeyValuePair<int, AudioSource> pair in playing)
            {
                if (pair.Value == null)
                    continue;
                if (!pair.Value.isPlaying)
                    m_FinishedNumbers.Add(pair.Key);
                else
                    pair.Value.Pause();
            }
            for (int i = 0; i < m_FinishedNumbers.Count; ++i)
                playing.Remove(m_FinishedNumbers[i]);
        }
        else
        {
            foreach (KeyValuePair<int, AudioSource> pair in playing)
            {
                if (pair.Value != null)
                    pair.Value.Play();
            }
        }
    }

    public AudioSource FindIdleSource()
    {
        for (int i = 0; i < sources.Length; ++i)
        {
            if (!sources[i].isPlaying)
                return sources[i];
        }
        return null;
    }

    public bool RegisterResource(int number, string resourcePath)
    {
        if (sounds.ContainsKey(number))
            return false;
        AudioClip clip = Resources.Load(resourcePath, typeof(AudioClip)) as AudioClip;
        if (clip == null)
            return false;
        sounds[number] = new EmuGameBase.Sound(clip, kDefaultKind);
        return true;
    }

    public bool RegisterDefinition(int number, SoundDefinition definition)
    {
        if (sounds.ContainsKey(number))
            return false;
        AudioClip clip = null;
        if (!string.IsNullOrEmpty(definition.path))
        {
            clip = Resources.Load(definition.path, typeof(AudioClip)) as AudioClip;
            if (clip == null)
                return false;
        }
        sounds[number] = new EmuGameBase.Sound(clip, definition.kind);
        return true;
    }

    // Downloads each (number, address) not yet registered, in list order; a failed request or one
    // without an audio clip leaves its number unregistered.
    public IEnumerator LoadSoundFiles(List<KeyValuePair<int, string>> files)
    {
        foreach (KeyValuePair<int, string> file in files)
        {
            if (sounds.ContainsKey(file.Key))
                continue;
            AudioClip clip = null;
            WWW request = new WWW(file.Value, null, null);
            while (!request.isDone)
                yield return null;
            if (string.IsNullOrEmpty(request.error))
                clip = request.GetAudioClip(false, false);
            request.Dispose();
            if (clip == null)
            {
                Debug.Log("Sounds: no clip from " + file.Value);
                continue;
            }
            if (!sounds.ContainsKey(file.Key))
                sounds[file.Key] = new EmuGameBase.Sound(clip, kDefaultKind);
        }
    }

    public IEnumerator LoadSoundDefinitions(List<KeyValuePair<int, SoundDefinition>> definitions)
    {
        foreach (KeyValuePair<int, SoundDefinition> entry in definitions)
        {
            if (sounds.ContainsKey(entry.Key))
                continue;
            AudioClip clip = null;
            if (!string.IsNullOrEmpty(entry.Value.path))
            {
                WWW request = new WWW(entry.Value.path, null, null);
                while (!request.isDone)
                    yield return null;
                bool failed = !string.IsNullOrEmpty(request.error);
                if (!failed)
                    clip = request.GetAudioClip(false, false);
                request.Dispose();
                if (failed || clip == null)
                    continue;
            }
            if (!sounds.ContainsKey(entry.Key))
                sounds[entry.Key] = new EmuGameBase.Sound(clip, entry.Value.kind);
        }
    }
}
