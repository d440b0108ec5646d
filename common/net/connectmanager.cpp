#include "common/net/connectmanager.h"

#include "common/base/fileerrortext.h"
#include "common/base/routinelog.h"
#include "platform/core/atomicfile.h"
#include "platform/core/clock.h"
#include "platform/core/datetime.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/lasterror.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/crypto/storedsecret.h"
#include "platform/net/socket.h"

#include <algorithm>
#include <cerrno>
#include <arpa/inet.h>
#include <cstring>
#include <filesystem>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kMaxListedAddresses = 256; // "Count" of a host entry is outside input

std::string Join(const std::string& folder, const std::string& name)
{
    return plat::ResolvePath(IncludeTrailingPathDelimiter(folder) + name);
}

std::string Repeat(char c, int n)
{
    return std::string(static_cast<std::size_t>(n), c);
}

} // namespace

// ---- THostInfo ------------------------------------------------------------------------------

void THostInfo::SetAddresses(const std::vector<std::string>& resolved)
{
    Addresses.clear();
    DroppedOut.clear();
    for (const std::string& a : resolved) {
        if (std::find(BlackList.begin(), BlackList.end(), a) != BlackList.end())
            DroppedOut.push_back(a);
        else
            Addresses.push_back(a);
    }
    if (Addresses.empty() && !DroppedOut.empty())
        Addresses = DroppedOut;
}

void THostInfo::AddToBlackList(const std::string& address)
{
    if (address.size() > 6 && std::find(BlackList.begin(), BlackList.end(), address) == BlackList.end())
        BlackList.push_back(address);
}

