// A speech sample waiting its turn: the sound table's sound and the machine's number for it.
public struct QueuedSound
{
    public EmuGameBase.Sound sound;
    public int number;

    public QueuedSound(EmuGameBase.Sound sound, int number)
    {
        this.sound = sound;
        this.number = number;
    }
}
