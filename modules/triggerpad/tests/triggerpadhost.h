// TriggerPad's test host: the shared order root with TriggerPad and the libraries it binds
// (DeskApi, BrokerLink, PriceLink, BookKeep, TicketPrefs, TicketKit, the language library),
// BrokerLink logged in to the loopback test order server, and the server's exchange information
// and symbols pushed. The library is driven through its exports, as a caller that keeps alert
// orders drives it.
#pragma once

#include "modules/triggerpad/orderalertform.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/triggerorder.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "testsupport/modulewindows.h"
#include "testsupport/orderlinkfixture.h"
#include "testsupport/testkit.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace triggerpadtest {

// What the callback received, copied as the contract asks.
struct TCallbackLog {
    int calls = 0;
    records::AccountHeader header{};
    records::TOrderRecord order{};
    std::int32_t result = 0;
    TForm* ownerForm = nullptr;
    std::intptr_t ownerValue = 0;
    // Run inside the callback, once.
    std::function<void()> during;
};
inline TCallbackLog* CurrentLog = nullptr;

inline void RecordCallback(records::AccountHeader* header, records::TOrderRecord* order, std::int32_t* result,
                           TForm* ownerForm, std::intptr_t ownerValue)
{
    if (!CurrentLog)
        return;
    ++CurrentLog->calls;
    CurrentLog->header = *header;
    CurrentLog->order = *order;
    CurrentLog->result = *result;
    CurrentLog->ownerForm = ownerForm;
    CurrentLog->ownerValue = ownerValue;
    if (auto during = std::move(CurrentLog->during))
        during();
}

// A quote symbol record as the quote store would hold it.
inline records::TQuoteSymbolRecord QuoteSymbol(std::uint16_t exchange, std::uint16_t second, const char* code,
                                               std::uint32_t typeCode = 0)
{
    records::TQuoteSymbolRecord s{};
    s.Key.exc = exchange;
    s.Key.sexc = second;
    records::PutField(s.Key.sno, code);
    s.unit = 1000;
    s.grp = typeCode;
    return s;
}

// A stored alert order: shares of code at price, cash, in the regular session.
inline records::TOrderRecord StockOrder(const char* code, std::uint32_t shares, const char* price, char side = 'B')
{
    records::TOrderRecord o{};
    o.Exchange = 1;
    records::PutField(o.Symbol, code);
    o.Side = side;
    records::PutField(o.Price, price);
    o.OrderQty = shares;
    o.TradeType = '0';
    o.ProductClass = 'C';
    records::PutField(o.TimeInForce, "ROD");
    records::PutField(o.PriceType, "LMT");
    return o;
}

// A combo's item texts, in order.
inline std::vector<std::string> Items(const TComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back(combo->ItemText(i));
    return items;
}

// Selects the item of that text, which must be listed.
inline void ChooseText(TComboBox* combo, const std::string& text)
{
    const int index = combo->IndexOf(text);
    ASSERT_GE(index, 0) << text;
    combo->SetItemIndex(index);
}

// A quote record whose tick entry has the decimals and fraction denominator, the entry and its
// relation block held beside it.
struct TTickedQuote {
    records::TQuoteSymbolRecord quote{};
    records::TTickBeatEntry tick{};
    records::TSymbolRelation relation{};

    TTickedQuote(std::uint16_t exchange, std::uint16_t second, const char* code, int decimals, int denominator = 0)
    {
        quote = QuoteSymbol(exchange, second, code);
        tick.DecimalPoint = static_cast<std::int16_t>(decimals);
        tick.Denominator = static_cast<std::uint8_t>(denominator);
        relation.TickSize = &tick;
        quote.Relation = &relation;
    }
    TTickedQuote(const TTickedQuote&) = delete;
    TTickedQuote& operator=(const TTickedQuote&) = delete;
};

inline TOrderAlertForm* OpenAlertForm()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("OrderAlertForm") && w->isVisible())
            return static_cast<TOrderAlertForm*>(static_cast<TForm*>(w));
    return nullptr;
}