bool THostInfo::WriteSection(const std::string& fileName, const std::string& section) const
{
    try {
        TMemIniFile ini(fileName);
        ini.WriteString(section, "Name", Name);
        ini.WriteString(section, "Host", Host);
        ini.WriteInteger(section, "Port", Port);
        ini.WriteString(section, "Ports", Ports);
        ini.WriteInteger(section, "Type", Type);
        ini.WriteString(section, "Comp", Comp);
        ini.UpdateFile();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- TProxyInfo -----------------------------------------------------------------------------

void TProxyInfo::LoadFromFile()
{
    Enabled = false;
    Host.clear();
    Port = 80;
    UserName.clear();
    Password.clear();
    const std::string file = Join(Path, FileName);
    if (!FileExists(file))
        return;
    TMemIniFile ini(file);
    Enabled = ini.ReadBool("Default", "Enabled", false);
    Host = ini.ReadString("Default", "Host", "");
    const int port = ini.ReadInteger("Default", "Port", 80);
    Port = static_cast<std::uint16_t>(port > 0 && port <= 65535 ? port : 80);
    UserName = ini.ReadString("Default", "UserName", "");
    Password = plat::UnprotectStoredSecret(ini.ReadString("Default", "Password", ""));
}

bool TProxyInfo::SaveToFile() const
{
    if (Path.empty())
        return false;
    try {
        ForceDirectories(Path);
        TMemIniFile ini(Join(Path, FileName));
        ini.WriteBool("Default", "Enabled", Enabled);
        ini.WriteString("Default", "Host", Host);
        ini.WriteInteger("Default", "Port", Port);
        ini.WriteString("Default", "UserName", UserName);
        ini.WriteString("Default", "Password", plat::ProtectStoredSecret(Password));
        ini.UpdateFile();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- TConnectManager ------------------------------------------------------------------------

TConnectManager::TConnectManager(const std::string& hostListFolder, const std::string& logRoot)
    : appPath_(IncludeTrailingPathDelimiter(hostListFolder)),
      logPath_(IncludeTrailingPathDelimiter(logRoot)),
      log_(std::make_unique<TLogFile>())
{
    TempHost = THostInfo();
    OpenLog();
    LoadHostInfo();
    Proxy.Path = appPath_;
    Proxy.LoadFromFile();
    StartupWinsock();
}

TConnectManager::~TConnectManager()
{
    WriteLog(Repeat('<', 75));
    if (SocketOpen())
        Disconnect(dmAsClosing);
}

void TConnectManager::OpenLog()
{
    const std::string folder = plat::ResolvePath(logPath_ + "Log/Routine/Connect/");
    ForceDirectories(folder);
    const std::string configFile = plat::ResolvePath(logPath_ + "Config/Config.ini");
    const std::int32_t today = PackedFileDate(Date());
    bool fresh = true;
    try {
        // The day of the last log start is section "LogFileDate", key "Connect" (older builds
        // wrote section "Connect", key "LogFileDate"; that key is no longer read).
        TMemIniFile config(configFile);
        fresh = config.ReadInteger("LogFileDate", "Connect", 0) != today;
        if (fresh) {
            ForceDirectories(ExtractFilePath(configFile));
            config.WriteInteger("LogFileDate", "Connect", today);
            config.UpdateFile();
        }
    } catch (const std::exception&) {
        // The log works without its day stamp.
    }
    if (!log_->SwitchFile(MakeRotatingLogName(folder, 1, "", ""), fresh))
        return;
    if (fresh) {
        log_->WriteLine(Format("[Version=%s]", VersionText));
        log_->WriteLine(Repeat('-', 75));
        log_->WriteLine("  Disconnect() 斷線模式：");
        log_->WriteLine("    dmUserAsked = 使用者手動斷線");
        log_->WriteLine("    dmAsTimeout = 連線逾時斷線");
        log_->WriteLine("    dmAsClosing = 關閉應用程式過程中執行斷線");
        log_->WriteLine("    dmServerOff = 伺服器斷線");
        log_->WriteLine("    dmProcError = 程式判斷必須斷線(例如: 收到不明回應、回應長度錯誤、使用者取消)");
        log_->WriteLine("    dmAddrError = 網路連接獲收送資料錯誤");
        log_->WriteLine(Repeat('-', 75));
    }
    WriteLog(Repeat('>', 75));
}

void TConnectManager::SetLogFolder(const std::string& root)
{
    const std::string folder = IncludeTrailingPathDelimiter(root);
    if (folder == logPath_)
        return;
    logPath_ = folder;
    OpenLog();
}

void TConnectManager::SetHostsFolder(const std::string& folder)
{
    const std::string path =
        IncludeTrailingPathDelimiter(folder.empty() ? std::filesystem::current_path().string() : folder);
    if (path == appPath_)
        return;
    appPath_ = path;
    LoadHostInfo();
    if (proxyPath_.empty()) {
        Proxy.Path = appPath_;
        Proxy.LoadFromFile();
    }
}

void TConnectManager::WriteLog(const std::string& text)
{
    log_->WriteLine("<" + FormatDateTime("hh:nn:ss", Now()) + ">" + text);
}

void TConnectManager::LoadHostInfo()
{
    const std::string file = Join(appPath_, HostFileName);
    std::string defaultsName = "Default";
    defaultsName += HostFileName;
    const std::string defaults = Join(appPath_, defaultsName);
    if (FileExists(defaults))
        MoveFileEx(defaults, file, MOVEFILE_REPLACE_EXISTING);
    Hosts.clear();
    OtherHosts.clear();
    currentHost_ = nullptr;
    hostListProblem_.clear();
    // The log tells a missing host list apart from one that was read.
    if (!FileExists(file)) {
        WriteLog("NoFile : " + file);
        const std::string folder = appPath_.empty() ? std::string(".") : plat::ResolvePath(appPath_);
        const int err = ::access(folder.c_str(), R_OK | X_OK) != 0 ? errno : 0;
        hostListProblem_ = err != 0 && err != ENOENT ? "無法讀取資料夾 " + folder + "（" + FileErrorReason(err, false) +
                "），讀不到其中的主機清單 " + HostFileName
                                                     : "找不到主機清單 " + file;
        return;
    }
    WriteLog("LoadFile : " + file);
    std::unique_ptr<TMemIniFile> read;
    try {
        read = std::make_unique<TMemIniFile>(file);
    } catch (const EFOpenError& e) {
        WriteLog("Unreadable : " + file);
        hostListProblem_ = "無法讀取主機清單 " + file + "（" + FileErrorReason(e.ErrorCode(), false) + "）";
        return;
    }
    const TMemIniFile& ini = *read;
    if (ini.Damaged()) {
        WriteLog("Damaged : " + file);
        const std::string copy = plat::KeepDamagedCopy(file);
        hostListProblem_ = "主機清單 " + file + " 已損壞，無法連線" +
            (copy.empty() ? std::string() : "（損壞的檔案另存為 " + copy + "）");
        return;
    }
    TStringList sections;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections.Get(i);
        auto entry = std::make_unique<THostInfo>();
        const std::size_t colon = section.rfind(':');
        int port = 0;
        if (colon != std::string::npos) {
            entry->Host = section.substr(0, colon);
            port = StrToIntDef(section.substr(colon + 1), 0);
        } else {
            entry->Host = section;
            port = ini.ReadInteger(section, "Port", 0);
        }
        entry->Port = static_cast<std::uint16_t>(port > 0 && port <= 65535 ? port : 0);
        entry->Name = ini.ReadString(section, "Name", entry->Host);
        entry->Comp = ini.ReadString(section, "Comp", "");
        entry->Type = static_cast<std::uint8_t>(ini.ReadInteger(section, "Type", 0));
        entry->Ports = ini.ReadString(section, "Ports", "");
        entry->Default = ini.ReadInteger(section, "Default", 0) != 0;
        const int count = std::clamp(ini.ReadInteger(section, "Count", 0), 0, kMaxListedAddresses);
        for (int k = 0; k < count; ++k) {
            const std::string address = ini.ReadString(section, Format("Item%.2d", k), "");
            if (!address.empty())
                entry->Addresses.push_back(address);
        }
        auto& list = entry->Type == 1 ? OtherHosts : Hosts;
        if (entry->Default)
            list.insert(list.begin(), std::move(entry));
        else
            list.push_back(std::move(entry));
    }
    if (Hosts.empty())
        hostListProblem_ = "主機清單 " + file + " 中沒有任何主機";
}

void TConnectManager::SaveHostInfo()
{
    const std::string file = Join(appPath_, HostFileName);
    try {
        TMemIniFile ini(file);
        ini.Clear();
        for (const auto* list : {&Hosts, &OtherHosts}) {
            for (const auto& e : *list) {
                const std::string section = Format("%s:%d", e->Host, static_cast<int>(e->Port));
                ini.WriteString(section, "Name", e->Name);
                if (!e->Comp.empty())
                    ini.WriteString(section, "Comp", e->Comp);
                if (!e->Ports.empty())
                    ini.WriteString(section, "Ports", e->Ports);
                ini.WriteInteger(section, "Type", e->Type);
                ini.WriteInteger(section, "Default", e->Default ? 1 : 0);
                ini.WriteInteger(section, "BlackList", static_cast<int>(e->BlackList.size()));
                ini.WriteInteger(section, "DroppedOut", static_cast<int>(e->DroppedOut.size()));
                ini.WriteInteger(section, "Count", static_cast<int>(e->Addresses.size() + e->DroppedOut.size()));
                int n = 0;
                for (const std::string& a : e->Addresses)
                    ini.WriteString(section, Format("Item%.2d", n++), a);
                for (const std::string& a : e->DroppedOut)
                    ini.WriteString(section, Format("Item%.2d", n++), a);
                if (e->DroppedOut.size() != e->BlackList.size()) {
                    int b = 0;
                    for (const std::string& a : e->BlackList)
                        ini.WriteString(section, Format("BlackListItem%.2d", b++), a);
                }
            }
        }
        ini.UpdateFile();
    } catch (const std::exception& e) {
        WriteLog(std::string("SaveHostInfo - ERROR - ") + e.what());
    }
}

void TConnectManager::SetProxyPath(const std::string& folder)
{
    proxyPath_ = folder.empty() ? std::string() : IncludeTrailingPathDelimiter(folder);
    Proxy.Path = proxyPath_.empty() ? appPath_ : proxyPath_;
    Proxy.LoadFromFile();
}

int TConnectManager::GetHostCount(int kind) const
{
    return static_cast<int>((kind == 1 ? OtherHosts : Hosts).size());
}

THostInfo* TConnectManager::GetHost(int kind, int index) const
{
    const auto& list = kind == 1 ? OtherHosts : Hosts;
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw Exception("Index out of bounds. (" + std::to_string(index) + ")");
    return list[static_cast<std::size_t>(index)].get();
}

std::shared_ptr<plat::TcpSocket> TConnectManager::Socket() const
{
    std::lock_guard lock(socketMutex_);
    return socket_;
}

std::string TConnectManager::ConnectedIP() const
{
    std::lock_guard lock(socketMutex_);
    return connectedIP_;
}

bool TConnectManager::SocketOpen() const
{
    std::lock_guard lock(socketMutex_);
    return socket_ != nullptr;
}

bool TConnectManager::StartupWinsock()
{
    // The socket layer needs no start-up here.
    winsockStarted_ = true;
    return true;
}

bool TConnectManager::CreateSocket()
{
    std::lock_guard lock(socketMutex_);
    if (!socket_)
        socket_ = std::make_shared<plat::TcpSocket>();
    return true;
}

bool TConnectManager::CloseSocket()
{
    std::shared_ptr<plat::TcpSocket> old;
    {
        std::lock_guard lock(socketMutex_);
        old.swap(socket_);
        connected_ = false;
    }
    if (!old)
        return false;
    // Wakes a thread blocked on it; the descriptor closes with the last holder.
    old->Cancel();
    return true;
}

void TConnectManager::FireConnectError(THostInfo* entry, int error, int port, const std::string& address)
{
    if (OnConnectError)
        OnConnectError(this, entry, error, port, address);
}

bool TConnectManager::QueryIP(THostInfo* entry)
{
    if (!entry) {
        SetLastError(ConnectErrorNoHostEntry);
        WriteLog("QueryIP - ERROR - " + std::to_string(ConnectErrorNoHostEntry));
        return false;
    }
    WriteLog("QueryIP - BEGIN - Host=" + entry->Host);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(entry->Host.c_str(), nullptr, &hints, &found);
    bool resolved = false;
    if (rc == 0 && found) {
        std::vector<std::string> addresses;
        for (addrinfo* ai = found; ai; ai = ai->ai_next) {
            char text[INET_ADDRSTRLEN] = {};
            const auto* in = reinterpret_cast<const sockaddr_in*>(ai->ai_addr);
            if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) &&
                std::find(addresses.begin(), addresses.end(), text) == addresses.end())
                addresses.emplace_back(text);
        }
        ::freeaddrinfo(found);
        entry->SetAddresses(addresses);
        WriteLog("QueryIP - gethostbyname() Success");
        resolved = true;
    } else {
        if (found)
            ::freeaddrinfo(found);
        const int error = static_cast<int>(rc != 0 ? plat::WsaErrorFromResolver(rc) : WSAHOST_NOT_FOUND);
        SetLastError(error);
        entry->LastError = error;
        WriteLog("QueryIP - gethostbyname() Error - " + std::to_string(error));
        WriteLog("QueryIP - Listing IPs From File:");
    }
    for (const std::string& a : entry->Addresses)
        WriteLog(a);
    WriteLog("QueryIP - END - Name=" + entry->Name);
    return resolved;
}

int TConnectManager::ConnectPorts(THostInfo* entry, const std::string& address, std::vector<std::string>& ports)
{
    int result = static_cast<int>(WSAEINVAL); // no usable port
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const auto port = static_cast<std::uint16_t>(StrToIntDef(Trim(ports[i]), 0));
        if (port == 0)
            continue;
        std::shared_ptr<plat::TcpSocket> socket = Socket();
        if (!socket)
            return static_cast<int>(WSAEINTR);
        if (socket->Connect(address, port, ConnectTimeoutMs)) {
            if (i > 0) {
                std::rotate(ports.begin(), ports.begin() + static_cast<std::ptrdiff_t>(i), ports.end());
                std::string text;
                for (const std::string& p : ports)
                    if (!p.empty())
                        text += p + ";";
                entry->Ports = text;
            }
            return 0;
        }
        result = static_cast<int>(socket->LastError());
        FireConnectError(entry, result, port, address);
        if (!SocketOpen())
            break; // cancelled from another thread
    }
    return result;
}

