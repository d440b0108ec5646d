// Deleting a stop-order setting's working order through the real BrokerLink against the loopback
// order server: a refused delete keeps the setting (and its stops to come) and logs the code, a
// refused delete report keeps the order, and an accepted one with nothing left lets it go.
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/base/routinelog.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/records/orderrecords.h"
#include "platform/core/datetime.h"
#include "testsupport/orderwindowhost.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace orderlink_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;

class StopOrderLink : public plat::test::OrderWindowHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            OpenOrderWindowRoot({"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CommonLib/BrokerLink.so"}));
        plat::SetFixedNow(EncodeDateTime(2024, 1, 2, 9, 30, 0, 0));
        ASSERT_TRUE(log.SwitchFile(Root.Write("Log/003_TUE_PointExpertForm.log", ""), true));
    }
    void TearDown() override
    {
        flusher.reset();
        plat::ClearFixedNow();
        CloseOrderWindowRoot();
    }

    // Logs in by the stock account; an authority of 0x20 makes BrokerLink refuse every change.
    void LogIn(int authority)
    {
        ASSERT_NO_FATAL_FAILURE(LogInAndWait('T', "1111111", authority));
        flusher = std::make_unique<TQuoteFlusher>(HWND(0), &log);
    }

    static Pairs Report(const char* function, const char* status, const char* quantity, const char* cancelled)
    {
        return {{13, "2330"},     {12, "C"},     {9, "R0001"}, {17, "B"},     {11, "0"},        {19, "20240102"},
                {21, "20240102"}, {6, function}, {24, status}, {10, "S0001"}, {14, quantity},   {15, cancelled},
                {38, "0"},        {16, "600"},   {181, "LMT"}, {101, "ROD"},  {20, "90000.000"}};
    }
    // One report of the account's order R0001 pushed by the server; its node once BrokerLink
    // posted it.
    records::ReportEntry* Push(const Pairs& report)
    {
        const std::size_t before = notices_.size();
        EXPECT_TRUE(
            server_.SendRaw(OrderServer::Envelope(OrderServer::ReportBody(1, 1, AccountOf('T', "1111111"), report))));
        records::ReportEntry* entry = nullptr;
        EXPECT_TRUE(PumpUntil([&] {
            for (std::size_t i = before; i < notices_.size() && !entry; ++i)
                if (notices_[i].first == NoticeKind(1, 1) && notices_[i].second > 0)
                    entry = reinterpret_cast<records::ReportEntry*>(notices_[i].second);
            return entry != nullptr;
        }));
        return entry;
    }

    std::vector<std::string> Lines() const
    {
        const std::string text = Root.Read("Log/003_TUE_PointExpertForm.log");
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }

    TLogFile log;
    std::unique_ptr<TQuoteFlusher> flusher;
};

TEST_F(StopOrderLink, RefusedDeleteKeepsTheSettingAndLogsItsCode)
{
    ASSERT_NO_FATAL_FAILURE(LogIn(0x20));
    records::ReportEntry* order = Push(Report("I", "Y", "2", "0"));
    ASSERT_NE(nullptr, order);
    ASSERT_EQ(2, brokerlink::GetLeftQuantity(order));
    TStopOrderSetting* stop = flusher->AddStopOrder(skStopLimit, 'B', 1, 0, pkLimit, 4, 2, '0', 'C', "600");
    flusher->AttachOrder(stop, order);
    EXPECT_EQ(2, stop->OpenQty);

    flusher->DeleteStopOrdersAt(skStopLimit, 'B', "600");
    ASSERT_EQ(1u, flusher->StopOrders().size()) << "its order still works";
    EXPECT_TRUE(stop->Cancelling);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(5u, lines.size()); // the setting's own line first
    EXPECT_EQ("<09:30:00><刪除停損單設定><策略編號：a><總委託數量：2><委託回報筆數=1><委託單號:電子單號:刪單數量=S0001:"
              "R0001:0,>",
              lines[2]);
    EXPECT_EQ("<09:30:00><刪除停損單設定><策略編號：a><刪單被拒><筆數=1><代碼=106>", lines[3]);
}

TEST_F(StopOrderLink, DeleteReportsDetachTheOrderOnlyWhenAcceptedWithNothingLeft)
{
    ASSERT_NO_FATAL_FAILURE(LogIn(0));
    records::ReportEntry* order = Push(Report("I", "Y", "2", "0"));
    ASSERT_NE(nullptr, order);
    TStopOrderSetting* stop = flusher->AddStopOrder(skStopLimit, 'B', 1, 0, pkLimit, 4, 2, '0', 'C', "600");
    flusher->AttachOrder(stop, order);
    flusher->DeleteStopOrdersAt(skStopLimit, 'B', "600");
    ASSERT_TRUE(PumpUntil([&] {
        for (const OrderServer::Inbound& in : server_.Received())
            if (in.body.find("6=D;") != std::string::npos)
                return true;
        return false;
    })) << "the delete went to the server";
    ASSERT_EQ(1u, flusher->StopOrders().size());

    // The exchange refuses the delete: the order works on and stays the setting's.
    ASSERT_EQ(order, Push(Report("D", "E", "2", "0")));
    EXPECT_TRUE(flusher->OnOrderReport(order, false));
    EXPECT_TRUE(stop->HasOrder(order));
    EXPECT_EQ(1u, flusher->StopOrders().size());

    // Accepted, nothing left: the order and then the setting go.
    ASSERT_EQ(order, Push(Report("D", "Y", "2", "2")));
    ASSERT_EQ(0, brokerlink::GetLeftQuantity(order));
    EXPECT_TRUE(flusher->OnOrderReport(order, false));
    EXPECT_TRUE(flusher->StopOrders().empty());
}

} // namespace

} // namespace orderlink_test