inline TForm* OpenTicket(TForm* besides = nullptr)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FormEntrustment") && w->isVisible() && w != besides)
            return static_cast<TForm*>(w);
    return nullptr;
}

// The order link's order symbol of a key, null when it lists none.
inline records::SymbolRecord* OrderSymbolOf(std::uint16_t exchange, std::uint16_t kind, const char* code)
{
    records::TSymbolKey key{};
    key.exc = exchange;
    key.sexc = kind;
    records::PutField(key.sno, code);
    return brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
}

// The order set-up files of a root, before BookKeep loads: the set-up reads items by their place
// in the list, so every item up to 14 (the clear button) is listed, and those named in items
// (the item file's text, "[DefLot]\nC=1\n...") are enabled.
inline void WriteOrderSetup(plat::test::TempAppRoot& root, const std::string& items)
{
    std::string list;
    for (const char* key : {"DefLot", "MaxLot", "DefPrc", "BestBA", "NoEntrustPrompt", "NoDelOrdPrompt", "BSConvert",
                            "BatchChip", "ClearAfterOrder", "DeleteAllWithoutConfirm", "MaxAmount", "ExchWarn",
                            "HighlightSpecificPrice", "AddSubOrder", "ClearButton"}) {
        const std::string name = key;
        const bool on = items.find("[" + name + "]") != std::string::npos;
        list += "[" + name + "]\nSectType=1\nEnabled=" + (on ? "1" : "0") + "\n";
    }
    root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", list);
    root.Write("CommonLib/OrderInitialSetup/OrderSetupItem.ini", items);
}

class TriggerPadHost : public plat::test::OrderRootFixture, protected plat::test::OrderLinkFixture {
protected:
    void SetUp() override
    {
        WriteOrderSettings(Root);
        WriteRootFiles();
        if (WithTicketKit()) {
            ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/TicketKit.so"));
        }
        ASSERT_NO_FATAL_FAILURE(OpenDeskHost(
            {"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CommonLib/BookKeep.so", "CommonLib/BrokerLink.so",
             "CommonLib/PriceLink.so", "CommonLib/TongueBox.so", "CommonLib/TriggerPad.so", "Language"}));
        ASSERT_NO_FATAL_FAILURE(LoadPrefs());
        StoreSettings();
        // The test server's accounts carry no risk-consent mark: every account counts as
        // consented unless a case keeps the gate's own settings.
        if (ConsentForAll()) {
            Store("TriggerList", "UseAccountFlag", "0");
            Store("TriggerList", "DefaultConsent", "1");
        }
        ASSERT_NO_FATAL_FAILURE(OpenOrderLink(Root));
        ASSERT_NO_FATAL_FAILURE(LogIn());
        // The order data store's receiver, as the host's first order window makes it.
        HostPlatform = std::make_unique<TVantoroPlatform>();
        HostBookKeep = std::make_unique<TBookKeepInterface>(nullptr, Application);
        // The form's members a case calls directly read the order configuration through this
        // program's own bindings.
        HostConfig = std::make_unique<TOrderConfigInterface>();

        Lib = LoadLibrary((Root.Path() + "CommonLib/TriggerPad.so").c_str());
        ASSERT_NE(0u, Lib);
        PreOrderExecute = reinterpret_cast<decltype(PreOrderExecute)>(GetProcAddress(Lib, "PreOrderExecute"));
        TriggerListExecute = reinterpret_cast<decltype(TriggerListExecute)>(GetProcAddress(Lib, "TriggerListExecute"));
        CloseTriggerListForm =
            reinterpret_cast<decltype(CloseTriggerListForm)>(GetProcAddress(Lib, "CloseTriggerListForm"));
        FormPointer = reinterpret_cast<TOrderAlertForm**>(GetProcAddress(Lib, "_OrderAlertForm"));
        ASSERT_TRUE(PreOrderExecute && TriggerListExecute && CloseTriggerListForm && FormPointer);
        CurrentLog = &Log;
    }

    void TearDown() override
    {
        CurrentLog = nullptr;
        if (Lib)
            FreeLibrary(Lib);
        HostConfig.reset();
        HostBookKeep.reset();
        HostPlatform.reset();
        CloseOrderLink();
        CloseDeskHost();
    }

