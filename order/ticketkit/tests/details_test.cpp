// The order and fill details as the real-time report module opens them: through the export
// CreateEntrustAndMatchDetails for report nodes that BrokerLink built from the loopback order
// server's reports; and the library's symbol table and binding with the entry points it offers.
#include "order/ticketkit/tests/tickethost.h"

#include "order/ticketkit/formentrustandmatchdetails.h"

#include "common/bindings/ticketkitinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "testsupport/elfsymbols.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <set>

namespace details_test {

namespace {

using Pairs = plat::test::OrderServer::Pairs;

class TicketKitDetails : public tickettest::TicketHost {
protected:
    void SetUp() override
    {
        TicketHost::SetUp();
        if (HasFatalFailure())
            return;
        CreateDetails =
            reinterpret_cast<std::int32_t (*)(TComponent*, void*)>(GetProcAddress(Kit, "CreateEntrustAndMatchDetails"));
        RegisteredDetails =
            reinterpret_cast<TFormEntrustAndMatchDetails**>(GetProcAddress(Kit, "_FormEntrustAndMatchDetails"));
        ASSERT_TRUE(CreateDetails && RegisteredDetails);
    }

    // Opens the details of a node; act runs inside the modal loop with the window shown and
    // must close it.
    void ShowDetails(void* node, const std::function<void(TFormEntrustAndMatchDetails*)>& act)
    {
        bool acted = false;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(plat::test::PumpUntil([&] { return *RegisteredDetails && (*RegisteredDetails)->isVisible(); }));
            acted = true;
            act(*RegisteredDetails);
        });
        EXPECT_EQ(1, CreateDetails(nullptr, node));
        EXPECT_TRUE(acted);
        // Closed windows are released: the next call builds a fresh one.
        ASSERT_TRUE(plat::test::PumpUntil([&] { return *RegisteredDetails == nullptr; }));
    }

    static Pairs With(Pairs base, const Pairs& extra)
    {
        base.insert(base.end(), extra.begin(), extra.end());
        return base;
    }
    static Pairs Order(const char* orderNo, const char* symbol, const char* productClass)
    {
        return {{13, symbol}, {12, productClass}, {9, orderNo},    {17, "B"},
                {11, "0"},    {19, "20240102"},   {21, "20240102"}};
    }

    // The texts of one row of a grid.
    static std::vector<std::string> Row(TAdvStringGrid* grid, int row)
    {
        std::vector<std::string> cells;
        for (int c = 0; c < grid->ColCount(); ++c)
            cells.push_back(grid->Cells(c, row));
        return cells;
    }

    std::int32_t (*CreateDetails)(TComponent*, void*) = nullptr;
    TFormEntrustAndMatchDetails** RegisteredDetails = nullptr;
};

TEST_F(TicketKitDetails, TheLibraryOffersExactlyTheEntryPointsOfItsForms)
{
    const std::set<std::string> expected = {
        "CreateGenEntrustForm", "CreateRefEntrustForm",      "IsPriceTableVisible",
        "IsPriceRefVisible",    "CreateSymbolBoard",         "CreateEntrustAndMatchDetails",
        "_FormEntrustment",     "_ReflactorFormEntrustment", "_FormPriceTable",
        "_TFormPriceRef",       "_OrdSymbolBoard",           "_FormChangeOrderOfStock",
        "_FormModDelEntrust",   "_FormModDelOrder",          "_FormEntrustAndMatchDetails",
        "CreatePriceRef",       "CreatePriceTable",          "CreateModDelOrderForm"};
    EXPECT_EQ(expected, plat::test::DefinedDynamicSymbols(Root.Path() + "CommonLib/TicketKit.so"));

    // A caller binds the library by name and finds the offered forms, not the others.
    TVantoroPlatform platform;
    TTicketKitInterface kit;
    ASSERT_NE(0u, kit.Handle());
    EXPECT_NE(nullptr, ticketkit::CreateSymbolBoard);
    EXPECT_NE(nullptr, ticketkit::CreateEntrustAndMatchDetails);
    EXPECT_NE(nullptr, ticketkit::CreateGenEntrustForm);
    EXPECT_NE(nullptr, ticketkit::CreateModDelOrderForm);
    EXPECT_NE(nullptr, ticketkit::CreatePriceTable);
    EXPECT_NE(nullptr, ticketkit::CreatePriceRef);
}

