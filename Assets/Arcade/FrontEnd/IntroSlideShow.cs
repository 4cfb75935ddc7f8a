// The intro: its slides one after another, then the scene controller's first state, the curtain
// fading to black over the last slide and away again, every orientation allowed, and the show gone.
using System.Collections;
using CorvaEngine;

public class IntroSlideShow : MonoBehaviour
{
    public const string NextSlideMethod = "ShowNextSlide";
    public const string TintProperty = "_Color";

    public GameObject[] slides = new GameObject[0];
    public GameObject curtain;
    public GameObject currentSlide;
    public float slideSeconds = 2.0f;
    public int nextIndex;
    public float fadeInSeconds = 0.5f;
    public float fadeOutSeconds = 1.0f;
    public bool finished;

    // One yield object for every frame of the fades (it carries no state), so that they allocate nothing.
    static readonly WaitForEndOfFrame s_EndOfFrame = new WaitForEndOfFrame();

    public void Start()
    {
        SetCurtain(Color.clear);
        ShowNextSlide();
    }

    void SetCurtain(Color c)
    {
        if (curtain != null && curtain.renderer != null)
            curtain.renderer.material.SetColor(TintProperty, c);
    }

    public void ShowNextSlide()
    {
        if (finished)
            return;
        CancelInvoke(NextSlideMethod);
        int count = slides != null ? slides.Length : 0;
        if (nextIndex < count)
        {
            if (currentSlide != null)
                Destroy(currentSlide);
            currentSlide = slides[nextIndex] != null ? Instantiate(slides[nextIndex]) as GameObject : null;
            ++nextIndex;
            Invoke(NextSlideMethod, slideSeconds);
            return;
        }
        ArcadeSceneController scene = ArcadeSceneController.Instance;
        if (scene != null)
            scene.ChangeState(ArcadeSceneController.StateEnum.Welcome);
        StartCoroutine(Finish());
    }

    // The curtain's alpha t seconds into a fade in and a fade out.
    public static float FadeInAlpha(float t, float seconds) { return Mathf.SmoothStep(0f, 1f, t / seconds); }
    public static float FadeOutAlpha(float t, float seconds) { return Mathf.SmoothStep(1f, 0f, t / seconds); }

    IEnumerator Finish()
    {
        finished = true;
        if (curtain == null)
        {
            Destroy(gameObject);
            yield break;
        }
        yield return StartCoroutine(FadeIn());
        if (currentSlide != null)
            Destroy(currentSlide);
        yield return StartCoroutine(FadeOut());
        OrientationManager.Instance.ApplyPlatformRotation(OrientationManager.RotationMode.Any);
        Destroy(gameObject);
    }

    IEnumerator FadeIn()
    {
        for (float t = 0f; t < fadeInSeconds; t += Time.deltaTime)
        {
            SetCurtain(new Color(0f, 0f, 0f, FadeInAlpha(t, fadeInSeconds)));
            yield return s_EndOfFrame;
        }
        SetCurtain(new Color(0f, 0f, 0f, 1f));
    }

    IEnumerator FadeOut()
    {
        for (float t = 0f; t < fadeOutSeconds; t += Time.deltaTime)
        {
            SetCurtain(new Color(0f, 0f, 0f, FadeOutAlpha(t, fadeOutSeconds)));
            yield return s_EndOfFrame;
        }
        SetCurtain(Color.clear);
    }
}
