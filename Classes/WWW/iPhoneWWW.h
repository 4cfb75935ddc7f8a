#pragma once
// The platform web request: one shell connection (CorvaWWWConnectionDelegate) started by the
// constructor, whose events arrive through the EngineWWW callbacks on the main thread.

#include <cstdint>
#include <string>

#include "Runtime/Player/WebRequest/WWW.h"

class CorvaWWWConnectionDelegate;

class iPhoneWWW : public WWW
{
public:
    // A body of at least one byte makes a POST, else a GET.
    iPhoneWWW(const char* url, const void* body, int bodyLength, const WWWHeaders& headers, bool cached,
              int cacheVersion, uint32_t crc);

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() const override;
    size_t GetSize() override;
    size_t GetPartialSize() const override;
    double GetETA() const override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() const override;
    float GetUploadProgress() const override;
    const char* GetError() override;
    const char* GetUrl() const override;
    std::string GetResponseHeaders() override;
    bool IsDataReady() const override { return m_Done; }
    void StopWebStreamThread() override { FinishWebStream(); }
    int GetType() const override { return 1; }
    ~iPhoneWWW() override;
    bool IsDownloadingDone() const override { return m_Done; }
    bool SetMaximumSize(size_t bytes) override;

    virtual void FinishWebStream();
    virtual bool IsDone() const { return m_Done; }
    // The bytes received since the last feed go to the web stream.
    virtual void FeedWebStream(bool done);
    virtual size_t GetTotalSize() const;

    // The engine callbacks' work.
    void OnStatusLine(int status, const char* statusText);
    void OnHeaders(uint32_t estimatedLength, const char* headerText);
    void OnData(size_t receivedSoFar, uint32_t estimatedLength);
    void OnFail(const char* description);
    void OnFinish();
    void OnUploadProgress(int64_t sent, int64_t toSend);

    bool AreHeadersReceived() const { return m_HeadersReceived; }
    uint32_t GetEstimatedLength() const { return m_EstimatedLength; }
    CorvaWWWConnectionDelegate* GetDelegate() const { return m_Delegate; }

private:
    CorvaWWWConnectionDelegate* m_Delegate = nullptr;
    std::string m_ErrorText;
    double m_StartTime;
    double m_ETA = 0.0;
    double m_UploadProgress = 0.0;
    uint32_t m_EstimatedLength = 0;
    bool m_Done = false;
    bool m_HeadersReceived = false;
};

// The factory CreateWWWRequest uses.
WWW* CreateIPhoneWWW(const char* url, const void* postData, int postLength, const WWW::WWWHeaders& headers,
                     bool cached, int cacheVersion, uint32_t crc);
// Installs it.
void InstallIPhoneWWW();
