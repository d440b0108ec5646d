/*
 * Turns a sequence of frames into one file in the Temp folder. Receive keeps the state between
 * frames: scnt 0 opens "<name>.tmp" and resets the counters, following frames append data, and -1
 * closes the file and hands over to Finish, which checks it and puts it in place. An error in
 * between is kept in error_ until the next opening frame, so a damaged download runs on to its
 * closing frame but is not stored.
 */
#include "uploader/downloadreceiver.h"

#include "common/codecs/md5.h"
#include "uploader/uploadframes.h"
#include "uploader/uploadsettings.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

std::string FileMd5(const std::string& path)
{
    unsigned char digest[17] = {};
    MD5File(path.c_str(), digest);
    return MD5DigestToHex(digest);
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// gzip from one file into another, refusing output beyond the cap; false on any error (the
// partial output is removed).
bool Gunzip(const std::string& from, const std::string& to, std::int64_t cap)
{
    gzFile in = gzopen(from.c_str(), "rb");
    if (!in)
        return false;
    std::FILE* out = std::fopen(to.c_str(), "wb");
    bool ok = out != nullptr;
    std::int64_t total = 0;
    char buffer[65536];
    while (ok) {
        const int n = gzread(in, buffer, sizeof buffer);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        total += n;
        // The total is checked before the write, so the block that passes the cap does not reach
        // the disk.
        ok = total <= cap && std::fwrite(buffer, 1, static_cast<std::size_t>(n), out) == static_cast<std::size_t>(n);
    }
    // A file that is not gzip at all reads through as itself; the MD5 check then decides.
    gzclose(in);
    // fclose writes out what is still buffered, so a full disk may show only here.
    if (out && std::fclose(out) != 0)
        ok = false;
    if (!ok) {
        std::error_code ec;
        fs::remove(to, ec);
    }
    return ok;
}

bool MoveOver(const std::string& from, const std::string& to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

} // namespace

TDownloadReceiver::TDownloadReceiver(std::string tempFolder) : temp_(std::move(tempFolder))
{
    // The length test keeps a plain "/" from becoming an empty path.
    while (temp_.size() > 1 && temp_.back() == '/')
        temp_.pop_back();
}

TDownloadReceiver::~TDownloadReceiver()
{
    Close();
}

// Clearing the pointer makes repeated calls harmless; the destructor, Abort and several error
// paths rely on that. The ".tmp" file itself stays on disk.
void TDownloadReceiver::Close()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool TDownloadReceiver::Abort()
{
    const bool open = file_ != nullptr;
    Close();
    return open;
}

TDownloadReceiver::TOutcome TDownloadReceiver::Receive(const TFrameFields& frame, const std::string& name,
                                                       std::string expectedMd5)
{
    TOutcome out;
    // Kept from frame to frame, since Finish needs it at the end and later frames may not repeat
    // it.
    if (frame.Has("cmpr"))
        compression_ = frame.Value("cmpr");
    // The name becomes part of a path below, so it is checked on every frame before any file is
    // touched.
    if (!PlainFileName(name)) {
        Close();
        out.Ended = true;
        out.Error = error_ = 202;
        out.Status = name + " 無法開啟";
        return out;
    }
    const std::string tmp = temp_ + "/" + name + ".tmp";

    // Data is handled before scnt, so bytes carried by a closing frame are written and counted
    // before Finish compares the lengths.
    if (frame.DataEntry >= 0) {
        const long long dln = frame.Number("dln", -1);
        const std::string bytes = frame.Data(dln);
        // Such a frame adds nothing to received_, so the download comes out short and fails at the
        // closing frame.
        if (dln < 0 || bytes.size() != static_cast<std::size_t>(dln < 0 ? 0 : dln)) {
            out.Status = "未接收到 dln 資料";
            Close();
        } else {
            // Counted even when no file is open. With a size of 10, two chunks of 6 make 12, which
            // closes the file, and Finish then reports 204.
            received_ += dln;
            if (file_ && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
                Close();
            // Bytes beyond the announced size are never written.
            if (received_ > size_)
                Close();
        }
    }

    if (!frame.Has("scnt"))
        return out;
    const long long scnt = frame.Number("scnt", -2);
    out.Status = "檔案傳輸中,Size = " + std::to_string(size_) + "\rscnt = " + std::to_string(scnt);
    if (scnt == 0) {
        const long long fsize = frame.Number("fsize", 0);
        // A missing fsize reads as 0, which the normal rule refuses anyway; the lenient rule lets
        // 0 through and so has to test for the field itself.
        const bool refused = AcceptNonPositiveSize
            ? !frame.Has("fsize") || frame.Value("fsize").empty() || fsize > MaxDownloadSize
            : fsize < 1 || fsize > MaxDownloadSize;
        if (refused) {
            Close();
            out.Ended = true;
            out.Error = error_ = 201;
            out.Status = "未收到檔案長度,停止接收資料";
            return out;
        }
        // An opening frame also ends a download left unfinished, whose handle would leak
        // otherwise.
        Close();
        size_ = fsize;
        error_ = 0;
        lastScnt_ = 0;
        received_ = 0;
        storedMd5_.clear();
        std::error_code ec;
        // Removing first makes fopen create a new file; a symbolic link left at this path is
        // deleted itself instead of being written through.
        fs::remove(tmp, ec);
        file_ = std::fopen(tmp.c_str(), "wb");
        if (!file_) {
            out.Ended = true;
            out.Error = error_ = 202;
            out.Status = tmp + " 無法開啟";
            return out;
        }
        out.Status = "下載中";
        return out;
    }
    if (scnt == -1) {
        if (!frame.Value("md5").empty())
            expectedMd5 = frame.Value("md5");
        // Finish reads the file by its path, so buffered bytes must be on disk first.
        Close();
        TOutcome end = Finish(name, Lower(expectedMd5));
        end.Ended = true;
        lastScnt_ = scnt;
        return end;
    }
    // After 3 only 4 fits: a 5 reports 4 as lost, closes the file and sets 206. Ended stays false,
    // and lastScnt_ moves on to 5, so a following 6 is not reported again while error_ remains.
    if (scnt != lastScnt_ + 1) {
        out.Status = "未依序接收到資料 lost scnt " + std::to_string(lastScnt_ + 1);
        Close();
        error_ = 206;
        out.Error = error_;
    }
    lastScnt_ = scnt;
    return out;
}

TDownloadReceiver::TOutcome TDownloadReceiver::Finish(const std::string& name, const std::string& expectedMd5)
{
    TOutcome out;
    const std::string tmp = temp_ + "/" + name + ".tmp";
    const std::string target = temp_ + "/" + name;
    std::error_code ec;
    // The file is dropped whatever the digest says; a differing digest only turns the earlier
    // error into 205.
    if (error_ != 0) {
        // Chunks were lost or not written: the file is never put in place, and the digest the
        // service sent tells that it is not the file it holds.
        receivedMd5_ = FileMd5(tmp);
        if (!expectedMd5.empty() && receivedMd5_ != expectedMd5) {
            error_ = 205;
            out.Status = "比對錯誤 - 刪除檔案 : " + name;
        }
        out.Error = error_;
        fs::remove(tmp, ec);
        return out;
    }
    // Also reached when a closing frame comes to a new receiver without any opening frame; Error
    // stays 0.
    if (received_ == 0 && size_ == 0) {
        // An announced empty file (accepted by Uplifter) puts nothing in place.
        fs::remove(tmp, ec);
        out.Status = "檔案不存在";
        return out;
    }
    // Both numbers count bytes as transferred, so for gzip this is the compressed length.
    if (received_ != size_) {
        // A short or long download is an error of its own, never a success.
        out.Error = error_ = 204;
        out.Status = "接收失敗 : 長度錯誤 " + name + " fsize = " + std::to_string(size_) +
            " rcv len = " + std::to_string(received_);
        fs::remove(tmp, ec);
        return out;
    }
    // Must come before Gunzip, which writes straight to the target. From here on a failure leaves
    // no file under this name.
    fs::remove(target, ec);
    const bool gzip = compression_ == "gzip";
    if (gzip && !Gunzip(tmp, target, MaxDownloadSize)) {
        out.Error = error_ = 203;
        out.Status = "無法重新命名";
        fs::remove(tmp, ec);
        return out;
    }
    if (!expectedMd5.empty()) {
        // For gzip the digest is that of the decompressed content. Without an expected digest the
        // length check alone decides.
        const std::string actual = FileMd5(gzip ? target : tmp);
        // Set before the comparison so that ReceivedMd5 has the value on a mismatch too.
        receivedMd5_ = actual;
        if (actual != expectedMd5) {
            out.Error = error_ = 205;
            out.Status = "比對錯誤 - 刪除檔案 : " + name;
            fs::remove(tmp, ec);
            if (gzip)
                fs::remove(target, ec);
            return out;
        }
    }
    // The decompressed file is already in place; the compressed one is not needed.
    if (gzip) {
        fs::remove(tmp, ec);
    } else if (!MoveOver(tmp, target)) {
        out.Error = error_ = 203;
        out.Status = "無法重新命名";
        return out;
    }
    // Taken from the file in place, so it is known even when no digest was expected.
    storedMd5_ = FileMd5(target);
    out.Status = "下載完成";
    return out;
}
