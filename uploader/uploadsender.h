// One upload (problem report, configuration file or backup package) as the service drives it:
// the header with size and MD5, then the data frame for whatever offset the last acknowledgement
// names, then the end frame once every byte is acknowledged. No socket here: the caller sends the
// frames it is given and hands back the acknowledgements it receives.
#pragma once

#include <cstdint>
#include <string>

class TFrameFields;

class TUploadSender {
public:
    enum class TResult { Send, Done, Failed };
    struct TStep {
        TResult Result = TResult::Failed;
        std::string Frame; // to send when Result is Send
        std::string Message; // the server's msg, or why the upload failed
    };

    // mt/st of the upload: logsys/sndlog, cfgsys/sndcfgu or cfgsys/requplfn.
    TUploadSender(std::string mt, std::string st, std::string data);

    // The upload header; empty when a value cannot stand in a frame.
    std::string Header(const std::string& compid, const std::string& softn, const std::string& user,
                       const std::string& fn) const;
    // The next step after an acknowledgement of this upload.
    TStep OnAck(const TFrameFields& ack);

    const std::string& Md5() const { return md5_; }
    // The stored file's time stamp from the final acknowledgement.
    const std::string& XTime() const { return xtime_; }
    std::int64_t Acknowledged() const { return acknowledged_; }

private:
    std::string Chunk(std::int64_t offset) const;

    std::string mt_, st_, data_, md5_, xtime_;
    std::int64_t acknowledged_ = 0;
};