bool TConnectManager::EstablisheConnection(THostInfo* entry)
{
    if (!SocketOpen() || !entry || entry->Addresses.empty())
        return false;
    std::vector<std::string> ports;
    if (!entry->Ports.empty()) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t semi = entry->Ports.find(';', start);
            ports.push_back(entry->Ports.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
            if (semi == std::string::npos)
                break;
            start = semi + 1;
        }
    } else {
        ports.push_back(std::to_string(entry->Port));
    }
    WriteLog("EstablisheConnection - BEGIN - Host=" + entry->Host);
    const std::vector<std::string> addresses = entry->Addresses;
    for (const std::string& address : addresses) {
        if (!SocketOpen()) {
            SetLastError(static_cast<int>(WSAEINTR));
            entry->LastError = LastError();
            break;
        }
        WriteLog(Format("Connecting - IP=%s, Ports=%s", address, entry->Ports.empty() ? ports.front() : entry->Ports));
        SetLastError(ConnectPorts(entry, address, ports));
        if (LastError() == 0 && TestConnection) {
            Sleep(100);
            static const char kTest[] = "Connection Testing";
            std::shared_ptr<plat::TcpSocket> socket = Socket();
            if (!socket || !socket->Send(kTest, sizeof kTest - 1)) {
                SetLastError(static_cast<int>(socket ? socket->LastError() : WSAENOTSOCK));
                entry->LastError = LastError();
                WriteLog(Format("Connection Testing - Error=%d", LastError()));
                Disconnect(dmAddrError);
                CreateSocket();
                WriteLog("Connection Rebuilding");
                continue;
            }
        }
        if (LastError() == 0) {
            auto it = std::find(entry->Addresses.begin(), entry->Addresses.end(), address);
            if (it != entry->Addresses.end())
                std::rotate(entry->Addresses.begin(), it, it + 1);
            {
                std::lock_guard lock(socketMutex_);
                connectedIP_ = address;
            }
            const auto first = std::find_if(ports.begin(), ports.end(),
                                            [](const std::string& p) { return StrToIntDef(Trim(p), 0) != 0; });
            connectedPort_ = static_cast<std::uint16_t>(first == ports.end() ? 0 : StrToIntDef(Trim(*first), 0));
            WriteLog(Format("Connected - IP=%s, Port=%d", address, static_cast<int>(connectedPort_.load())));
            break;
        }
        entry->LastError = LastError();
        WriteLog("Connect Fail. " + std::to_string(LastError()));
    }
    WriteLog("EstablisheConnection - END");
    return LastError() == 0;
}

