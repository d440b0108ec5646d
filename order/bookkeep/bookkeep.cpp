// BookKeep's library frame: the bindings of DeskApi, PriceLink and BrokerLink and the one
// receiver, made at the first entry-point call on the GUI thread (loading the library does no
// work) and destroyed when the library is unloaded; the table of entry points over them; and the
// library's form variables, exported as data.
//
// Every entry point of the export list is defined by one rule: an entry point with code of its
// own (TFrameExports) runs that code; any other checks that the receiver exists and forwards its
// arguments to the receiver's operation of the same name. Until the receiver has such an
// operation, and whenever there is no receiver, the entry point answers the empty value of its
// result (0, false, null) and does nothing. A receiver operation that builds a text (returns a
// std::string) is copied out into the caller's buffer, cut at BookKeepTextCapacity.
#include "order/bookkeep/frameexports.h"
#include "order/bookkeep/ordermsgreceiver.h"
#include "order/bookkeep/pagedialogs.h"

#include "common/base/librarykernel.h"
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"

#include "platform/core/messages.h"
#include "platform/ui/application.h"

#include <memory>
#include <string>
#include <type_traits>

#define VN_LIST "common/bindings/bookkeep_exports.def"
#define VN_EACH VN_DECLARE_EXPORT
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST

// The form variables: null until their window exists; the order data dialogs keep them.
extern "C" {
__attribute__((visibility("default"))) TForm* FormEntrustReport = nullptr;
__attribute__((visibility("default"))) TForm* FormEntrustMReport = nullptr;
__attribute__((visibility("default"))) TForm* FloatBrowserForm = nullptr;
__attribute__((visibility("default"))) TForm* FormBrowser = nullptr;
__attribute__((visibility("default"))) TForm* FormAppointAcct = nullptr;
__attribute__((visibility("default"))) TForm* FormBatchAccount = nullptr;
__attribute__((visibility("default"))) TForm* FormExchInfo = nullptr;
__attribute__((visibility("default"))) TForm* TFormExchStatus = nullptr;
__attribute__((visibility("default"))) TForm* FormInputPasswd = nullptr;
__attribute__((visibility("default"))) TForm* FormSetAccount = nullptr;
}

namespace {

// The module-wide state of the library, in the order it is made: the platform binding, the quote
// and order bindings for the common library folder, then the receiver and its start-up steps.
struct TBookKeepLibrary {
    TBookKeepLibrary()
    {
        platform = std::make_unique<TVantoroPlatform>();
        const std::string folder = PlatformFolder(12);
        quote = std::make_unique<TQuoteInterface>(folder);
        order = std::make_unique<TOrderInterface>(folder);
        receiver = std::make_unique<TOrderMsgReceiver>(Application);
        receiver->SetFormVariables({&FormEntrustReport, &FormEntrustMReport, &FloatBrowserForm, &FormBrowser,
                                    &FormAppointAcct, &FormBatchAccount, &FormExchInfo, &TFormExchStatus,
                                    &FormInputPasswd, &FormSetAccount});
        dialogs = std::make_unique<TPageDialogs>(receiver.get());
        receiver->SetDialogs(dialogs.get());
        receiver->Initialization();
    }
    ~TBookKeepLibrary()
    {
        if (receiver) {
            receiver->Destroy();
            receiver->SetDialogs(nullptr);
        }
        dialogs.reset();
        receiver.reset();
        order.reset();
        quote.reset();
        platform.reset();
    }
    TBookKeepLibrary(const TBookKeepLibrary&) = delete;
    TBookKeepLibrary& operator=(const TBookKeepLibrary&) = delete;

    std::unique_ptr<TVantoroPlatform> platform;
    std::unique_ptr<TQuoteInterface> quote;
    std::unique_ptr<TOrderInterface> order;
    std::unique_ptr<TOrderMsgReceiver> receiver;
    std::unique_ptr<TPageDialogs> dialogs;
};

TLibraryKernel<TBookKeepLibrary> g_library{[] { return std::make_unique<TBookKeepLibrary>(); }};

} // namespace

TOrderMsgReceiver* BookKeepReceiver()
{
    // The receiver owns a window and binds libraries: it is made on the GUI thread only. A call
    // from another thread before that answers as if there were none.
    TBookKeepLibrary* library = plat::IsGuiThread() ? g_library.Get() : g_library.Made();
    return library ? library->receiver.get() : nullptr;
}

namespace {

// The column count of a report grid; -1 without a receiver or while it knows no grids.
template <typename Forward>
std::int32_t ColumnCount(Forward&& forward)
{
    if constexpr (std::is_invocable_v<Forward, TOrderMsgReceiver*>) {
        TOrderMsgReceiver* receiver = BookKeepReceiver();
        return receiver ? static_cast<std::int32_t>(forward(receiver)) : -1;
    } else {
        return -1;
    }
}

// The entry points with code of their own.
struct TFrameExports {
    static TOrderMsgReceiver* CreateOrdMsgRecvPtr(TComponent* form, TApplication* application)
    {
        TOrderMsgReceiver* receiver = BookKeepReceiver();
        if (!receiver)
            return nullptr;
        receiver->SetApplication(application);
        receiver->RegisterForm(form);
        return receiver;
    }
    static TOrderMsgReceiver* GetOrdMsgRecvPtr() { return BookKeepReceiver(); }