    // Runs PreOrderExecute; act runs inside the form's modal loop once it shows, and must close
    // it. Without act the form is expected never to show.
    bool Prepare(records::TQuoteSymbolRecord* symbol, records::TriggerOrderRequest& request,
                 const std::function<void(TOrderAlertForm*)>& act = nullptr)
    {
        Acted = false;
        request.Callback = RecordCallback;
        if (act)
            QTimer::singleShot(0, [this, act] {
                ASSERT_TRUE(plat::test::PumpUntil([] { return OpenAlertForm() != nullptr; }));
                // The form takes its request (1041, posted before it shows) from its own loop;
                // act only once it has, or a slow machine's late request fills the panels over
                // what the case typed.
                ASSERT_TRUE(plat::test::PumpUntil([] {
                    MSG pending{};
                    return OpenAlertForm() == nullptr ||
                        !::PeekMessage(&pending, OpenAlertForm()->Handle(), WM_USER + 17, WM_USER + 17, PM_NOREMOVE);
                }));
                Acted = true;
                act(OpenAlertForm());
            });
        const bool accepted = PreOrderExecute(nullptr, symbol, &request, 77);
        // The closed form goes now, while the case's symbol record (which the form registered
        // for its quotes) still lives.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return accepted;
    }

    // Runs act on the form opened for request, then closes the form unless act closed it or
    // stored the order.
    void WithRequestForm(records::TQuoteSymbolRecord symbol, records::TriggerOrderRequest request,
                         const std::function<void(TOrderAlertForm*)>& act)
    {
        Log = {};
        ASSERT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
            act(form);
            // A form whose OK stored the order ends its loop itself; a close now would turn the
            // result into a cancel.
            if (!form->Closing() && form->ModalResult() == 0)
                form->Close();
        }));
        ASSERT_TRUE(Acted);
    }

    // The same for a 2330 request of the logged-in account, once the form has taken it.
    void WithStockForm(const std::function<void(TOrderAlertForm*)>& act)
    {
        WithRequestForm(QuoteSymbol(1, 0, "2330"), StockRequest(), [&](TOrderAlertForm* form) {
            // The form's own loop takes the request (1041) after the form first shows: its price
            // is on the stock panel once it has.
            plat::test::PumpUntil([form] { return form->Edit002->Text() == "600"; }, 3000);
            act(form);
        });
    }

    // A request for the logged-in securities account.
    static records::TriggerOrderRequest StockRequest(const char* code = "2330")
    {
        records::TriggerOrderRequest request{};
        request.Header = StockHeader();
        request.Order = StockOrder(code, 1000, " 600");
        return request;
    }

    static records::AccountHeader StockHeader()
    {
        records::AccountHeader h{};
        records::PutField(h.BranchCode, "9A95");
        records::PutField(h.AccountNo, "2222222");
        h.AccountType = 'T';
        return h;
    }

    // BookKeep's shared error-message flag, as another module would set it.
    void SetErrorShowing(bool on)
    {
        auto* set = reinterpret_cast<void (*)(BYTE)>(
            GetProcAddress(GetModuleHandle((Root.Path() + "CommonLib/BookKeep.so").c_str()), "SetErrMsgStatus"));
        ASSERT_NE(nullptr, set);
        set(on ? 1 : 0);
    }

    // The kind of the logged-in account and its authority mask.
    virtual char LoginKind() const { return 'T'; }
    virtual int LoginAuthority() const { return 0; }
    // Files a case needs in the root before the libraries load.
    virtual void WriteRootFiles() { }
    // Without it the library runs as it does where the order tickets library is not installed.
    virtual bool WithTicketKit() const { return true; }
    // Order settings a case needs before the form is made.
    virtual void StoreSettings() { }
    // False for a case of the risk-consent gate, which stores its settings itself.
    virtual bool ConsentForAll() const { return true; }

    LRESULT Answer(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == deskapi::VNTR_CHILDSTATUS)
            return ChildStatus;
        return OrderRootFixture::Answer(msg, w, l);
    }
    LRESULT ChildStatus = 0;

    HMODULE Lib = 0;
    std::unique_ptr<TVantoroPlatform> HostPlatform;
    std::unique_ptr<TBookKeepInterface> HostBookKeep;
    std::unique_ptr<TOrderConfigInterface> HostConfig;
    bool (*PreOrderExecute)(TComponent*, records::TQuoteSymbolRecord*, records::TriggerOrderRequest*,
                            std::intptr_t) = nullptr;
    bool (*TriggerListExecute)(records::AccountHeader*, records::TOrderRecord*) = nullptr;
    bool (*CloseTriggerListForm)() = nullptr;
    TOrderAlertForm** FormPointer = nullptr;
    TCallbackLog Log;
    bool Acted = false;

