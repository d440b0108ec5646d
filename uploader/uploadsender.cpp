#include "uploader/uploadsender.h"

#include "common/codecs/md5.h"
#include "uploader/uploadframes.h"

#include <algorithm>

TUploadSender::TUploadSender(std::string mt, std::string st, std::string data)
    : mt_(std::move(mt)), st_(std::move(st)), data_(std::move(data))
{
    unsigned char digest[17] = {};
    MD5Buffer(data_.data(), static_cast<std::uint32_t>(data_.size()), digest);
    md5_ = MD5DigestToHex(digest);
}

std::string TUploadSender::Header(const std::string& compid, const std::string& softn, const std::string& user,
                                  const std::string& fn) const
{
    return uploadframes::UploadHeader(mt_, st_, compid, softn, user, fn, static_cast<std::int64_t>(data_.size()), md5_);
}

std::string TUploadSender::Chunk(std::int64_t offset) const
{
    const std::int64_t size = static_cast<std::int64_t>(data_.size());
    if (offset >= size)
        return uploadframes::EndFrame(mt_, st_);
    const int length = static_cast<int>(std::min<std::int64_t>(uploadframes::DataChunk, size - offset));
    char buffer[uploadframes::SendBufferSize];
    const int n = uploadframes::DataFrame(buffer, mt_, st_, offset, data_.data() + offset, length);
    return std::string(buffer, static_cast<std::size_t>(n));
}

TUploadSender::TStep TUploadSender::OnAck(const TFrameFields& ack)
{
    TStep step;
    step.Message = ack.Value("msg");
    const long long scnt = ack.Number("scnt", 0);
    if (scnt == -1) {
        xtime_ = ack.Value("xtime");
        step.Result = TResult::Done;
        return step;
    }
    std::int64_t offset = 0;
    if (scnt > 0) {
        const long long trdsz = ack.Number("trdsz", -1);
        // A length the file does not have would send bytes from outside it.
        if (trdsz < 0 || trdsz > static_cast<long long>(data_.size())) {
            step.Message = "伺服器回應長度錯誤";
            return step;
        }
        offset = trdsz;
    }
    acknowledged_ = offset;
    step.Result = TResult::Send;
    step.Frame = Chunk(offset);
    return step;
}