// The order grid's columns: an odd-lot stock order has no time-in-force column, a futures order
// has one; a null node shows an empty window.
TEST_F(TicketKitDetails, ColumnsByProductClassAndTheEmptyWindow)
{
    SendReports({{1,
                  With(Order("D0001", "6666", "D"),
                       {{6, "I"},
                        {24, "Y"},
                        {10, "S0001"},
                        {14, "5"},
                        {16, "100"},
                        {101, "ROD"},
                        {20, "90000.000"},
                        {22, "90000.500"}})},
                 {1,
                  With(Order("T0001", "TXFC4", "T"),
                       {{6, "I"},
                        {24, "Y"},
                        {10, "S0002"},
                        {14, "2"},
                        {16, "17000"},
                        {101, "ROD"},
                        {20, "90000.000"},
                        {22, "90000.500"}})}});
    struct TCase {
        const char* order;
        int columns;
    } const cases[] = {{"D0001", 8}, {"T0001", 9}};
    for (const TCase& c : cases) {
        records::ReportEntry* node = ReportOf(c.order);
        ASSERT_NE(nullptr, node) << c.order;
        ShowDetails(node, [&](TFormEntrustAndMatchDetails* d) {
            EXPECT_EQ(c.columns, d->AdvColumnGrid1->ColCount()) << c.order;
            EXPECT_EQ(5, d->AdvColumnGrid2->ColCount());
            EXPECT_EQ("9A95-2222222", d->LabelAct->Caption());
            EXPECT_EQ(c.order, d->LabelOrdNum->Caption());
            EXPECT_EQ(2, d->AdvColumnGrid1->RowCount()) << c.order;
            EXPECT_EQ("共 1 筆", d->LabelEntrustCount->Caption());
            EXPECT_EQ("共 0 筆", d->LabelMatchCount->Caption());
            EXPECT_EQ(std::string("委託及成交明細"), d->Caption());
            QTest::keyClick(d, Qt::Key_Escape);
        });
    }
    ShowDetails(nullptr, [](TFormEntrustAndMatchDetails* d) {
        EXPECT_EQ("", d->LabelAct->Caption());
        EXPECT_EQ("", d->AdvColumnGrid1->Cells(0, 1));
        EXPECT_EQ(2, d->AdvColumnGrid1->RowCount());
        QTest::mouseClick(d->ButtonClose, Qt::LeftButton);
    });
}

// A refused new order shows the server's message on a merged row and no pending rows.
TEST_F(TicketKitDetails, RefusedOrderShowsItsMessageOnAMergedRow)
{
    const Pairs order = Order("E0001", "TXFC4", "T");
    SendReports(
        {{1,
          With(order, {{6, "I"}, {24, "W"}, {10, "S0003"}, {14, "2"}, {16, "17000"}, {101, "ROD"}, {20, "90000.000"}})},
         {1,
          With(order,
               {{6, "I"},
                {24, "E"},
                {10, "S0003"},
                {14, "2"},
                {16, "17000"},
                {20, "90000.000"},
                {26, plat::Utf8ToCp950("價格超過漲停")}})}});
    records::ReportEntry* node = ReportOf("E0001");
    ASSERT_NE(nullptr, node);
    ShowDetails(node, [](TFormEntrustAndMatchDetails* d) {
        TAdvStringGrid* g = d->AdvColumnGrid1;
        ASSERT_EQ(3, g->RowCount());
        EXPECT_EQ("價格超過漲停", g->Cells(1, 2));
        EXPECT_EQ(std::make_pair(g->ColCount() - 1, 1), g->CellSpan(1, 2));
        EXPECT_EQ(nullptr, g->Objects(1, 2));
        EXPECT_NE(nullptr, g->Objects(0, 1));
        // The message row's text keeps its frame, its empty cell has none; order rows and the
        // header are framed, and so is every cell of the fill grid.
        ASSERT_TRUE(g->OnCellBorder);
        EXPECT_TRUE(g->OnCellBorder(g, 1, 2));
        EXPECT_FALSE(g->OnCellBorder(g, 0, 2));
        EXPECT_TRUE(g->OnCellBorder(g, 0, 1));
        EXPECT_TRUE(g->OnCellBorder(g, 0, 0));
        EXPECT_FALSE(d->AdvColumnGrid2->OnCellBorder);
        QTest::keyClick(d, Qt::Key_Escape);
    });
}

