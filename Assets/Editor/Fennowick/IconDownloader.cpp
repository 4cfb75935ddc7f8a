/*
 * Fetches one product's icon into memory, decodes it and stores it in the product's record.
 * startDownload checks the address and starts the connection, whose callbacks record the status,
 * collect the body under a size limit and finally decode it. Every failure found here goes through
 * Failed, which tells the delegate, so startDownload can report one before it returns. In both
 * outcomes the delegate is called last, from copied values, and no member is read after it.
 */
#include "Assets/Editor/Fennowick/IconDownloader.h"

#include <strings.h>

#include "Assets/Editor/Fennowick/CrossSellEnvironment.h"
#include "Assets/Editor/Fennowick/ProductData.h"
#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Http/HttpConnection.h"
#include "Runtime/Core/Jpeg/JpegMemorySource.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Graphics/PngFile.h"

namespace
{
// Icons are small pictures; anything larger is no icon.
constexpr size_t kMaximumIconPixels = 2048 * 2048;

} // namespace

bool CheckFetchableAddress(const std::string& url, const char* what)
{
    if (strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0)
        return true;
    std::string shown;
    // Control characters become '?' so that an address cannot break up the log line. The cast
    // keeps bytes from 128 up, as in UTF-8 text: as signed chars they would be negative and count
    // as below 32.
    for (char c : url)
        shown += ((unsigned char)c < 32 || c == 127) ? '?' : c;
    PrintfErrorToConsole("Error: CrossSellManager - %s '%s' refused: only http and https addresses are fetched\n",
                         what, shown.c_str());
    return false;
}

void IconDownloader::SetIndicator(bool visible)
{
    // Off only when this download turned it on: a refused address never did.
    if (!visible && !m_IndicatorOn)
        return;
    m_IndicatorOn = visible;
    GetCrossSellEnvironment().setNetworkActivityIndicatorVisible(visible);
}

IconDownloader::IconDownloader() = default;

IconDownloader::~IconDownloader()
{
    // The connection was started with this object as its delegate, so it must end first.
    cancelDownload();
}

void IconDownloader::startDownload()
{
    // Drops a download still running, so a restart never mixes two bodies.
    cancelDownload();
    activeDownload.clear();
    m_Status = 0;
    // A missing product gives an empty address, which the check below refuses like any other
    // without an http scheme.
    const std::string url = productData ? productData->entryIconURL : std::string();
    if (!CheckFetchableAddress(url, "icon address"))
    {
        // The refusal is already logged, so the reason stays empty; the delegate is told all the
        // same.
        Failed("");
        return;
    }
    HttpClient* client = GetCrossSellEnvironment().http;
    if (!client)
    {
        Failed("no HTTP client");
        return;
    }
    HttpRequest request;
    request.url = url;
    imageConnection = client->Start(request, *this);
    SetIndicator(true);
}

void IconDownloader::cancelDownload()
{
    if (imageConnection)
        imageConnection->Cancel();
    imageConnection.reset();
    activeDownload.clear();
}