    static bool CreateOrderBrowser(TComponent* owner, records::AccountPairRecord* pair, records::AccountRecord* account,
                                   TWinControl* parent, std::int32_t page, std::int32_t mode)
    {
        TOrderMsgReceiver* receiver = BookKeepReceiver();
        if (!receiver || (!pair && !account))
            return false;
        return receiver->Dialogs()->OpenBrowser(owner, pair, account, parent, page, mode);
    }
    static void RemoveOrderBrowser()
    {
        if (TOrderMsgReceiver* receiver = BookKeepReceiver())
            receiver->Dialogs()->RemoveBrowser();
    }
    static bool CreateFloatBrowserForm(TComponent* owner, TForm* reference, records::AccountPairRecord* pair,
                                       records::AccountRecord* account, std::int32_t page, std::int32_t mode)
    {
        TOrderMsgReceiver* receiver = BookKeepReceiver();
        if (!receiver || (!(mode == 4 && account) && !pair))
            return false;
        return receiver->Dialogs()->OpenFloatBrowser(owner, reference, pair, account, page, mode);
    }
    static void RemoveFloatBrowserForm()
    {
        if (TOrderMsgReceiver* receiver = BookKeepReceiver())
            receiver->Dialogs()->RemoveFloatBrowser();
    }
    static TForm* BatchAccountCreate(TWinControl* parent)
    {
        TOrderMsgReceiver* receiver = BookKeepReceiver();
        return receiver ? receiver->Dialogs()->BatchAccountCreate(parent) : nullptr;
    }
    static void RefreshBatchAccount()
    {
        if (TOrderMsgReceiver* receiver = BookKeepReceiver())
            receiver->Dialogs()->BatchReloadAccounts();
    }
    static TList* GetBatchAccountList()
    {
        TOrderMsgReceiver* receiver = BookKeepReceiver();
        return receiver ? receiver->Dialogs()->BatchAccountList() : nullptr;
    }
    static void AppointAcctFormCreate(std::int32_t mode, records::AccountRecord* account)
    {
        if (TOrderMsgReceiver* receiver = BookKeepReceiver())
            receiver->Dialogs()->AppointAccount(mode, account);
    }
    static TForm* SetupAccountCreate(TWinControl* parent)
    {
        TOrderMsgReceiver* receiver = BookKeepReceiver();
        return receiver ? receiver->Dialogs()->SetupAccountCreate(parent) : nullptr;
    }
    static std::int32_t GetCOLUMNCFGSizebyIndex(TComponent* grid)
    {
        return ColumnCount([&](auto* receiver) -> decltype(receiver->GetCOLUMNCFGSizebyIndex(grid)) {
            return receiver->GetCOLUMNCFGSizebyIndex(grid);
        });
    }
};

// Passes an entry point's arguments to the receiver operation `forward` reaches, or answers
// the empty value of R.
template <typename R, typename Forward, typename Buffer>
R ForwardToReceiver(Forward&& forward, Buffer&& buffer)
{
    if constexpr (!std::is_invocable_v<Forward, TOrderMsgReceiver*>) {
        return EmptyResult<R>();
    } else {
        TOrderMsgReceiver* receiver = BookKeepReceiver();
        if (!receiver)
            return EmptyResult<R>();
        using Got = std::invoke_result_t<Forward, TOrderMsgReceiver*>;
        if constexpr (std::is_void_v<R>) {
            forward(receiver);
        } else if constexpr (std::is_same_v<Got, std::string> && std::is_pointer_v<R>) {
            return CopyOutText(forward(receiver), buffer());
        } else {
            return static_cast<R>(forward(receiver));
        }
    }
}

// One entry point: its own code when TFrameExports has it, else the receiver's operation.
template <typename R, typename Own, typename Forward, typename Buffer>
R Dispatch(Own&& own, Forward&& forward, Buffer&& buffer)
{
    if constexpr (std::is_invocable_v<Own, TFrameExports*>)
        return own(static_cast<TFrameExports*>(nullptr));
    else
        return ForwardToReceiver<R>(forward, buffer);
}

} // namespace

#define VN_BOOKKEEP_DEFINE(ret, name, params, args)                                                                    \
    VN_MODULE_API ret name params                                                                                      \
    {                                                                                                                  \
        auto own = [&](auto* frame) -> decltype(std::remove_pointer_t<decltype(frame)>::name args) {                   \
            return std::remove_pointer_t<decltype(frame)>::name args;                                                  \
        };                                                                                                             \
        auto forward = [&](auto* receiver) -> decltype(receiver->name args) { return receiver->name args; };           \
        return Dispatch<ret>(own, forward, [&] { return FirstCharBuffer args; });                                      \
    }
#define VN_LIST "common/bindings/bookkeep_exports.def"
#define VN_EACH VN_BOOKKEEP_DEFINE
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST
#undef VN_BOOKKEEP_DEFINE