// The cells of settled changes and deletes: an accepted price change leaves the order quantity
// empty; an IOC delete shows "--" for time in force and price; a failed change whose sheet
// number is no sheet and that has no tag-23 time is left out.
TEST_F(TicketKitDetails, CellsOfChangesAndDeletes)
{
    const Pairs order = Order("C0001", "TXFC4", "T");
    SendReports(
        {{1,
          With(order,
               {{6, "I"},
                {24, "Y"},
                {10, "S0004"},
                {14, "4"},
                {16, "17000"},
                {101, "IOC"},
                {20, "90000.000"},
                {22, "90000.100"}})},
         {1,
          With(order,
               {{6, "C"},
                {24, "Y"},
                {10, "S0004"},
                {14, "4"},
                {16, "17100"},
                {192, "Y"},
                {20, "90100.000"},
                {22, "90100.100"}})},
         {1,
          With(order,
               {{6, "D"},
                {24, "Y"},
                {10, "S0004"},
                {14, "4"},
                {15, "4"},
                {101, "IOC"},
                {20, "90200.000"},
                {22, "90200.100"}})},
         {1,
          With(order,
               {{6, "C"}, {24, "E"}, {10, "X"}, {14, "4"}, {20, "90300.000"}, {26, plat::Utf8ToCp950("改量失敗")}})}});
    records::ReportEntry* node = ReportOf("C0001");
    ASSERT_NE(nullptr, node);
    ShowDetails(node, [](TFormEntrustAndMatchDetails* d) {
        TAdvStringGrid* g = d->AdvColumnGrid1;
        std::vector<std::vector<std::string>> rows;
        for (int r = 1; r < g->RowCount(); ++r)
            rows.push_back(Row(g, r));
        ASSERT_EQ(3u, rows.size()) << "the failed change is not listed";
        EXPECT_EQ("IOC", rows[0][2]);
        EXPECT_EQ("", rows[1][4]) << "price change: no order quantity";
        EXPECT_NE("--", rows[1][3]);
        EXPECT_EQ("--", rows[2][2]) << "IOC delete: no time in force";
        EXPECT_EQ("--", rows[2][3]) << "IOC delete: no price";
        QTest::keyClick(d, Qt::Key_Escape);
    });
}

// Ten requests and two fills: the order part is given room for five rows, the fill part for
// three (header and two fills); another window's activation closes the details.
TEST_F(TicketKitDetails, SplitOfManyRequestsAndFewFillsAndClosingOnDeactivation)
{
    const Pairs order = Order("M0001", "TXFC4", "T");
    std::vector<std::pair<int, Pairs>> reports{
        {1,
         With(order,
              {{6, "I"}, {24, "Y"}, {10, "S0005"}, {14, "20"}, {16, "17000"}, {101, "ROD"}, {20, "90000.000"}})}};
    for (int i = 1; i < 10; ++i)
        reports.push_back({1,
                           With(order,
                                {{6, "C"},
                                 {24, "Y"},
                                 {10, "S0005"},
                                 {14, "20"},
                                 {15, std::to_string(i)},
                                 {20, "9" + std::to_string(i) + "000.000"}})});
    reports.push_back({2, With(order, {{10, "S0005"}, {36, "F1"}, {38, "1"}, {113, "17000"}, {39, "93000.000"}})});
    reports.push_back({2, With(order, {{10, "S0005"}, {36, "F2"}, {38, "1"}, {113, "17000"}, {39, "93100.000"}})});
    SendReports(reports);
    records::ReportEntry* node = ReportOf("M0001");
    ASSERT_NE(nullptr, node);

    ShowDetails(node, [&](TFormEntrustAndMatchDetails* d) {
        EXPECT_EQ(11, d->AdvColumnGrid1->RowCount());
        EXPECT_EQ(3, d->AdvColumnGrid2->RowCount());
        EXPECT_EQ("共 10 筆", d->LabelEntrustCount->Caption());
        EXPECT_EQ("共 2 筆", d->LabelMatchCount->Caption());
        const int orderRow = d->AdvColumnGrid1->DefaultRowHeight() + 1;
        const int fillRow = d->AdvColumnGrid2->DefaultRowHeight() + 1;
        const int bars = d->PanelEntrustTitle->height() + d->PanelEntrustFoot->height();
        const double orderPart = bars + 5 * orderRow + 3;
        const double total = bars + 3 * fillRow + orderPart + 3;
        EXPECT_DOUBLE_EQ((total - orderPart) / total, d->SplitRatio());
        const int below = d->height() - d->Panel1->height();
        EXPECT_EQ(static_cast<int>(below * (1 - d->SplitRatio()) + 1), d->PanelClient->height());
        EXPECT_EQ(below - d->PanelClient->height(), d->PanelBottom->height());
        modulewindows::Shot(d, "ticketkit_details.png");

        // Another window takes the activation: Qt tells the window it is no longer active.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(d, &deactivate);
        // The modal loop ends as this returns.
        EXPECT_NE(mrNone, d->ModalResult());
    });
}

} // namespace

} // namespace details_test
