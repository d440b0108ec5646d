// One download from the service into the Temp folder: the opening frame's size, data frames
// 1, 2, 3 ... written in order to "<name>.tmp", and the closing frame's MD5, after which the file
// is decompressed (gzip) or renamed into place. The only integrity check is the service's own
// MD5, so sizes and decompressed output are capped and nothing received is ever run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class TFrameFields;

class TDownloadReceiver {
public:
    // Larger announced sizes and decompressed outputs are refused.
    static constexpr std::int64_t MaxDownloadSize = 512LL * 1024 * 1024;

    struct TOutcome {
        bool Ended = false; // the download is over (successfully or not)
        int Error = 0; // 201..206, 0 on success
        std::string Status; // the text the window shows
    };

    explicit TDownloadReceiver(std::string tempFolder);

    // Uplifter takes an opening frame's size below 1 as it stands (only a missing size is 201):
    // an empty file then ends without an error, and a negative one fails the length check.
    bool AcceptNonPositiveSize = false;
    ~TDownloadReceiver();
    TDownloadReceiver(const TDownloadReceiver&) = delete;
    TDownloadReceiver& operator=(const TDownloadReceiver&) = delete;

    // Handles one download frame for the file "name" (a plain file name) in the Temp folder.
    // expectedMd5 is the digest the list named, or empty; the closing frame's md5 overrides it.
    TOutcome Receive(const TFrameFields& frame, const std::string& name, std::string expectedMd5);
    // Closes an open download file; true when one was open.
    bool Abort();

    const std::string& Compression() const { return compression_; }
    std::int64_t Size() const { return size_; }
    std::int64_t Received() const { return received_; }
    // The MD5 of what was stored in place (empty before the end).
    const std::string& StoredMd5() const { return storedMd5_; }
    // The MD5 of what arrived, once it was compared with the service's (for the error list).
    const std::string& ReceivedMd5() const { return receivedMd5_; }

private:
    TOutcome Finish(const std::string& name, const std::string& expectedMd5);
    void Close();

    std::string temp_;
    std::string compression_;
    std::FILE* file_ = nullptr;
    std::int64_t size_ = 0;
    std::int64_t received_ = 0;
    long long lastScnt_ = 0;
    int error_ = 0;
    std::string storedMd5_;
    std::string receivedMd5_;
};
