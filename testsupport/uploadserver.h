// A loopback stand-in for the report and configuration service that the uploader talks to:
// frames "((key=value|...|))" with a raw "dt=" field whose length the earlier "dln" gives.
// Written from the wire description, not from the uploader's own codec. It takes uploads
// (problem reports, configuration files, backup packages) and acknowledges them chunk by chunk
// with the bytes received so far; a script can make one acknowledgement not advance.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat {
class TcpSocket;
}

namespace plat::test {

class TcpListener;

class UploadServer {
public:
    struct Script {
        // After this data frame (1 = the first) the acknowledgement repeats the previous
        // count once, so the client must send the same chunk again; 0: never.
        int StallAfterFrame = 0;
        std::string XTime = "20261219120000";
        // Answer to a list request: the element texts ("softn=..,md5=..,xtime=..,cfgfn=..").
        std::vector<std::string> ListElements;
        // Answer to a download request: these bytes (already compressed when Compression is
        // "gzip"), in chunks of 2048, with md5 on the closing frame when Md5 is not empty.
        std::string Download;
        std::string Compression; // sent as cmpr on the opening frame when not empty
        std::string Md5;
        int SkipChunk = 0; // this data frame (1 = the first) is never sent
        bool DropAfterOpening = false; // the link closes after the opening frame
        std::string Noise; // bytes sent before every frame
        int SplitBytes = 0; // frames go out in pieces of this many bytes (0: whole)
    };
    struct Upload {
        std::map<std::string, std::string> Header; // keys in lower case
        std::string Bytes; // the file as received, in offset order
        std::vector<long long> DataScnts; // scnt of every data frame in arrival order
        bool Complete = false; // the end frame arrived
    };

    UploadServer();
    explicit UploadServer(Script script);
    // Listening on this port (0: any free one) of this loopback address.
    UploadServer(Script script, int port, const char* address);
    ~UploadServer();
    UploadServer(const UploadServer&) = delete;
    UploadServer& operator=(const UploadServer&) = delete;

    int Port() const;
    int Connections() const { return connections_.load(); }
    std::vector<Upload> Uploads() const;
    // How many requests of this type (reqlst, reqcfgd, reqdnlfn) arrived.
    int RequestCount(const std::string& st) const;

private:
    void Serve(TcpSocket& socket);
    // Takes one complete frame off the front of the bytes received; false when none is whole.
    static bool NextFrame(std::string& pending, std::map<std::string, std::string>& fields, bool& malformed);
    // False when the link is to close.
    bool Handle(TcpSocket& socket, const std::map<std::string, std::string>& fields);
    bool SendFrame(TcpSocket& socket, const std::string& frame);

    std::map<std::string, int> requests_;

    Script script_;
    std::unique_ptr<TcpListener> listener_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    TcpSocket* current_ = nullptr;
    std::vector<Upload> uploads_;
    int framesSinceHeader_ = 0;
    bool stalled_ = false;
};

} // namespace plat::test
