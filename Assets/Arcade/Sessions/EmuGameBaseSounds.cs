// The session's share of the sounds: creating the bank, decoding the machine's played-sound entries
// and dispatching one frame's entries to playback.
using System;
using System.Collections.Generic;
using CorvaEngine;

public partial class EmuGameBase
{
    const int kEmptyPlayedSound = -1;

    public void CreateSoundBank()
    {
        soundBank = new SoundBank();
        playedSounds = new int[kPlayedSoundSlots];
        for (int i = 0; i < kPlayedSoundSlots; ++i)
            playedSounds[i] = kEmptyPlayedSound;
    }

    // Number = bits 0-15; the kind is the registered sound's, else 3; kinds 10 and 13 stop the sound
    // registered one below them.
    public virtual void DecodePlayedSound(int entry, out int soundNumber, out int kind)
    {
        soundNumber = entry & 0xFFFF;
        Sound sound = soundBank != null ? soundBank.Lookup(soundNumber) : null;
        kind = sound != null ? sound.kind : 3;
        if (kind == 10 || kind == 13)
            soundNumber -= 1;
    }

    public void PlayCollectedSounds()
    {
        if (playedSounds == null || soundBank == null)
            return;
        for (int i = 0; i < playedSounds.Length; ++i)
        {
            int entry = playedSounds[i];
            if (entry == kEmptyPlayedSound)
                continue;
            int number, kind;
            DecodePlayedSound(entry, out number, out kind);
            Sound sound = soundBank.Lookup(number);
            if (sound == null && kind != 16)
                continue;
            switch (kind)
            {
            case 2: case 3: case 6: case 8: case 9:
                soundBank.Play(number, sound.clip, false);
                break;
            case 4: case 14:
                soundBank.Play(number, sound.clip, true);
                break;
            case 10: case 11:
                soundBank.Stop(number);
                break;
            case 13:
                Debug.Log("Sounds: replay kind 13 stops its sound");
                soundBank.Stop(number);
                break;
            case 15:
                Debug.Log("Sounds: kind 15 stops its sound");
                soundBank.Stop(number);
                break;
            case 16:
                soundBank.StopAll();
                break;
            case 12:
                Debug.Log("Sounds: kind 12 is not played");
                break;
            case 17:
                Debug.Log("Sounds: kind 17 is not played");
                break;
            case 18:
                Debug.Log("Sounds: kind 18 is not played");
                break;
            default:
                break;
            }
        }
    }

    // Sounds first..last: from the files of the ROM folder when it exists (fileAddress gets the folder
    // with '%' and spaces escaped for the address, and the number), else from the resources
    // (resourcePath of the number) after an error naming the session.
    protected void LoadSoundRange(int first, int last, Func<string, int, string> fileAddress, Func<int, string> resourcePath)
    {
        var numbers = new List<int>();
        for (int n = first; n <= last; ++n)
            numbers.Add(n);
        LoadSoundNumbers(numbers, fileAddress, resourcePath);
    }

    // The same for a table of several ranges: one loading routine and at most one error for all of them.
    protected void LoadSoundNumbers(IList<int> numbers, Func<string, int, string> fileAddress, Func<int, string> resourcePath)
    {
        string folder = RomFolder;
        if (System.IO.Directory.Exists(folder))
        {
            var files = new List<KeyValuePair<int, string>>();
            string encoded = folder.Replace("%", "%25").Replace(" ", "%20");
            foreach (int n in numbers)
                files.Add(new KeyValuePair<int, string>(n, fileAddress(encoded, n)));
            StartCoroutine(soundBank.LoadSoundFiles(files));
            return;
        }
        Debug.LogError(GetType().Name + ": no data folder " + folder + ", the sounds come from the resources");
        foreach (int n in numbers)
            soundBank.RegisterResource(n, resourcePath(n));
    }
}
