// The loading popup's animation: a spinner turning steadily and a label whose dots count up from
// none to four, one step every half second.
using System.Collections;
using System.Text;
using CorvaEngine;

public class LoadingIndicator : MonoBehaviour
{
    public const string BaseText = "loading";
    public const string Dot = ".";
    public const string SpinnerName = "Spinner";
    public const int Steps = 5;

    public SpriteText label;
    public Transform spinner;
    public float degreesPerSecond = -60.0f;
    public float dotInterval = 0.5f;
    public int dotCount;

    public void Start()
    {
        label = GetComponent<SpriteText>();
        spinner = transform.Find(SpinnerName);
        if (label != null)
            StartCoroutine(CountDots());
    }

    public void Update()
    {
        if (spinner != null)
            spinner.Rotate(new Vector3(0f, 0f, 1f), degreesPerSecond * Time.deltaTime);
    }

    public static string LabelText(int dots)
    {
        StringBuilder text = new StringBuilder(BaseText);
        for (int i = 0; i < dots; ++i)
            text.Append(Dot);
        return text.ToString();
    }

    IEnumerator CountDots()
    {
        while (true)
        {
            label.SetText(LabelText(dotCount));
            dotCount = (dotCount + 1) % Steps;
            yield return new WaitForSeconds(dotInterval);
        }
    }
}
