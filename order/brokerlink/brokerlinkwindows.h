// BrokerLink's windows and the link: the "Order Log" console, the certificate file dialog (with
// its folder chooser) and the link's message boxes live in BrokerLinkWindows.so (beside
// BrokerLink.so in CommonLib), which the link loads the first time one of them is asked for, so
// the link itself links no widget library. The window library exports one entry point,
// BrokerLinkWindowTable, that answers the table below; the windows reach the kernel only through
// the calls, services and signer the link hands them, so all the link's state stays in the link.
// Both sides are built from this tree with one compiler: besides plain values the table passes a
// few C++ objects (texts, the services' functions, the signer interface).
#pragma once

#include "common/records/orderrecords.h"
#include "platform/core/lockedqueue.h"
#include "platform/core/messages.h"
#include "platform/core/winmessages.h"
#include "platform/core/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// ---- the console's queue, filled by the link and drained by the console --------------------

// Posted to the console when echoed bodies are queued.
inline constexpr UINT WM_ORDERLOGDATA = WM_USER + 1;

// One echoed body: direction 0 received, 1 sent.
struct TOrderLogItem {
    std::int32_t Direction = 0;
    std::int32_t Length = 0;
    std::string Body; // the server's code page
};
using TOrderLogQueue = TLockedQueue<TOrderLogItem>;
inline constexpr const char* OrderLogQueueLockName = "ORDCMD_LOGDATA";

namespace orderwindows {

// Appends an echoed body and posts WM_ORDERLOGDATA to the console (any thread); false when the
// lock failed or there is no body or console.
inline bool Echo(TOrderLogQueue& queue, HWND console, std::int32_t direction, const char* body, std::size_t length)
{
    if (!body || !console)
        return false;
    TOrderLogItem item;
    item.Direction = direction;
    item.Length = static_cast<std::int32_t>(length);
    item.Body.assign(body, length);
    if (!queue.Push(std::move(item)))
        return false;
    PostMessage(console, WM_ORDERLOGDATA, 0, 0);
    return true;
}

} // namespace orderwindows

// ---- what the certificate file dialog asks of the link ---------------------------------------

struct TCertFormServices {
    // Handles the order connection as lost (code -1) while a two-factor verification waits.
    std::function<void()> disconnect;
    // The order log-in record of the current log-in (all zero without one).
    std::function<records::TOrderLoginRecord()> loginRecord;
    // Posts category 1001, function 1 to the registered windows after the verification.
    std::function<void()> confirmed;
    // The client's message texts by number.
    std::function<std::string(std::int32_t)> texts;
};

// The signer as the dialog uses it: the link's certificate signature behind it.
class TCertDialogSigner {
public:
    virtual std::string RootFolder() const = 0;
    virtual int LibType() const = 0;
    // The signing sequence of a type without the file types' retry loop (show: it shows its errors).
    virtual bool SignSequence(int type, records::AccountRecord* account, const char* text, std::string& signature,
                              bool show) = 0;
    virtual bool SignOrder(records::AccountRecord* account, const char* text, std::string& signature) = 0;
    // The text of the last failure.
    virtual std::string Message() const = 0;
    virtual bool CheckCertExpiry(bool& expired, std::string& text) = 0;
    virtual void StoreCertificateFiles(bool withPassword) = 0;
    virtual void SetSavePassword(bool save) = 0;

protected:
    ~TCertDialogSigner() = default;
};

extern "C" {

// What the console asks of the link; each call gets kernel back.
struct TOrderConsoleCalls {
    void* kernel;
    // Sends a typed body (the server's code page) as the command line does.
    void (*SendCommand)(void* kernel, const char* body);
    // A body handled as if the server had sent it; 0 when it could not be queued.
    int (*QueueReceivedBody)(void* kernel, const char* body, std::size_t length);
};

// The window library's side. Consoles and dialogs are opaque pointers; everything runs on the
// GUI thread but MessageBox (any thread: a worker waits for the GUI thread) and DestroyConsole
// (any thread: the console goes on the GUI thread).
struct TBrokerWindowTable {
    // The console at the bounds, hidden; null without a GUI. calls must outlive it. queue: the
    // queue the link's echo fills (kept alive by the console too).
    void* (*CreateConsole)(const TOrderConsoleCalls* calls, std::shared_ptr<TOrderLogQueue>* queue, int left, int top,
                           int width, int height, int selftest);
    HWND (*ConsoleHandle)(void* console);
    void (*ShowConsole)(void* console);
    // Its bounds: left, top, right, bottom.
    void (*ConsoleBounds)(void* console, std::int32_t* bounds);
    void (*DestroyConsole)(void* console);

    // The certificate file dialog, made on first use by the link; services must outlive it.
    void* (*CreateCertDialog)(const TCertFormServices* services);
    // Shows it (modeless) for the account; 1 only when it confirmed a certificate at once.
    int (*ShowCertDialog)(void* dialog, TCertDialogSigner* signer, records::AccountRecord* account,
                          const std::vector<records::AccountRecord*>* accounts, int verify, int reopen);
    void (*DestroyCertDialog)(void* dialog);

    // The platform's message box (its flags and results); 0 without a GUI.
    int (*MessageBox)(HWND owner, const char* text, const char* caption, UINT flags);
    // Closes the open boxes whose caption holds the text, each as its close box would; how many.
    int (*CloseMessageBoxes)(const char* captionPart);
    // Opens an address in the user's browser; 0 when it could not.
    int (*OpenUrl)(const char* address);
};

// The entry point: the table when version is the one this header describes, else null.
using TBrokerWindowEntry = const TBrokerWindowTable* (*)(std::uint32_t version);
// The window library's entry point (order/brokerlink/windows/brokerlinkwindows.cpp); the link
// looks it up by name and never calls it directly.
__attribute__((visibility("default"))) const TBrokerWindowTable* BrokerLinkWindowTable(std::uint32_t version);
}

inline constexpr std::uint32_t BrokerWindowTableVersion = 1;
inline constexpr const char* BrokerWindowLibraryName = "BrokerLinkWindows.so";
inline constexpr const char* BrokerWindowEntryName = "BrokerLinkWindowTable";

namespace orderwindows {

// The message box flags and results the link uses (those of platform/ui/messagebox.h).
inline constexpr UINT BoxOk = 0x00000000;
inline constexpr UINT BoxOkCancel = 0x00000001;
inline constexpr UINT BoxIconError = 0x00000010;
inline constexpr UINT BoxIconInformation = 0x00000040;
inline constexpr UINT BoxTopmost = 0x00040000;
inline constexpr int BoxResultOk = 1;

// ---- the link's side (BrokerLink's core) ----
// The window table: the installed one when there is one, else BrokerLinkWindows.so's from the
// folder of the library this code is in, loaded on the first call and kept for the process.
// Null when the library cannot be had; what was asked for (asking) and why are logged each time.
const TBrokerWindowTable* Windows(const char* asking);
// The table if it is installed or already loaded (loads nothing).
const TBrokerWindowTable* LoadedWindows();
// Uses table instead of loading the library (a program that links the windows itself: the
// tests); null goes back to loading.
void InstallWindows(const TBrokerWindowTable* table);
// The file the link loads the windows from.
std::string WindowLibraryFile();

// A message box of the link; 0 (logged) without the window library.
int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);

} // namespace orderwindows
