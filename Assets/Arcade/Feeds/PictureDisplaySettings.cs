// What the scene feed says of one picture display: its pictures, its movie links and its rate.
public class PictureDisplaySettings
{
    public string[] addresses = new string[0];
    public string[] links = new string[0];
    public float rate = 1f;

    public PictureDisplaySettings()
    {
    }

    public PictureDisplaySettings(string[] addresses, string[] links, float rate)
    {
        this.addresses = addresses ?? new string[0];
        this.links = links ?? new string[0];
        this.rate = rate;
    }
}