std::shared_ptr<const ProductIcon> IconDownloader::DecodeIcon(const std::vector<uint8_t>& bytes, std::string& error)
{
    auto icon = std::make_shared<ProductIcon>();
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The leading bytes choose the decoder; the type the server names is not consulted. Data
    // shorter than a signature falls through to the error at the end.
    if (bytes.size() >= 8 && std::equal(kPngSignature, kPngSignature + 8, bytes.begin()))
    {
        // The cap counts pixels, 2048 * 2048 = 4194304, which as RGBA take 16777216 bytes.
        if (!ReadPngRGBA(bytes.data(), bytes.size(), kMaximumIconPixels, icon->rgba, icon->width, icon->height, error))
            return nullptr;
        return icon;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
    {
        DecodedJpeg jpeg;
        // The cap goes to the decoder, which refuses from the header before it allocates the pixels.
        if (!DecodeJpegFromMemory(bytes.data(), bytes.size(), "product icon", kMaximumIconPixels, jpeg))
        {
            error = jpeg.tooLarge ? "the JPEG picture claims " + std::to_string(jpeg.width) + " x " +
                                        std::to_string(jpeg.height) + " pixels, more than an icon's " +
                                        std::to_string(kMaximumIconPixels)
                                  : "the JPEG picture cannot be read";
            return nullptr;
        }
        // Checked while the sizes are still signed: a negative one cast to size_t below would
        // become a huge count.
        if (jpeg.width <= 0 || jpeg.height <= 0)
        {
            error = "the JPEG picture has no pixels";
            return nullptr;
        }
        icon->width = jpeg.width;
        icon->height = jpeg.height;
        icon->rgba.resize(size_t(jpeg.width) * jpeg.height * 4);
        // Widens each pixel to RGBA. With three components pixel 5 is read from bytes 15 to 17 and
        // written to 20 to 23; otherwise the first component is taken as grey for all three
        // colours. JPEG has no transparency, so alpha is 255.
        for (size_t i = 0, count = size_t(jpeg.width) * jpeg.height; i < count; ++i)
        {
            const uint8_t* in = &jpeg.pixels[i * jpeg.components];
            uint8_t* out = &icon->rgba[i * 4];
            out[0] = in[0];
            out[1] = jpeg.components == 3 ? in[1] : in[0];
            out[2] = jpeg.components == 3 ? in[2] : in[0];
            out[3] = 255;
        }
        return icon;
    }
    error = "neither a PNG nor a JPEG picture";
    return nullptr;
}

void IconDownloader::HttpDidReceiveResponse(HttpConnection&, const HttpResponse& response)
{
    m_Status = response.status;
    // A response starts a new body, so bytes collected before it do not count.
    activeDownload.clear();
}

void IconDownloader::HttpDidReceiveData(HttpConnection&, const uint8_t* bytes, size_t length)
{
    const size_t limit = size_t(GetCrossPromotionRecord().maximumDownloadBytes);
    // Checked before the bytes are stored, so the buffer never passes the limit. With a limit of
    // 1000 and 900 held, a piece of 100 is kept and one of 101 fails the download.
    if (activeDownload.size() + length > limit)
    {
        PrintfErrorToConsole("Error: CrossSellManager - icon too large: '%s' sends more than %zu bytes\n",
                             productData->entryIconURL.c_str(), limit);
        Failed("");
        return;
    }
    activeDownload.insert(activeDownload.end(), bytes, bytes + length);
}

void IconDownloader::HttpDidFinishLoading(HttpConnection&)
{
    SetIndicator(false);
    std::string error;
    std::shared_ptr<const ProductIcon> icon;
    // The body of an error answer is not decoded, even if it is a picture. A status still at 0
    // counts as a failure too.
    if (m_Status >= 200 && m_Status < 300)
        icon = DecodeIcon(activeDownload, error);
    else
        error = "the server answered " + std::to_string(m_Status);
    if (!icon)
    {
        Failed(error);
        return;
    }
    // Stored before the delegate is told, so the icon is in the record when the delegate looks for
    // it.
    productData->entryIcon = icon;
    activeDownload.clear();
    IconDownloaderDelegate* told = delegate;
    const IndexPath indexPath = indexPathInTableView;
    // The connection ends after this call; the controller may release this downloader in it.
    if (told)
        told->appImageDidLoad(indexPath);
}

void IconDownloader::HttpDidFail(HttpConnection&, const std::string& description)
{
    Failed(description);
}

void IconDownloader::Failed(const std::string& why)
{
    SetIndicator(false);
    if (!why.empty())
        PrintfErrorToConsole("Error: CrossSellManager - icon '%s': %s\n",
                             productData ? productData->entryIconURL.c_str() : "", why.c_str());
    // Cancelled but not destroyed, because this may run inside one of the connection's own
    // callbacks. The next cancelDownload, which startDownload and the destructor also call,
    // releases it.
    if (imageConnection)
        imageConnection->Cancel();
    activeDownload.clear();
    IconDownloaderDelegate* told = delegate;
    const IndexPath indexPath = indexPathInTableView;
    if (told)
        told->appImageDidFail(indexPath);
}
