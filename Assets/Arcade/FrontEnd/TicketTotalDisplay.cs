// The room's ticket total label: the kept total from the start, and after a change rolling random
// digits (as many as the new total has) for rollSeconds before the new total settles.
using System.Collections;
using System.Globalization;
using CorvaEngine;

public class TicketTotalDisplay : MonoBehaviour
{
    public SpriteText label;
    public string pendingText = "";
    public bool settled = true;
    public float rollSeconds = 1.0f;

    void Awake()
    {
        label = GetComponent<SpriteText>();
    }

    void Start()
    {
        ShowTotal();
    }

    void OnEnable()
    {
        TicketTracker.TicketTotalChanged += OnTotalChanged;
        if (settled)
            ShowTotal();
    }

    void OnDisable()
    {
        TicketTracker.TicketTotalChanged -= OnTotalChanged;
    }

    void OnTotalChanged(long total)
    {
        settled = false;
        pendingText = total.ToString(CultureInfo.InvariantCulture);
        StartCoroutine(Settle());
    }

    // The total last shown while settled: a sign-in loads the player's own total without telling
    // the change, and the label follows it rather than keep another player's total.
    long m_Shown = -1;

    void Update()
    {
        if (label == null)
            return;
        if (settled)
        {
            if (CurrentTotal() != m_Shown)
                ShowTotal();
            return;
        }
        char[] digits = new char[pendingText.Length];
        for (int i = 0; i < digits.Length; ++i)
            digits[i] = (char)('0' + RollingDigit(Random.value));
        label.SetText(new string(digits));
    }

    // Each rolling digit: the integer part of 9 x a uniform value + 1, so 1 to 9 (10 only for the
    // value 1.0 itself, shown as 9).
    public static int RollingDigit(float uniform)
    {
        int digit = (int)(9.0f * uniform + 1.0f);
        return digit > 9 ? 9 : digit;
    }

    IEnumerator Settle()
    {
        yield return new WaitForSeconds(rollSeconds);
        settled = true;
        ShowTotal();
    }

    public static long CurrentTotal()
    {
        TicketTracker tracker = TicketTracker.instance;
        return tracker == null ? 0 : tracker.ticketTotal;
    }

    void ShowTotal()
    {
        if (label == null)
            return;
        m_Shown = CurrentTotal();
        label.SetText("" + m_Shown.ToString(CultureInfo.InvariantCulture));
    }
}
