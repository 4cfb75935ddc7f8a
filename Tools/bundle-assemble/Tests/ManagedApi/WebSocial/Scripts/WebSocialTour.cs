// Fetches a page and a picture from the server the test names in CORVA_TEST_URL, yielding each
// request, then signs in to the game network, reports a score and loads it back; each step's
// result goes to the log, with the frame count before and after the social steps.
using System;
using System.Collections;
using CorvaEngine;
using CorvaEngine.SocialPlatforms;
using CorvaEngine.SocialPlatforms.GameCenter;

public class WebSocialTour : MonoBehaviour
{
    bool m_Answered;

    IEnumerator WaitForAnswer()
    {
        while (!m_Answered)
            yield return null;
        m_Answered = false;
    }

    IEnumerator Start()
    {
        string server = Environment.GetEnvironmentVariable("CORVA_TEST_URL");
        if (string.IsNullOrEmpty(server))
        {
            Debug.Log("WebSocial.Page: no CORVA_TEST_URL");
            yield break;
        }
        WWW page = new WWW(server + "/files/page.txt");
        yield return page;
        Debug.Log("WebSocial.Page: " + (page.error ?? page.text));
        Debug.Log("WebSocial.Header: " + page.responseHeaders["CONTENT-LENGTH"]);
        page.Dispose();

        WWW picture = new WWW(server + "/files/picture.png");
        yield return picture;
        Texture2D texture = picture.texture;
        Debug.Log("WebSocial.Picture: " + texture.width + " x " + texture.height);
        picture.Dispose();

        ISocialPlatform social = new GameCenterPlatform();
        bool authenticated = false;
        social.Authenticate(social.localUser, ok => { authenticated = ok; m_Answered = true; });
        yield return StartCoroutine(WaitForAnswer());
        Debug.Log("WebSocial.Authenticated: " + authenticated + " " + social.localUser.userName + " " + social.localUser.id);

        bool reported = false;
        social.ReportScore((1L << 40) + 5, "best", ok => { reported = ok; m_Answered = true; });
        yield return StartCoroutine(WaitForAnswer());
        Debug.Log("WebSocial.Reported: " + reported);

        IScore[] scores = null;
        social.LoadScores("best", loaded => { scores = loaded; m_Answered = true; });
        yield return StartCoroutine(WaitForAnswer());
        Debug.Log("WebSocial.Loaded: " + scores.Length + " " + (scores.Length > 0 ? scores[0].value.ToString() : "-"));
    }
}