private:
    void LogIn()
    {
        ASSERT_NO_FATAL_FAILURE(LogInAccount(LoginKind(), "2222222", LoginAuthority()));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
        for (const char* kind : {"1", "3", "13"})
            ASSERT_NO_FATAL_FAILURE(PushExchangeInfo(
                {{51, "1"}, {12, "C"}, {32, kind}, {42, "1"}, {21, "20240102"}, {194, "09:00~13:30"}}));
        ASSERT_NO_FATAL_FAILURE(
            PushExchangeInfo({{51, "2"}, {12, "T"}, {32, "7"}, {42, "1"}, {21, "20240102"}, {194, "08:45~13:45"}}));
        ASSERT_NO_FATAL_FAILURE(Download(
            1, 0,
            {{{13, "2330"}, {53, plat::Utf8ToCp950("台積電")}, {189, "1000"}, {43, "660"}, {44, "600"}, {45, "540"}},
             {{13, "2317"}, {53, plat::Utf8ToCp950("鴻海")}, {189, "1000"}, {43, "110"}, {44, "100"}, {45, "90"}}}));
        ASSERT_NO_FATAL_FAILURE(Download(2, 0,
                                         {{{13, "TXFC4"},
                                           {53, plat::Utf8ToCp950("台指期03")},
                                           {109, "TXF"},
                                           {46, "202403"},
                                           {89, "20240320"},
                                           {189, "1"}}}));
    }
};

// An edit of an INI text: key=value in section.
struct TIniEdit {
    const char* section;
    const char* key;
    const char* value;
};

// Applies an edit: the key's line in its section is replaced, or the line is added at the
// section's end (a missing section is added at the text's end).
inline void EditIni(std::string& text, const TIniEdit& edit)
{
    const std::string header = std::string("[") + edit.section + "]";
    const std::string line = std::string(edit.key) + "=" + edit.value;
    std::size_t start = text.find(header);
    if (start == std::string::npos) {
        text += "\n" + header + "\n" + line + "\n";
        return;
    }
    start = text.find('\n', start);
    const std::size_t end = std::min(text.find("\n[", start), text.size());
    const std::size_t at = text.find("\n" + std::string(edit.key) + "=", start);
    if (at != std::string::npos && at < end) {
        const std::size_t lineEnd = std::min(text.find('\n', at + 1), text.size());
        text.replace(at + 1, lineEnd - at - 1, line);
    } else {
        text.insert(end, "\n" + line);
    }
}

// The shipped order set-up files in root, the shipped list and item values edited as given
// (the user's files are made from them when the order data store first loads).
inline void WriteOrderSetup(plat::test::TempAppRoot& root, const std::vector<TIniEdit>& list,
                            const std::vector<TIniEdit>& items)
{
    const std::string folder = "CommonLib/OrderInitialSetup/";
    for (const char* file : {"OrdConfig_d.ini", "OrderSetupList_d.ini", "OrderSetupItem_d.ini"})
        ASSERT_TRUE(root.CopyFromBuildRoot(folder + file)) << file;
    for (const auto& [file, edits] :
         {std::pair{"OrderSetupList_d.ini", &list}, std::pair{"OrderSetupItem_d.ini", &items}}) {
        std::string text = root.Read(folder + file);
        for (const TIniEdit& edit : *edits)
            EditIni(text, edit);
        root.Write(folder + file, text);
    }
}

} // namespace triggerpadtest
