// The TCP connection of one server link (quote, order, uploader): host lists from
// "HostInfo.ini" tried in the order that worked last, name resolution with a fall-back to the
// remembered addresses, ports in their remembered order, black-listed addresses, an HTTP
// CONNECT tunnel through the proxy of "ProxyInfo.ini", and a connection log that names the
// reason of every disconnect.
//
// The connect operations block their caller (a one-shot connect thread of the log-in module).
// Afterwards the link's own threads read and write Socket() directly. Disconnect may come from
// any thread: it closes the socket and wakes whatever is blocked on it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TLogFile;
namespace plat {
class TcpSocket;
}

// The reason given to TConnectManager::Disconnect; the names are written to the log.
enum TDisconnectMode : int {
    dmUserAsked = 1, // the user asked to disconnect
    dmAsTimeout = 2, // the link timed out
    dmAsClosing = 3, // the application is closing
    dmServerOff = 4, // the server closed the connection
    dmProcError = 5, // the program decided to disconnect
    dmAddrError = 6, // a network or send/receive error
};

// Error codes of the manager besides socket error numbers (Windows system error numbers).
inline constexpr int ConnectErrorTunnelFailed = 58;
inline constexpr int ConnectErrorNoHostEntry = 64;
inline constexpr int ConnectErrorNoHosts = 67;

// One server entry of the host list.
class THostInfo {
public:
    std::vector<std::string> Addresses; // usable dotted addresses in trial order ("Item" keys)
    std::vector<std::string> BlackList; // addresses that failed during this run
    std::vector<std::string> DroppedOut; // resolved addresses set aside as black-listed
    std::int32_t LastError = 0;
    std::string Host; // host name or address text
    std::uint16_t Port = 0; // used when Ports is empty
    std::uint8_t Type = 0; // 0 server, 1 entry of the other list, 2 proxy server
    std::string Name; // shown to the user
    std::string Comp; // company text
    std::string Ports; // ports separated by ";" in trial order
    bool Default = false; // the entry that last connected

    // Copies every field and all three lists.
    void Assign(const THostInfo& other) { *this = other; }
    // Takes resolved addresses in order: black-listed ones go to DroppedOut, the others to
    // Addresses; with nothing else left the black-listed ones are used anyway.
    void SetAddresses(const std::vector<std::string>& resolved);
    // Adds a text longer than 6 characters that is not listed yet.
    void AddToBlackList(const std::string& address);
    // Writes Name, Host, Port, Ports, Type and Comp into a section of an INI file.
    bool WriteSection(const std::string& fileName, const std::string& section) const;
};

// Proxy settings: section "Default" of "ProxyInfo.ini" in Path. The password is stored
// enciphered with a per-user key (never in the clear) and is never logged.
class TProxyInfo {
public:
    static constexpr const char* FileName = "ProxyInfo.ini";

    std::string Path; // folder of the file
    std::string Host;
    std::uint16_t Port = 80;
    std::string UserName;
    std::string Password;
    std::string TargetHost; // destination of the tunnel; empty: try the server entries
    std::uint16_t TargetPort = 0;
    bool Enabled = false;

    // Reads the file in Path; the defaults when it is missing.
    void LoadFromFile();
    // Writes the file when Path is not empty; false when it cannot be written.
    bool SaveToFile() const;
};

class TConnectManager {
public:
    using TNotify = std::function<void(TConnectManager*)>;
    // (manager, host entry or null, error code, port, address text)
    using TConnectError = std::function<void(TConnectManager*, THostInfo*, int, int, const std::string&)>;

    static constexpr const char* HostFileName = "HostInfo.ini";
    static constexpr const char* VersionText = "1.2017.704.1";

    // hostListFolder holds HostInfo.ini (and ProxyInfo.ini until SetProxyPath); logRoot is the
    // link's root folder: the log goes to "Log/Routine/Connect" below it, its day to
    // "Config/Config.ini". Opens the log and reads the host list and the proxy settings.
    TConnectManager(const std::string& hostListFolder, const std::string& logRoot);
    // Writes the closing line and disconnects (dmAsClosing) when a socket is open.
    //
    // The operations that make or let go of the socket are virtual: a module that asks a link's
    // manager to connect then runs the link library's own code, so the socket (and whatever
    // releases it later) never belongs to a module that may be unloaded before the link.
    virtual ~TConnectManager();
    TConnectManager(const TConnectManager&) = delete;
    TConnectManager& operator=(const TConnectManager&) = delete;

    // Connect operations (blocking; one at a time). Results in Connected(), LastError() and
    // CurrentHost().
    virtual void AutoConnect();
    virtual void ManualConnect(THostInfo* entry);
    virtual void TransferConnect();
    virtual void ConnectTo(const std::string& host, std::uint16_t port);