bool TConnectManager::ConnectHost(THostInfo* entry)
{
    QueryIP(entry); // a failed resolution still tries the kept addresses
    const bool ok = EstablisheConnection(entry);
    connected_ = ok && SocketOpen();
    if (ok && entry->Type == 2) {
        if (TunnelToServer()) {
            Proxy.SaveToFile();
        } else {
            SetLastError(ConnectErrorTunnelFailed);
            entry->LastError = ConnectErrorTunnelFailed;
            connected_ = false;
            return false;
        }
    }
    return connected_;
}

bool TConnectManager::TunnelToServer()
{
    if (!Proxy.TargetHost.empty())
        return OpenTunnel(Proxy.TargetHost, Proxy.TargetPort);
    for (const auto& e : Hosts)
        if (OpenTunnel(e->Host, e->Port))
            return true;
    return false;
}

bool TConnectManager::OpenTunnel(const std::string& host, std::uint16_t port)
{
    // Single line feeds, as the proxies of the servers this link talks to expect; no
    // credentials are sent.
    const std::string request = Format("CONNECT %s:%u HTTP/1.1\nHost: %s:%u\nProxy-Connection: Keep-Alive\n\n", host,
                                       static_cast<unsigned>(port), host, static_cast<unsigned>(port));
    if (Send(request.data(), static_cast<int>(request.size())) <= 0)
        return false;
    char reply[1024];
    const int got = Recv(reply, sizeof reply);
    if (got <= 0)
        return false;
    static const std::string kEstablished = "HTTP/1.0 200 Connection established";
    return std::search(reply, reply + got, kEstablished.begin(), kEstablished.end()) != reply + got;
}

