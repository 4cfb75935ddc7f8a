// The platform's utility service: the preferred language, localized strings, alerts with one or two
// buttons (the first is the cancel button), text prompts, activity indicators and store-review
// requests. The two alert operations with callbacks keep the one pending callback in
// DeviceUtilityManager, which the native service's tap message reaches.
using System;
using System.Runtime.InteropServices;

public static class DeviceUtilityBinding
{
    // The language answered off the phone.
    public const string kDefaultLanguage = "en";

    [DllImport("__Internal")]
    static extern string _deviceUtilityGetCurrentLanguage();

    [DllImport("__Internal")]
    static extern string _deviceUtilityGetLocalizedString(string key, string defaultValue);

    [DllImport("__Internal")]
    static extern void _deviceUtilityShowAlertWithTitleMessageAndButton(string title, string message, string buttonTitle);

    [DllImport("__Internal")]
    static extern void _deviceUtilityShowAlertWithTitleMessageAndButtons(string title, string message, string firstButtonTitle,
                                                                         string secondButtonTitle);

    [DllImport("__Internal")]
    static extern void _deviceUtilitySetPromptColors(uint borderColor, uint gradientStopOne, uint gradientStopTwo);

    [DllImport("__Internal")]
    static extern void _deviceUtilityShowPromptWithOneField(string title, string message, string placeholder, bool autocorrect);

    [DllImport("__Internal")]
    static extern void _deviceUtilityShowPromptWithTwoFields(string title, string message, string placeholderOne,
                                                             string placeholderTwo, bool autocorrect);

    [DllImport("__Internal")]
    static extern void _deviceUtilityShowActivityView();

    [DllImport("__Internal")]
    static extern void _deviceUtilityHideActivityView();

    [DllImport("__Internal")]
    static extern void _deviceUtilityShowBezelActivityViewWithLabel(string label);

    [DllImport("__Internal")]
    static extern void _deviceUtilityShowBezelActivityViewWithImage(string label, string imagePath);

    [DllImport("__Internal")]
    static extern void _deviceUtilityAskForReview(int launchCount, int hoursBetweenPrompts, string title, string message,
                                                  string storeUrl);

    [DllImport("__Internal")]
    static extern void _deviceUtilityAskForReviewImmediately(string title, string message, string storeUrl);

    public static string GetCurrentLanguage()
    {
        if (!NativeBinding.OnPhone)
            return kDefaultLanguage;
        return _deviceUtilityGetCurrentLanguage();
    }

    // Off the phone the empty string, not the default value.
    public static string GetLocalizedString(string key, string defaultValue)
    {
        if (!NativeBinding.OnPhone)
            return string.Empty;
        return _deviceUtilityGetLocalizedString(key, defaultValue);
    }

    public static void ShowAlertWithTitleMessageAndButton(string title, string message, string buttonTitle)
    {
        if (NativeBinding.Reach("_deviceUtilityShowAlertWithTitleMessageAndButton", title))
            _deviceUtilityShowAlertWithTitleMessageAndButton(title, message, buttonTitle);
    }

    public static void ShowAlertWithTitleMessageAndButtons(string title, string message, string firstButtonTitle,
                                                           string secondButtonTitle)
    {
        if (NativeBinding.Reach("_deviceUtilityShowAlertWithTitleMessageAndButtons", title))
            _deviceUtilityShowAlertWithTitleMessageAndButtons(title, message, firstButtonTitle, secondButtonTitle);
    }

    public static void SetPromptColors(uint borderColor, uint gradientStopOne, uint gradientStopTwo)
    {
        if (NativeBinding.OnPhone)
            _deviceUtilitySetPromptColors(borderColor, gradientStopOne, gradientStopTwo);
    }

    public static void ShowPromptWithOneField(string title, string message, string placeholder, bool autocorrect)
    {
        if (NativeBinding.OnPhone)
            _deviceUtilityShowPromptWithOneField(title, message, placeholder, autocorrect);
    }

    public static void ShowPromptWithTwoFields(string title, string message, string placeholderOne, string placeholderTwo,
                                               bool autocorrect)
    {
        if (NativeBinding.OnPhone)
            _deviceUtilityShowPromptWithTwoFields(title, message, placeholderOne, placeholderTwo, autocorrect);
    }

    public static void ShowActivityView()
    {
        if (NativeBinding.OnPhone)
            _deviceUtilityShowActivityView();
    }

    public static void HideActivityView()
    {
        if (NativeBinding.OnPhone)
            _deviceUtilityHideActivityView();
    }

    public static void ShowBezelActivityViewWithLabel(string label)
    {
        if (NativeBinding.OnPhone)
            _deviceUtilityShowBezelActivityViewWithLabel(label);
    }

    public static void ShowBezelActivityViewWithImage(string label, string imagePath)
    {
        if (NativeBinding.OnPhone)
            _deviceUtilityShowBezelActivityViewWithImage(label, imagePath);
    }

    public static void AskForReview(int launchCount, int hoursBetweenPrompts, string title, string message, string storeUrl)
    {
        if (NativeBinding.OnPhone)
            _deviceUtilityAskForReview(launchCount, hoursBetweenPrompts, title, message, storeUrl);
    }

    public static void AskForReviewImmediately(string title, string message, string storeUrl)
    {
        if (NativeBinding.OnPhone)
            _deviceUtilityAskForReviewImmediately(title, message, storeUrl);
    }

    public static void ShowAlertWithCallback(string title, string message, string buttonTitle, Action onButton)
    {
        OneButtonAlert alert = new OneButtonAlert(buttonTitle, onButton);
        DeviceUtilityManager.EnsureInstance();
        DeviceUtilityManager.pendingAlertCallback = alert.Tapped;
        ShowAlertWithTitleMessageAndButton(title, message, buttonTitle);
    }

    public static void ShowAlertWithButtonsAndCallbacks(string title, string message, string firstButtonTitle,
                                                        string secondButtonTitle, Action onFirstButton, Action onSecondButton)
    {
        TwoButtonAlert alert = new TwoButtonAlert(firstButtonTitle, onFirstButton, secondButtonTitle, onSecondButton);
        DeviceUtilityManager.EnsureInstance();
        DeviceUtilityManager.pendingAlertCallback = alert.Tapped;
        ShowAlertWithTitleMessageAndButtons(title, message, firstButtonTitle, secondButtonTitle);
    }
}
