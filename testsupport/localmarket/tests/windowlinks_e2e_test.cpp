// Links between windows, end to end on a virtual display with the run command's start script:
// the order form's ▼ beside the stock price opens the reference-price table of the symbol typed,
// a price taken there fills the price box and the order goes out at it; the Up arrow in the
// price box opens the price pick-up list. Pictures: build/tests/e2e-<n>-links-<step>.png.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace windowlinks_e2e_test {

namespace {

namespace fs = std::filesystem;
using e2e::Differs;
using plat::test::PumpUntil;
using plat::test::XWindow;

class WindowLinksEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-links"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SavedDesk(e2e::BoardAboveOrderForm());
        // The Up arrow in a price box opens the pick-up list.
        AddOrderSettings("\n[Property]\nShowTickPriceRef=1\n");
    }

    bool LinksShot(int step, const std::string& name) { return Shot(step, "links-" + name); }

    void OrderLogIn() { ASSERT_NO_FATAL_FAILURE(OrderLogInTillTheAccountShows()); }

    // A window whose title holds this text, other than the ones already known.
    bool WaitForTitled(const std::string& text, XWindow& found)
    {
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.title.find(text) != std::string::npos) {
                    found = w;
                    return true;
                }
            return false;
        });
    }

    bool Gone(const XWindow& window)
    {
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.id == window.id)
                    return false;
            return true;
        });
    }

    // Sends the order on the confirmation ticket with F12; the line the market logged for it.
    std::string Send(int step, const std::string& name)
    {
        const std::size_t before = Received().size();
        XWindow ticket;
        if (!WaitForWindow("委託確認", ticket)) {
            ADD_FAILURE() << "no ticket\n" << Diagnostics();
            return std::string();
        }
        LinksShot(step, name + "-ticket");
        Activate(ticket);
        Key("F12");
        if (!WaitFor([&] { return Received().size() > before; })) {
            ADD_FAILURE() << "the market received nothing for " << name << "\n" << Diagnostics();
            return std::string();
        }
        Gone(ticket);
        return Received()[before];
    }
};

TEST_F(WindowLinksEndToEnd, TheReferencePriceTableFillsThePriceAndTheOrderGoesOutAtIt)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogIn());
    const QPoint symbolBox(frame.x + 574, frame.y + 623);
    const QRect unitLine(frame.x + 1120, frame.y + 634, 130, 22);
    const QPoint lots(frame.x + 810, frame.y + 623);
    const QPoint price(frame.x + 960, frame.y + 623);
    const QPoint tableButton(frame.x + 1024, frame.y + 623);
    const QPoint orderButton(frame.x + 1074, frame.y + 624);

    QImage before = Screen();
    ASSERT_EQ(Click(symbolBox.x(), symbolBox.y()), 0);
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), unitLine); })) << Diagnostics();
    ASSERT_EQ(Click(lots.x(), lots.y()), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);

    // ▼: the table of the symbol typed, titled with its name and code.
    ASSERT_EQ(Click(tableButton.x(), tableButton.y()), 0);
    XWindow table;
    ASSERT_TRUE(WaitForTitled("2330", table)) << Diagnostics();
    EXPECT_TRUE(LinksShot(1, "price-table"));

    // 跌停 taken there: the table closes, the price box holds it and the order goes out at it.
    before = Screen();
    const QRect priceBox(frame.x + 935, frame.y + 613, 90, 20);
    ASSERT_EQ(Click(table.x + 115, table.y + 114), 0);
    EXPECT_TRUE(Gone(table)) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), priceBox); })) << Diagnostics();
    EXPECT_TRUE(LinksShot(2, "price-picked"));
    ASSERT_EQ(Click(orderButton.x(), orderButton.y()), 0);
    const std::string line = Send(3, "price-table");
    EXPECT_NE(line.find("class C 2330 B 1000 at [S954"), std::string::npos) << line;

    // The Up arrow in the price box: the pick-up list around the price, one tick a row; the
    // sixth row above, 960, taken there goes out as the next order's price.
    ASSERT_EQ(Click(price.x(), price.y()), 0);
    ASSERT_EQ(Key("Up"), 0);
    XWindow pickUp;
    ASSERT_TRUE(WaitForWindow("參考價格", pickUp)) << Diagnostics();
    EXPECT_TRUE(LinksShot(4, "price-pickup"));
    before = Screen();
    ASSERT_EQ(Click(pickUp.CentreX(), pickUp.y + 109), 0);
    EXPECT_TRUE(Gone(pickUp)) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), priceBox); })) << Diagnostics();
    EXPECT_TRUE(LinksShot(5, "pickup-picked"));
    ASSERT_EQ(Click(orderButton.x(), orderButton.y()), 0);
    const std::string picked = Send(6, "pickup");
    EXPECT_NE(picked.find("class C 2330 B 1000 at [S960"), std::string::npos) << picked;
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace windowlinks_e2e_test
