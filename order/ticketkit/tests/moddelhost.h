// The test host of the change and delete dialogs that CreateModDelOrderForm opens: the tickets'
// host with the export resolved, the message boxes answered and recorded, the served account's
// working orders, and the run of one dialog through its modal loop.
#pragma once

#include "order/ticketkit/tests/tickethost.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/records/ticketrequests.h"
#include "platform/ui/messagebox.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tickettest {

using CreateModDelOrderFormCall = std::int32_t (*)(TComponent*, records::TModDelRequest*, BYTE);

// Opens a dialog through the export; act runs inside its modal loop once the form that
// *registered names is up, and must close it. Answers what the export answers.
template <class Form>
std::int32_t RunModDelDialog(CreateModDelOrderFormCall create, Form** registered, records::TModDelRequest& request,
                             BYTE mode, const std::function<void(Form*)>& act)
{
    bool acted = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(plat::test::PumpUntil([&] { return *registered && (*registered)->isVisible(); }));
        acted = true;
        act(*registered);
    });
    const std::int32_t result = create(nullptr, &request, mode);
    EXPECT_TRUE(acted);
    EXPECT_TRUE(plat::test::PumpUntil([&] { return *registered == nullptr; }));
    return result;
}

class ModDelHost : public TicketHost {
protected:
    using Pairs = plat::test::OrderServer::Pairs;

    void SetUp() override
    {
        TicketHost::SetUp();
        if (HasFatalFailure())
            return;
        CreateModDel = reinterpret_cast<CreateModDelOrderFormCall>(GetProcAddress(Kit, "CreateModDelOrderForm"));
        ASSERT_TRUE(CreateModDel);
        platform_ = std::make_unique<TVantoroPlatform>(std::string());
        bookkeep_ = std::make_unique<TBookKeepInterface>();
        previous_ = plat::SetMessageBoxAnswerer([this](const plat::MessageBoxInfo& box) {
            Boxes.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        plat::SetMessageBoxAnswerer(previous_);
        bookkeep_.reset();
        platform_.reset();
        TicketHost::TearDown();
    }

    static Pairs With(Pairs base, const Pairs& extra)
    {
        base.insert(base.end(), extra.begin(), extra.end());
        return base;
    }
    // A working order (function I) of the served account, and its fills.
    records::ReportEntry* Working(const char* orderNo, const char* symbol, const char* cls, const char* qty,
                                  const char* price, const char* filled = nullptr, const char* subExchange = "0")
    {
        const Pairs order = {{13, symbol},      {12, cls},        {9, orderNo},    {17, "B"},
                             {11, subExchange}, {19, "20240102"}, {21, "20240102"}};
        std::vector<std::pair<int, Pairs>> reports{
            {1,
             With(order,
                  {{6, "I"}, {24, "Y"}, {10, orderNo}, {14, qty}, {16, price}, {101, "ROD"}, {20, "90000.000"}})}};
        if (filled)
            reports.push_back(
                {2, With(order, {{10, orderNo}, {36, "F1"}, {38, filled}, {113, price}, {39, "93000.000"}})});
        SendReports(reports);
        return ReportOf(orderNo);
    }

    CreateModDelOrderFormCall CreateModDel = nullptr;
    std::vector<std::string> Boxes;

private:
    std::unique_ptr<TVantoroPlatform> platform_;
    std::unique_ptr<TBookKeepInterface> bookkeep_;
    plat::MessageBoxAnswerer previous_;
};

} // namespace tickettest
