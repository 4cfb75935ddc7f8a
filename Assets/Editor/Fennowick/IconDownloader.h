#pragma once
// Downloads one product's icon by HTTP GET and decodes it (PNG or JPEG, with the engine's codecs)
// into the product's record; the list controller hears of the success or the failure. Only http and
// https addresses are fetched; a body above the size limit is cancelled; bytes that decode to no
// picture are a failure.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Http/HttpConnectionDelegate.h"
#include "Platform/Http/HttpTypes.h"

class HttpConnection;
class ProductData;

struct IndexPath
{
    int section = 0;
    int row = 0;
    bool operator<(const IndexPath& other) const
    {
        return section != other.section ? section < other.section : row < other.row;
    }
    bool operator==(const IndexPath& other) const { return section == other.section && row == other.row; }
};

class IconDownloaderDelegate
{
public:
    virtual void appImageDidLoad(const IndexPath& indexPath) = 0;
    virtual void appImageDidFail(const IndexPath& indexPath) = 0;

protected:
    ~IconDownloaderDelegate() = default;
};

class IconDownloader final : public HttpConnectionDelegate
{
public:
    IconDownloader();
    ~IconDownloader();
    IconDownloader(const IconDownloader&) = delete;
    IconDownloader& operator=(const IconDownloader&) = delete;

    std::shared_ptr<ProductData> productData;
    IndexPath indexPathInTableView;
    // Not retained.
    IconDownloaderDelegate* delegate = nullptr;
    std::vector<uint8_t> activeDownload;
    std::unique_ptr<HttpConnection> imageConnection;

    void startDownload();
    void cancelDownload();

    // Decodes PNG or JPEG bytes into an icon; null with the reason when they are neither.
    static std::shared_ptr<const struct ProductIcon> DecodeIcon(const std::vector<uint8_t>& bytes, std::string& error);

    void HttpDidReceiveResponse(HttpConnection& connection, const HttpResponse& response) override;
    void HttpDidReceiveData(HttpConnection& connection, const uint8_t* bytes, size_t length) override;
    void HttpDidFinishLoading(HttpConnection& connection) override;
    void HttpDidFail(HttpConnection& connection, const std::string& description) override;

private:
    void Failed(const std::string& why);
    void SetIndicator(bool visible);

    int m_Status = 0;
    bool m_IndicatorOn = false;
};

// True for http and https addresses (the scheme in any case); else false with a log naming it.
bool CheckFetchableAddress(const std::string& url, const char* what);