void TConnectManager::ConnectHostList(std::vector<std::unique_ptr<THostInfo>>& list)
{
    if (list.empty()) {
        SetLastError(ConnectErrorNoHosts);
        return;
    }
    if (SocketOpen())
        return;
    {
        std::lock_guard lock(socketMutex_);
        connectedIP_.clear();
    }
    connectedPort_ = 0;
    currentHost_ = nullptr;
    if (!StartupWinsock() || !CreateSocket())
        return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        THostInfo* entry = list[i].get();
        if (!ConnectHost(entry))
            continue;
        currentHost_ = entry;
        if (SortHosts && i > 0)
            std::rotate(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i),
                        list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        if (OnConnected)
            OnConnected(this);
        break;
    }
    if (!currentHost_)
        FireConnectError(nullptr, LastError(), 0, "0.0.0.0");
    if (SortHosts && currentHost_)
        for (auto& e : list)
            e->Default = e.get() == currentHost_;
    if (currentHost_)
        SaveHostInfo();
    else
        CloseSocket();
}

void TConnectManager::AutoConnect()
{
    if (AutoMode) {
        WriteLog("ConnectMode - AutoConnect()");
        ConnectHostList(Hosts);
        return;
    }
    if (Hosts.empty()) {
        SetLastError(ConnectErrorNoHosts);
        return;
    }
    ManualConnect(Hosts.front().get());
}

