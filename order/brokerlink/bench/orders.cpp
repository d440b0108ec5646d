// Order sending figure: from the OpenNewOrder call on this thread to the order's bytes read by the
// loopback test order server, with the pause after each send off, over 10,000 orders, beside the
// machine's loopback floor (one 400-byte send at a time, nothing of ours in between).
#include "order/brokerlink/orderkernel.h"
#include "order/brokerlink/referencedata.h"

#include "common/net/connectmanager.h"
#include "common/records/orderrecords.h"
#include "testsupport/loopbackfloor.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include "platform/core/messages.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Sends one order at a time and waits for the server to read it before sending the next, so a
// sample never includes time queued behind an earlier order. The kernel is declared after the root
// folder and the server, so it is destroyed before them.
void BM_OpenNewOrderToServer(benchmark::State& state)
{
    plat::test::TempAppRoot root;
    plat::test::OrderServer server;
    auto kernel = std::make_unique<TOrderKernel>();
    kernel->StartKernel();
    kernel->MutableSettings().BreakAfterSend = false;
    kernel->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
    plat::test::OrderServer::Account account;
    account.branch = "9A95";
    account.account = "1111111";
    account.type = 'F';
    account.userId = "A123456789";
    // The server is given the log-in it accepts, with the account it answers with, before the
    // kernel logs in below.
    server.AcceptLogin({'F', "9A95", "1111111", "", "pw", {account}, 0, ""});
    records::TOrderLoginRecord login{};
    std::strcpy(login.CompanyCode, "9A95");
    std::strcpy(login.AccountNo, "1111111");
    std::strcpy(login.Password, "pw");
    login.LoginKind = 'F';
    // A result of 1 from the log-in call is not enough to go on: the account list is filled while
    // messages are pumped, so the benchmark waits until its one account is there.
    if (!kernel->OnLine() || kernel->LoginOrderServer(&login) != 1 ||
        !plat::test::PumpUntil([&] { return kernel->Lists().Count(TOrderListKind::OrderAccounts) == 1; })) {
        state.SkipWithError("no log-in");
        return;
    }
    kernel->Reference().FindOrCreateSymbol(2, 2, "TXFA4", 0);
    records::AccountHeader header{};
    std::strcpy(header.BranchCode, "9A95");
    std::strcpy(header.AccountNo, "1111111");
    header.AccountType = 'F';
    records::TOrderRecord order{};
    order.SubExchange = -1;
    std::strcpy(order.Symbol, "TXFA4");
    order.Side = 'B';
    std::strcpy(order.Price, " 17500");
    order.OrderQty = 1;
    order.TradeType = '0';
    order.ProductClass = 'T';
    std::strcpy(order.TimeInForce, "ROD");
    std::strcpy(order.PriceType, "LMT");

    constexpr int kOrders = 10000;
    std::vector<std::int64_t> samples;
    // Reserved up front so that storing a sample does not reallocate in the middle of the run.
    samples.reserve(kOrders);
    // Slices of 1000 follow orders 999, 1999 and so on up to 9999, which gives 10,000 floor
    // samples when no order is refused.
    std::vector<std::int64_t> floor;
    floor.reserve(kOrders);
    int refused = 0;
    for (auto _ : state) {
        for (int i = 0; i < kOrders; ++i) {
            // Read before the send, so that a change in the count marks this order's arrival.
            const std::size_t count = server.ReceivedCount();
            const std::int64_t start = plat::test::SteadyNowNs();
            // A refused order must skip the wait below, which would otherwise spin for bytes that
            // are not coming.
            if (kernel->OpenNewOrder(&header, &order, nullptr) != 0) {
                ++refused;
                continue;
            }
            while (server.ReceivedCount() == count)
                std::this_thread::yield();
            // The end time is the server's own arrival stamp, so the delay before this thread
            // notices the new count is left out.
            samples.push_back(server.LastArrivalNs() - start);
            // Pumping comes after the sample is stored, so handling the waiting messages is not
            // part of this order's latency.
            if (i % 64 == 0)
                plat::PumpMessages();
            // The machine's own loopback floor, in slices between slices of orders, so that both
            // see the same moods of a shared machine.
            if (i % 1000 == 999)
                plat::test::LoopbackFloorOneByOne(1000, 400, floor);
        }
    }
    const plat::test::LatencyFigures figures = plat::test::Percentiles(samples);
    const plat::test::LatencyFigures floorFigures = plat::test::Percentiles(floor);
    state.counters["floor_p50_us"] = floorFigures.p50Us;
    state.counters["floor_p99_us"] = floorFigures.p99Us;
    // Measured orders and refused ones add up to 10,000, so a run with many refusals shows here.
    state.counters["orders"] = static_cast<double>(samples.size());
    state.counters["refused"] = refused;
    state.counters["p50_us"] = figures.p50Us;
    state.counters["p99_us"] = figures.p99Us;
    kernel->StopKernel();
}
// One iteration already holds all the orders. Its reported time also covers the floor slices and
// the pumping, so the latency is to be read from the counters.
BENCHMARK(BM_OpenNewOrderToServer)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