    // Closes the connection and logs the mode; OnDisconnected runs when a socket was open.
    virtual void Disconnect(int mode);
    // One send or receive on the connection with the manager's error handling: errors close
    // the connection (dmAddrError), a receive of 0 bytes closes it as dmServerOff. They return
    // what the socket call returned (-1 on error).
    int Send(const void* buffer, int length, int flags = 0);
    int Recv(void* buffer, int size, int flags = 0);

    // kind 1: OtherHosts, any other kind: Hosts. GetHost raises Exception "Index out of bounds.
    // (n)" for an index outside the list.
    int GetHostCount(int kind) const;
    THostInfo* GetHost(int kind, int index) const;
    // Rewrites the host list file: the entries of Hosts, then those of OtherHosts.
    void SaveHostInfo();
    void LoadHostInfo();
    // Appends "<hh:nn:ss>text" to the connection log.
    void WriteLog(const std::string& text);

    // The folder of HostInfo.ini (the current directory when empty); another folder reloads the
    // host lists, and the proxy settings too while no proxy folder of its own is set.
    void SetHostsFolder(const std::string& folder);
    // The link's root folder of the log and its day stamp; another root restarts the log there.
    void SetLogFolder(const std::string& root);
    // The folder of ProxyInfo.ini; changing it reloads the proxy settings.
    void SetProxyPath(const std::string& folder);
    const std::string& AppPath() const { return appPath_; }
    // Why the last read of the host list gave no server, in Chinese, naming the file or folder
    // (missing, unreadable, damaged, empty); "" when it gave one.
    const std::string& HostListProblem() const { return hostListProblem_; }
    const std::string& ProxyPath() const { return proxyPath_; }
    const std::string& LogPath() const { return logPath_; }

    // State of the connection.
    bool Connected() const { return connected_.load(); }
    std::int32_t LastError() const { return lastError_.load(); }
    // The link's threads use the socket directly; they record the error of a failed call here
    // before they disconnect, so the log names it.
    void SetLastError(std::int32_t error) { lastError_ = error; }
    // The connected socket for the link's threads; null between connections. Holding the
    // pointer keeps the object alive; Disconnect cancels it (blocked calls fail with 10004).
    std::shared_ptr<plat::TcpSocket> Socket() const;
    std::string ConnectedIP() const;
    std::uint16_t ConnectedPort() const { return connectedPort_.load(); }
    THostInfo* CurrentHost() const { return currentHost_; }
    // True while the connection runs through the proxy server (the entry that connected is a
    // proxy entry).
    bool ThroughProxy() const { return currentHost_ && currentHost_->Type == 2; }

    TProxyInfo Proxy;
    THostInfo TempHost;
    std::vector<std::unique_ptr<THostInfo>> Hosts;
    std::vector<std::unique_ptr<THostInfo>> OtherHosts;

    bool KeepHost = true;
    bool AutoMode = true;
    bool SortHosts = true;
    bool TestConnection = false;
    // Time allowed for one connect attempt; -1 waits as long as the system does.
    int ConnectTimeoutMs = -1;

    TNotify OnConnected;
    TNotify OnDisconnected;
    TConnectError OnConnectError;

private:
    void OpenLog();
    bool StartupWinsock();
    bool CreateSocket();
    bool CloseSocket();
    bool QueryIP(THostInfo* entry);
    int ConnectPorts(THostInfo* entry, const std::string& address, std::vector<std::string>& ports);
    bool EstablisheConnection(THostInfo* entry);
    bool ConnectHost(THostInfo* entry);
    bool TunnelToServer();
    bool OpenTunnel(const std::string& host, std::uint16_t port);
    void ConnectHostList(std::vector<std::unique_ptr<THostInfo>>& list);
    void SendOrRecvError(int error);
    void BlackListConnectedAddress();
    void FireConnectError(THostInfo* entry, int error, int port, const std::string& address);
    bool SocketOpen() const;

    std::string appPath_;
    std::string hostListProblem_;
    std::string proxyPath_;
    std::string logPath_;
    std::unique_ptr<TLogFile> log_;

    mutable std::mutex socketMutex_; // guards socket_ and connectedIP_
    std::shared_ptr<plat::TcpSocket> socket_;
    std::string connectedIP_;
    std::atomic<bool> connected_{false};
    std::atomic<std::int32_t> lastError_{0};
    std::atomic<std::uint16_t> connectedPort_{0};
    THostInfo* currentHost_ = nullptr;
    bool winsockStarted_ = false;
};