void TConnectManager::ManualConnect(THostInfo* entry)
{
    WriteLog("ConnectMode - ManualConnect()");
    if (!entry) {
        SetLastError(ConnectErrorNoHostEntry);
        return;
    }
    if (SocketOpen() || !StartupWinsock())
        return;
    {
        std::lock_guard lock(socketMutex_);
        connectedIP_.clear();
    }
    connectedPort_ = 0;
    currentHost_ = nullptr;
    if (!CreateSocket())
        return;
    if (ConnectHost(entry)) {
        if (KeepHost) {
            auto& list = entry->Type == 1 ? OtherHosts : Hosts;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == entry; });
            if (it == list.end()) {
                auto copy = std::make_unique<THostInfo>();
                copy->Assign(*entry);
                currentHost_ = copy.get();
                list.insert(list.begin(), std::move(copy));
            } else {
                if (SortHosts)
                    std::rotate(list.begin(), it, it + 1);
                currentHost_ = entry;
            }
        } else {
            currentHost_ = entry;
        }
        if (OnConnected)
            OnConnected(this);
    } else {
        FireConnectError(entry, LastError(), 0, "0.0.0.0");
    }
    if (!currentHost_)
        CloseSocket();
    else if (KeepHost)
        SaveHostInfo();
}

void TConnectManager::TransferConnect()
{
    if (Proxy.Host.empty())
        return;
    if (TempHost.Host != Proxy.Host)
        TempHost.Addresses.clear();
    TempHost.Host = Proxy.Host;
    TempHost.Port = Proxy.Port;
    TempHost.Name = "Proxy Server";
    TempHost.Type = 2;
    KeepHost = false;
    ManualConnect(&TempHost);
    KeepHost = true;
}

