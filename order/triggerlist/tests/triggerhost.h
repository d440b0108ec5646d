// The alert-order library's test host: the shared order root with TriggerList and the libraries
// it binds (DeskApi, BrokerLink, PriceLink, BookKeep, TicketPrefs, TicketKit, the language
// library), BrokerLink logged in to the loopback test order server with one securities account,
// and the server's exchange information and symbols pushed. The library is driven through its
// exports, as a caller that keeps alert orders drives it.
#pragma once

#include "order/triggerlist/formtriggerlist.h"

#include "common/contracts/hostservices.h"
#include "common/contracts/triggerorder.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/library.h"
#include "platform/core/textcodec.h"
#include "platform/ui/form.h"
#include "testsupport/modulewindows.h"
#include "testsupport/orderwindowhost.h"
#include "testsupport/testkit.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace triggertest {

// What the callback received, copied as the contract asks.
struct TCallbackLog {
    int calls = 0;
    records::AccountHeader header{};
    records::TOrderRecord order{};
    std::int32_t result = 0;
    TForm* ownerForm = nullptr;
    std::intptr_t ownerValue = 0;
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
}

// A quote symbol record as the quote store would hold it.
inline records::TQuoteSymbolRecord QuoteSymbol(std::uint16_t exchange, std::uint16_t second, const char* code,
                                               const char* name, std::uint32_t unit, std::uint32_t typeCode = 0)
{
    records::TQuoteSymbolRecord s{};
    s.Key.exc = exchange;
    s.Key.sexc = second;
    records::PutField(s.Key.sno, code);
    records::PutField(s.name, plat::Utf8ToCp950(name));
    s.unit = unit;
    s.grp = typeCode;
    return s;
}

inline TFormTriggerList* OpenDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FormTriggerList") && w->isVisible())
            return static_cast<TFormTriggerList*>(static_cast<TForm*>(w));
    return nullptr;
}

inline TForm* OpenTicket()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FormEntrustment") && w->isVisible())
            return static_cast<TForm*>(w);
    return nullptr;
}

class TriggerHost : public plat::test::OrderWindowHost {
protected:
    void SetUp() override
    {
        std::vector<std::string> parts = {
            "CommonLib/DeskApi.so",   "CommonLib/TicketPrefs.so", "CommonLib/BookKeep.so",    "CommonLib/BrokerLink.so",
            "CommonLib/PriceLink.so", "CommonLib/TongueBox.so",   "CommonLib/TriggerList.so", "Language"};
        if (WithTicketKit())
            parts.push_back("CommonLib/TicketKit.so");
        ASSERT_NO_FATAL_FAILURE(OpenOrderWindowRoot(parts));
        ASSERT_NO_FATAL_FAILURE(LogIn());

        Lib = LoadLibrary((Root.Path() + "CommonLib/TriggerList.so").c_str());
        ASSERT_NE(0u, Lib);
        PreOrderExecute = reinterpret_cast<decltype(PreOrderExecute)>(GetProcAddress(Lib, "PreOrderExecute"));
        TriggerListExecute = reinterpret_cast<decltype(TriggerListExecute)>(GetProcAddress(Lib, "TriggerListExecute"));
        CloseTriggerListForm =
            reinterpret_cast<decltype(CloseTriggerListForm)>(GetProcAddress(Lib, "CloseTriggerListForm"));
        ASSERT_TRUE(PreOrderExecute && TriggerListExecute && CloseTriggerListForm);
        CurrentLog = &Log;
    }

    void TearDown() override
    {
        CurrentLog = nullptr;
        if (Lib)
            FreeLibrary(Lib);
        CloseOrderWindowRoot();
    }

    // Runs PreOrderExecute; act runs inside the dialog's modal loop once it shows, and must close
    // it. Without act the dialog is expected never to show.
    bool Prepare(records::TQuoteSymbolRecord* symbol, records::TriggerOrderRequest& request,
                 const std::function<void(TFormTriggerList*)>& act = nullptr)
    {
        Acted = false;
        request.Callback = RecordCallback;
        if (act)
            QTimer::singleShot(0, [this, act] {
                ASSERT_TRUE(plat::test::PumpUntil([] { return OpenDialog() != nullptr; }));
                Acted = true;
                act(OpenDialog());
            });
        return PreOrderExecute(nullptr, symbol, &request, 77);
    }

    // The account header of the logged-in securities account.
    static records::AccountHeader StockHeader()
    {
        records::AccountHeader h{};
        records::PutField(h.BranchCode, "9A95");
        records::PutField(h.AccountNo, "2222222");
        h.AccountType = 'T';
        return h;
    }

    // The authority of the logged-in account (0: an ordinary account).
    virtual int LoginAuthority() const { return 0; }
    // The kind of the logged-in account.
    virtual char LoginKind() const { return 'T'; }
    // Reference data a case needs beyond the stocks and the one futures contract.
    virtual void MoreReference() { }
    // Without it the dialog runs as it does where the order tickets library is not installed.
    virtual bool WithTicketKit() const { return true; }

    // The host answers as it does for a dialog that no frame owns.
    LRESULT Answer(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == deskapi::VNTR_CHILDSTATUS)
            return ChildStatus;
        return OrderRootFixture::Answer(msg, w, l);
    }
    LRESULT ChildStatus = 4;

    HMODULE Lib = 0;
    bool (*PreOrderExecute)(TComponent*, records::TQuoteSymbolRecord*, records::TriggerOrderRequest*,
                            std::intptr_t) = nullptr;
    bool (*TriggerListExecute)(records::AccountHeader*, records::TOrderRecord*) = nullptr;
    bool (*CloseTriggerListForm)() = nullptr;
    TCallbackLog Log;
    bool Acted = false;

private:
    void LogIn()
    {
        ASSERT_NO_FATAL_FAILURE(LogInAndWait(LoginKind(), "2222222", LoginAuthority()));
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
        ASSERT_NO_FATAL_FAILURE(MoreReference());
    }
};

} // namespace triggertest
