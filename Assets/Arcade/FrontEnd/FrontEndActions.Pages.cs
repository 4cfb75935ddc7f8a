// The panel page actions: each opens one menu kind through ShowPanelPage; the reported ones log a
// named event first.
using CorvaEngine;

public partial class FrontEndActions
{
    // Named events of the reported pages.
    public const string PageEventPrefix = "MenuPage";

    static void PageEvent(string suffix)
    {
        EventTracker.LogEvent(PageEventPrefix + suffix);
    }

    public void ShowPanelPage0() { ShowPanelPage(0); }
    public void ShowPanelPage1() { ShowPanelPage(1); }
    public void ShowPanelPage2() { ShowPanelPage(2); }
    public void ShowPanelPage3() { ShowPanelPage(3); }

    public void ReportedPage0A() { PageEvent("0A"); ShowPanelPage(0); }
    public void ReportedPage0B() { PageEvent("0B"); ShowPanelPage(0); }
    public void ReportedPage0C() { PageEvent("0C"); ShowPanelPage(0); }
    public void ReportedPage1() { PageEvent("1"); ShowPanelPage(1); }
    public void ReportedPage2() { PageEvent("2"); ShowPanelPage(2); }
    public void ReportedPage3() { PageEvent("3"); ShowPanelPage(3); }
    public void ReportedPage4() { PageEvent("4"); ShowPanelPage(4); }
    public void ReportedPage5() { PageEvent("5"); ShowPanelPage(5); }

    // A tap on the intro moves the show on at once.
    public void NextIntroSlide()
    {
        ValueEvent(56);
        IntroSlideShow show = (IntroSlideShow)FindObjectOfType(typeof(IntroSlideShow));
        if (show != null)
            show.ShowNextSlide();
    }

}