void TConnectManager::ConnectTo(const std::string& host, std::uint16_t port)
{
    // Addresses remembered for another host must not stand in for this one when it does not
    // resolve.
    if (TempHost.Host != host)
        TempHost.Addresses.clear();
    TempHost.Host = host;
    TempHost.Port = port;
    TempHost.Ports.clear();
    TempHost.Name = host;
    TempHost.Type = 0;
    KeepHost = false;
    ManualConnect(&TempHost);
    KeepHost = true;
}

void TConnectManager::Disconnect(int mode)
{
    static const char* const kNames[] = {"dmUserAsked", "dmAsTimeout", "dmAsClosing", "dmServerOff", "dmProcError"};
    std::string text;
    if (mode >= 1 && mode <= 5)
        text = kNames[mode - 1];
    else if (mode == dmAddrError)
        text = Format("dmAddrError (Code : %d)", LastError());
    else
        text = Format("UnknownError (Mode : %d)", mode);
    WriteLog("Disconnect() - Mode=" + text);
    if (CloseSocket()) {
        if (OnDisconnected)
            OnDisconnected(this);
        WriteLog("Disconnect() - SocketClose OK.");
    } else {
        WriteLog("Disconnect() - No Connection");
    }
    WriteLog(Repeat('-', 75));
}

void TConnectManager::BlackListConnectedAddress()
{
    if (currentHost_)
        currentHost_->AddToBlackList(ConnectedIP());
}

void TConnectManager::SendOrRecvError(int error)
{
    SetLastError(error);
    WriteLog("SendOrRecvError - " + std::to_string(error));
    Disconnect(dmAddrError);
    if (error == static_cast<int>(WSAECONNRESET) || error == static_cast<int>(WSAETIMEDOUT) ||
        error == static_cast<int>(WSAECONNREFUSED))
        BlackListConnectedAddress();
}

int TConnectManager::Send(const void* buffer, int length, int flags)
{
    std::shared_ptr<plat::TcpSocket> socket = Socket();
    if (!socket) {
        SendOrRecvError(static_cast<int>(WSAENOTSOCK));
        return -1;
    }
    if (length <= 0)
        return 0;
    if (!socket->Send(buffer, static_cast<std::size_t>(length))) {
        // A socket closed by Disconnect from another thread is no error of the link.
        if (socket->Cancelled() && Socket() != socket)
            return -1;
        SendOrRecvError(static_cast<int>(socket->LastError()));
        return -1;
    }
    return length;
}

int TConnectManager::Recv(void* buffer, int size, int flags)
{
    std::shared_ptr<plat::TcpSocket> socket = Socket();
    if (!socket) {
        SendOrRecvError(static_cast<int>(WSAENOTSOCK));
        return -1;
    }
    if (size <= 0)
        return 0;
    const int got = socket->Receive(buffer, static_cast<std::size_t>(size));
    if (got > 0)
        return got;
    if (got == 0) {
        Disconnect(dmServerOff);
        BlackListConnectedAddress();
        return 0;
    }
    if (socket->Cancelled() && Socket() != socket)
        return -1;
    SendOrRecvError(static_cast<int>(socket->LastError()));
    return -1;
}
