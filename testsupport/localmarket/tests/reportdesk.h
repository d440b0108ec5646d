// The order desk "委託成交回報" (TTReportForm) as the end-to-end tests read and drive it: its rows
// as it traces them, where its rows and buttons lie, and the stock order typed on the order form
// below it. The tests' fixtures derive from ReportDeskRun and lay out their own desks.
#pragma once

#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace reportdesk {

// One row of the desk as it shows it: time, number, account, symbol, side, price, quantity,
// filled, left, status, reason, and "可刪改" when it can be changed ("-" otherwise).
inline std::vector<std::string> Cells(const std::string& row)
{
    std::vector<std::string> cells;
    std::stringstream split(row);
    for (std::string cell; std::getline(split, cell, '|');)
        cells.push_back(cell);
    return cells;
}

class ReportDeskRun : public e2e::DeskRun {
protected:
    void TearDown() override
    {
        e2e::TerminalRun::TearDown();
        market.Stop();
    }

    void ActivateFrame()
    {
        for (const plat::test::XWindow& w : desktop.Windows())
            if (w.id == frame.id) {
                ASSERT_EQ(Activate(w), 0);
            }
    }
    // The desk's rows as it last traced them under the heading ("list " live, "stale list "
    // through an outage) since the offset; when onlyIfLast, only if that trace is its last one.
    bool Traced(const std::string& heading, std::vector<std::string>& rows, std::size_t from = 0,
                bool onlyIfLast = true)
    {
        const std::string out = Output();
        const std::size_t at = out.rfind("[TTReportForm] " + heading);
        if (at == std::string::npos || at < from)
            return false;
        if (onlyIfLast)
            for (const char* other : {"[TTReportForm] list ", "[TTReportForm] stale list "})
                if (const std::size_t later = out.rfind(other); later != std::string::npos && later > at)
                    return false;
        const std::string line = out.substr(at, out.find('\n', at) - at);
        rows.clear();
        std::stringstream split(line.substr(line.find(':') + 1));
        for (std::string row; std::getline(split, row, ';');)
            if (row.size() > 1)
                rows.push_back(row.substr(1));
        return true;
    }
    // The same rows but for whether they can be changed.
    static bool SameCells(const std::vector<std::string>& a, const std::vector<std::string>& b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            std::vector<std::string> x = Cells(a[i]), y = Cells(b[i]);
            if (!x.empty())
                x.pop_back();
            if (!y.empty())
                y.pop_back();
            if (x != y)
                return false;
        }
        return true;
    }
    // Where the desk's first row and its buttons lie.
    bool Layout()
    {
        const std::string out = Output();
        const std::size_t at = out.rfind("[TTReportForm] rows ");
        if (at == std::string::npos)
            return false;
        const std::size_t where = out.find(" rows at ", at);
        return where != std::string::npos &&
            std::sscanf(out.c_str() + where, " rows at %d,%d height %d buttons at %d,%d", &rowX, &rowY, &rowHeight,
                        &buttonsX, &buttonsY) == 5;
    }
    // Clicks the desk's row of that index (0 the top one).
    void ClickRow(int index)
    {
        ASSERT_TRUE(Layout()) << Diagnostics();
        ActivateFrame();
        ASSERT_EQ(Click(rowX + 120, rowY + index * rowHeight + rowHeight / 2), 0);
    }
    // The desk's buttons 改價, 改量, 刪單, 全部刪單 (68 pixels apart).
    void ClickButton(int i)
    {
        ASSERT_TRUE(Layout()) << Diagnostics();
        ASSERT_EQ(Click(buttonsX + 32 + 68 * i + (i == 3 ? 10 : 0), buttonsY + 13), 0);
    }
    bool LogHas(const std::string& text, std::size_t from = 0)
    {
        return WaitFor([&] { return MarketLog().find(text, from) != std::string::npos; });
    }
    // Clicks the field at the frame's offset and types the text over what it held.
    void TypeAt(int x, int y, const std::string& text)
    {
        ASSERT_EQ(Click(frame.x + x, frame.y + y), 0);
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Type(text), 0);
    }
    // A stock buy from the order form's stock tab: lots at the price, confirmed on its ticket.
    void StockOrder(const std::string& lots, const std::string& price)
    {
        ASSERT_NO_FATAL_FAILURE(ActivateFrame());
        ASSERT_NO_FATAL_FAILURE(TypeAt(574, 623, "2330"));
        ASSERT_EQ(Key("Tab"), 0);
        ASSERT_NO_FATAL_FAILURE(TypeAt(808, 622, lots));
        ASSERT_NO_FATAL_FAILURE(TypeAt(975, 622, price));
        ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0);
        ASSERT_NO_FATAL_FAILURE(ConfirmTicket());
    }
    // The desk's change dialog (its caption), with the keys typed, confirmed with F12.
    void InDialog(const char* caption, const std::vector<std::string>& typed)
    {
        ASSERT_NO_FATAL_FAILURE(TypeInDialog(caption, typed));
        ASSERT_EQ(Key("F12"), 0);
    }
    // The control file's lines, given to the market whole.
    void Steer(const std::string& lines)
    {
        const std::string file = root + "Temp/localmarket-control.txt";
        std::ofstream(file + ".tmp") << lines;
        std::filesystem::rename(file + ".tmp", file);
    }

    e2e::MarketRelaunch market{root};
    int rowX = 0, rowY = 0, rowHeight = 0, buttonsX = 0, buttonsY = 0;
};

} // namespace reportdesk
