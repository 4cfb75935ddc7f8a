#pragma once
// The arcade cabinet's key decoder: a hidden view that, while active, holds the text focus (typed
// text reaches it instead of the on-screen keyboard; no keyboard is shown) and turns each letter the
// cabinet types into a button-down or button-up report with the input's bit code. The cabinet
// types letter i of "wdxayhujikol" when input i is pressed and letter i of "eczqtrfnmpgv" when it is
// released; every other byte, non-ASCII text included, is ignored. An active decoder gives the focus
// up when the application enters the background and takes it back when it becomes active again.

#include <string>

class CabinetKeyDecoderDelegate
{
public:
    // code: 1 << input, input 0 to 11 in the cabinet's word order.
    virtual void buttonDown(int code) = 0;
    virtual void buttonUp(int code) = 0;

protected:
    ~CabinetKeyDecoderDelegate() = default;
};

class CabinetKeyDecoder
{
public:
    static constexpr const char* kPressLetters = "wdxayhujikol";
    static constexpr const char* kReleaseLetters = "eczqtrfnmpgv";

    // A view with a zero frame, outside the view tree, inactive.
    CabinetKeyDecoder();
    ~CabinetKeyDecoder();
    CabinetKeyDecoder(const CabinetKeyDecoder&) = delete;
    CabinetKeyDecoder& operator=(const CabinetKeyDecoder&) = delete;

    // The superview: the root view controller's view (any non-null platform object).
    void AddToSuperview(void* view);
    void RemoveFromSuperview();
    void* Superview() const { return m_Superview; }

    void SetActive(bool active);
    bool IsActive() const { return m_Active; }
    bool HasFocus() const;

    // Not owned; null stops the reports.
    void SetDelegate(CabinetKeyDecoderDelegate* delegate) { m_Delegate = delegate; }
    CabinetKeyDecoderDelegate* Delegate() const { return m_Delegate; }

    // Typed text of any length and bytes, decoded letter by letter in order.
    void InsertText(const std::string& utf8);

    // Decoders in the view tree now (each added and not yet removed).
    static int CountInViewTree();

private:
    void TakeFocus();
    void GiveUpFocus();

    void* m_Superview = nullptr;
    CabinetKeyDecoderDelegate* m_Delegate = nullptr;
    bool m_Active = false;
    int m_BackgroundToken = 0;
    int m_ActiveToken = 0;
};
