// The order desk over the real BrokerLink, BookKeep, TicketPrefs and TicketKit of a fixture
// application root, against the loopback test order server (one
// account 9A95-2222222, the stock and futures sessions and symbols 2330 and TXFC4). The list
// newest first with its quantities, status and reasons, the fills tab; change price, change
// quantity and cancel through TicketKit's dialog, driven as a user does (the button, the Delete
// key, the pop-up menu), each sent only after the dialog's confirmation; a futures price change
// as delete and re-entry, whose new order goes only once the server took the delete, and not at
// all when it refused it, and a stock price change with a cut re-entered in shares; cancel of all
// working orders; the param stream; the module as the catalogue offers it; the positions tab with
// its profit at the last price and the day's realised profit from the fills. The window is saved
// as build/tests/reportform.png.
#include "modules/reportform/ttreportform.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/plugincontract.h"
#include "common/contracts/ordernotices.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/menus.h"
#include "platform/ui/pagecontrol.h"
#include "platform/core/library.h"
#include "platform/core/textcodec.h"
#include "platform/ui/messagebox.h"
#include "testsupport/modulewindows.h"
#include "testsupport/orderwindowhost.h"
#include "testsupport/testkit.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace ttreportform_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;

QWidget* TopLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

// A quote record of the symbol with its last price, every other value unset.
records::TQuoteSymbolRecord QuoteOf(std::uint16_t exchange, const char* code, double last)
{
    records::TQuoteSymbolRecord quote{};
    auto* bytes = reinterpret_cast<unsigned char*>(&quote);
    std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
    quote.Key.exc = exchange;
    std::strcpy(quote.Key.sno, code);
    quote.LAST = last;
    return quote;
}

class ReportFormWindow : public plat::test::OrderWindowHost {
protected:
    using Pairs = OrderServer::Pairs;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenOrderWindowRoot());
        ASSERT_NO_FATAL_FAILURE(LogIn());
        platform_ = std::make_unique<TVantoroPlatform>(std::string());
        bookkeep_ = std::make_unique<TBookKeepInterface>();
        previous_ = plat::SetMessageBoxAnswerer([this](const plat::MessageBoxInfo& box) {
            Boxes.push_back(box.text);
            return BoxAnswer;
        });
    }
    void TearDown() override
    {
        if (form_)
            form_->Free();
        form_ = nullptr;
        plat::SetMessageBoxAnswerer(previous_);
        bookkeep_.reset();
        platform_.reset();
        CloseOrderWindowRoot();
    }
    // TicketKit finds its symbol picker in the application root.
    LRESULT Answer(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == deskapi::VNTR_ROOTFOLDER)
            return reinterpret_cast<LRESULT>(Root.Path().c_str());
        return OrderRootFixture::Answer(msg, w, l);
    }

    // The account 9A95-2222222, the stock and futures sessions of 2024-01-02 (continuous
    // trading) and the symbols 2330 and TXFC4.
    void LogIn()
    {
        ASSERT_NO_FATAL_FAILURE(LogInAndWait('T', "2222222"));
        for (const char* kind : {"1", "3", "13"})
            ASSERT_NO_FATAL_FAILURE(PushExchangeInfo(
                {{51, "1"}, {12, "C"}, {32, kind}, {42, "1"}, {21, "20240102"}, {194, "09:00~13:30"}}));
        ASSERT_NO_FATAL_FAILURE(
            PushExchangeInfo({{51, "2"}, {12, "T"}, {32, "7"}, {42, "1"}, {21, "20240102"}, {194, "08:45~13:45"}}));
        ASSERT_NO_FATAL_FAILURE(Download(1, 0,
                                         {{{13, "2330"},
                                           {53, plat::Utf8ToCp950("台積電")},
                                           {189, "1000"},
                                           {43, "660"},
                                           {44, "600"},
                                           {45, "540"},
                                           {262, "0"}}}));
        ASSERT_NO_FATAL_FAILURE(Download(2, 0,
                                         {{{13, "TXFC4"},
                                           {53, plat::Utf8ToCp950("台指期03")},
                                           {109, "TXF"},
                                           {46, "202403"},
                                           {89, "20240320"},
                                           {189, "1"}}}));
    }
    static Pairs With(Pairs base, const Pairs& extra)
    {
        base.insert(base.end(), extra.begin(), extra.end());
        return base;
    }
    // Reports (function, pairs) of the account, once BrokerLink has taken all of them.
    void SendReports(const std::vector<std::pair<int, Pairs>>& reports)
    {
        std::string bytes;
        for (const auto& [function, pairs] : reports)
            bytes += OrderServer::Envelope(OrderServer::ReportBody(1, function, AccountOf('T', "2222222"), pairs));
        bytes += OrderServer::Envelope("1=12;2=4;");
        const int before = CountKind(NoticeKind(12, 4));
        ASSERT_TRUE(server_.SendRaw(bytes));
        ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(12, 4)) > before; }));
    }
    static records::ReportEntry* ReportOf(const char* orderNo)
    {
        std::vector<records::ReportEntry*> entries;
        brokerlink::ListOrderReport(
            [](void* item, void* data) {
                static_cast<std::vector<records::ReportEntry*>*>(data)->push_back(
                    static_cast<records::ReportEntry*>(item));
            },
            &entries);
        for (records::ReportEntry* e : entries)
            if (e->Main && std::string(e->Main->OrderNo) == orderNo)
                return e;
        return nullptr;
    }
    // A working order (function I) of the account, and its fill.
    records::ReportEntry* Working(const char* orderNo, const char* symbol, const char* cls, const char* qty,
                                  const char* price, const char* filled = nullptr)
    {
        const Pairs order = {{13, symbol}, {12, cls},        {9, orderNo},    {17, "B"},
                             {11, "0"},    {19, "20240102"}, {21, "20240102"}};
        std::vector<std::pair<int, Pairs>> reports{
            {1,
             With(order,
                  {{6, "I"}, {24, "Y"}, {10, orderNo}, {14, qty}, {16, price}, {101, "ROD"}, {20, "90000.000"}})}};
        if (filled)
            reports.push_back(
                {2, With(order, {{10, orderNo}, {36, "F1"}, {38, filled}, {113, price}, {39, "09300000"}})});
        SendReports(reports);
        return ReportOf(orderNo);
    }

    // An order of the account filled whole at its price at the time (hhmmss).
    void Filled(const char* orderNo, const char* symbol, const char* cls, const char* side, const char* qty,
                const char* price, const char* time)
    {
        const Pairs order = {{13, symbol}, {12, cls},        {9, orderNo},    {17, side},
                             {11, "0"},    {19, "20240102"}, {21, "20240102"}};
        SendReports(
            {{1,
              With(order,
                   {{6, "I"},
                    {24, "Y"},
                    {10, orderNo},
                    {14, qty},
                    {16, price},
                    {101, "ROD"},
                    {20, std::string(time) + ".000"}})},
             {2, With(order, {{10, orderNo}, {36, "F1"}, {38, qty}, {113, price}, {39, std::string(time) + "00"}})}});
    }

    void Open(std::size_t rows)
    {
        form_ = CreateForm<TTReportForm>(nullptr);
        form_->resize(900, 320);
        form_->Show();
        ASSERT_TRUE(PumpUntil([&] { return form_->ShownOrders().size() == rows; })) << form_->ShownOrders().size();
    }
    std::vector<std::string> Column(int col) const
    {
        std::vector<std::string> out;
        for (int r = 1; r <= static_cast<int>(form_->ShownOrders().size()); ++r)
            out.push_back(form_->GridOrders->Cells(col, r));
        return out;
    }
    // Runs start (which opens the change dialog); act runs inside the dialog's modal loop once it
    // is up and must close it.
    bool WithDialog(const std::function<void()>& start, const std::function<void(QWidget*)>& act)
    {
        bool acted = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = nullptr;
            ASSERT_TRUE(PumpUntil([&] { return (dialog = TopLevel("FormModDelOrder")) != nullptr; }));
            acted = true;
            act(dialog);
        });
        start();
        EXPECT_TRUE(PumpUntil([&] { return TopLevel("FormModDelOrder") == nullptr; }));
        return acted;
    }
    static void Set(QWidget* dialog, const char* edit, const char* text)
    {
        auto* e = dialog->findChild<TEdit*>(edit);
        ASSERT_NE(nullptr, e) << edit;
        e->SetText(text);
    }
    static void Press(QWidget* dialog, const char* button)
    {
        auto* b = dialog->findChild<TBitBtn*>(button);
        ASSERT_NE(nullptr, b) << button;
        b->Click();
    }
    // The change and delete bodies (6=C, 6=D) the server read for an order, each as its tags.
    std::vector<std::map<int, std::string>> Changes(const std::string& orderNo) const
    {
        std::vector<std::map<int, std::string>> out;
        for (const OrderServer::Inbound& in : server_.Received()) {
            std::map<int, std::string> tags;
            for (const auto& [t, v] : OrderServer::Split(in.body))
                tags[t] = v;
            if ((tags[6] == "C" || tags[6] == "D") && tags[9] == orderNo)
                out.push_back(tags);
        }
        return out;
    }
    std::size_t ChangesOf(const std::string& orderNo) const { return Changes(orderNo).size(); }
    // A price text without its blank or sign mark in front.
    static std::string Trimmed(std::string text)
    {
        const auto first = text.find_first_not_of(" S+M");
        return first == std::string::npos ? std::string() : text.substr(first);
    }
    // The server's answer to a delete of the order: the remainder taken.
    void AnswerDelete(const char* orderNo, const char* symbol, const char* cls, const char* taken)
    {
        SendReports({{1,
                      {{13, symbol},
                       {12, cls},
                       {9, orderNo},
                       {17, "B"},
                       {11, "0"},
                       {19, "20240102"},
                       {21, "20240102"},
                       {6, "D"},
                       {24, "Y"},
                       {10, orderNo},
                       {14, taken},
                       {15, taken},
                       {20, "91000.000"}}}});
    }
    void SelectOrder(const char* orderNo)
    {
        records::ReportEntry* node = ReportOf(orderNo);
        ASSERT_NE(nullptr, node) << orderNo;
        ASSERT_TRUE(form_->SelectOrder(node)) << orderNo;
    }

    TTReportForm* form_ = nullptr;
    std::vector<std::string> Boxes;
    int BoxAnswer = IDOK;

private:
    std::unique_ptr<TVantoroPlatform> platform_;
    std::unique_ptr<TBookKeepInterface> bookkeep_;
    plat::MessageBoxAnswerer previous_;
};

// The day's orders newest first, with filled and remaining quantities, the rejection's reason;
// the fills under their own tab; the account filter.
TEST_F(ReportFormWindow, ListsTheDaysOrdersNewestFirstWithFillsAndReasons)
{
    ASSERT_NE(nullptr, Working("L0001", "2330", "C", "5000", "600", "2000"));
    ASSERT_NE(nullptr, Working("L0002", "TXFC4", "T", "3", "17000"));
    SendReports({{1,
                  {{13, "2330"},
                   {12, "C"},
                   {9, "L0003"},
                   {17, "S"},
                   {11, "0"},
                   {19, "20240102"},
                   {21, "20240102"},
                   {6, "I"},
                   {24, "E"},
                   {10, "L0003"},
                   {14, "1000"},
                   {16, "700"},
                   {26, plat::Utf8ToCp950("超過漲停價")},
                   {20, "92000.000"}}}});
    ASSERT_NO_FATAL_FAILURE(Open(3));
    EXPECT_EQ(formbuilder::UnboundHandlers(form_), (std::vector<std::string>{}));
    EXPECT_EQ((std::vector<std::string>{"L0003", "L0002", "L0001"}), Column(1));
    EXPECT_EQ((std::vector<std::string>{"賣", "買", "買"}), Column(4));
    EXPECT_EQ("5000", Column(6)[2]);
    EXPECT_EQ("2000", Column(7)[2]);
    EXPECT_EQ("3000", Column(8)[2]);
    EXPECT_EQ("0", Column(8)[0]) << "a rejected order has nothing left";
    EXPECT_NE(std::string::npos, Column(10)[0].find("超過漲停價")) << Column(10)[0];
    EXPECT_FALSE(Column(9)[0].empty());
    ASSERT_EQ(1u, form_->ShownFills().size());
    EXPECT_EQ("L0001", form_->GridFills->Cells(1, 1));
    EXPECT_EQ("2000", form_->GridFills->Cells(6, 1));
    EXPECT_EQ("09:30:00", form_->GridFills->Cells(0, 1).substr(0, 8));
    EXPECT_EQ("09:00:00", Column(0)[2].substr(0, 8));

    // The rejected order cannot be changed; a working one can.
    SelectOrder("L0003");
    EXPECT_FALSE(form_->BtnCancel->isEnabled());
    SelectOrder("L0001");
    EXPECT_TRUE(form_->BtnCancel->isEnabled());
    EXPECT_TRUE(form_->BtnChangePrice->isEnabled());

    // A new report comes on top, live.
    ASSERT_NE(nullptr, Working("L0004", "2330", "C", "1000", "590"));
    ASSERT_TRUE(PumpUntil([&] { return form_->ShownOrders().size() == 4; }));
    EXPECT_EQ("L0004", Column(1)[0]);
    EXPECT_EQ(ReportOf("L0001"), form_->SelectedOrder()) << "the selection stays on its order";
    modulewindows::Shot(form_, "reportform.png");

    form_->PageControl1->SetActivePageIndex(TTReportForm::FillsTab);
    form_->PageControl1Change(form_->PageControl1);
    EXPECT_TRUE(form_->GridFills->isVisible());
    EXPECT_FALSE(form_->GridOrders->isVisible());
    modulewindows::Shot(form_, "reportform-fills.png");
}

// Orders as the market reports them, every report naming the whole order (14 ordered, 120 in
// force, 121 cancelled so far, 38 filled) under the order's own client key: one of 3,000 shares
// cut by 1,000 and then deleted, one of 5,000 filled 2,000, cut 1,000 and the rest deleted. Neither
// has anything left: 剩餘量 0, not counted as changeable, no change button; the first reads as a
// delete done, the second as partly filled, not 全部成交; both at the time they were entered.
TEST_F(ReportFormWindow, OrdersCutAndDeletedHaveNothingLeft)
{
    const auto order = [](const char* no, const char* key) {
        return Pairs{{13, "2330"}, {12, "C"},  {9, no},   {10, no},         {17, "B"},       {11, "0"},
                     {51, "1"},    {195, key}, {24, "Y"}, {19, "20240102"}, {21, "20240102"}};
    };
    const Pairs a = order("P0008", "K8");
    const Pairs b = order("P0009", "K9");
    SendReports(
        {{1,
          With(a,
               {{6, "I"},
                {16, "600"},
                {101, "ROD"},
                {20, "90000.000"},
                {14, "3000"},
                {120, "3000"},
                {121, "0"},
                {38, "0"}})},
         {1,
          With(a,
               {{6, "C"},
                {192, "N"},
                {20, "91000.000"},
                {14, "3000"},
                {15, "1000"},
                {120, "2000"},
                {121, "1000"},
                {38, "0"}})},
         {1, With(a, {{6, "D"}, {20, "92000.000"}, {14, "2000"}, {15, "2000"}, {120, "0"}, {121, "3000"}, {38, "0"}})},
         {1,
          With(b,
               {{6, "I"},
                {16, "600"},
                {101, "ROD"},
                {20, "93000.000"},
                {14, "5000"},
                {120, "5000"},
                {121, "0"},
                {38, "0"}})},
         {2, With(b, {{6, "I"}, {36, "1"}, {38, "2000"}, {16, "S600"}, {20, "93100"}, {39, "09310000"}})},
         {1,
          With(b,
               {{6, "C"},
                {192, "N"},
                {20, "94000.000"},
                {14, "5000"},
                {15, "1000"},
                {120, "4000"},
                {121, "1000"},
                {38, "2000"}})},
         {1,
          With(
              b,
              {{6, "D"}, {20, "95000.000"}, {14, "2000"}, {15, "2000"}, {120, "2000"}, {121, "3000"}, {38, "2000"}})}});
    ASSERT_NO_FATAL_FAILURE(Open(2));
    EXPECT_EQ((std::vector<std::string>{"P0009", "P0008"}), Column(1));
    EXPECT_EQ((std::vector<std::string>{"0", "0"}), Column(8));
    EXPECT_EQ("2000", Column(7)[0]);
    EXPECT_EQ("09:30:00", Column(0)[0].substr(0, 8)) << "the time it was entered";
    EXPECT_EQ("09:00:00", Column(0)[1].substr(0, 8));
    const std::string deleted = Column(9)[1];
    EXPECT_NE(std::string::npos, deleted.find("刪單")) << deleted;
    const std::string partly = Column(9)[0];
    EXPECT_EQ(std::string::npos, partly.find("全部")) << partly;
    EXPECT_NE(std::string::npos, partly.find("部分")) << partly;
    EXPECT_NE(std::string::npos, form_->LabelCount->Caption().find("可刪改 0 筆")) << form_->LabelCount->Caption();
    for (const char* no : {"P0008", "P0009"}) {
        SelectOrder(no);
        EXPECT_FALSE(form_->BtnCancel->isEnabled()) << no;
        EXPECT_FALSE(form_->BtnChangeQty->isEnabled()) << no;
    }
    EXPECT_FALSE(form_->BtnCancelAll->isEnabled());
}

// The counts stand whole in the window at every width, beside the buttons or, where the top
// line has no room (庫存轉批次 shown in a tiled window), on the tab line right of the tabs: they
// were cut at the window's edge.
TEST_F(ReportFormWindow, CountsStandWholeBesideTheButtonsOrTheTabs)
{
    ASSERT_NE(nullptr, Working("S0001", "2330", "C", "5000", "600", "2000"));
    ASSERT_NO_FATAL_FAILURE(Open(1));
    const auto inForm = [&](const QWidget* w) { return QRect(w->mapTo(form_, QPoint(0, 0)), w->size()); };
    for (int width : {900, 745, 560})
        for (bool toBatch : {false, true}) {
            form_->BtnToBatch->SetVisible(toBatch);
            form_->resize(width, 320);
            QApplication::processEvents();
            const QRect counts = inForm(form_->LabelCount);
            const std::string at = std::to_string(width) + (toBatch ? " with 庫存轉批次" : "");
            EXPECT_TRUE(form_->LabelCount->isVisible()) << at;
            EXPECT_GE(counts.left(), 0) << at;
            EXPECT_LE(counts.right(), form_->width() - 1) << at;
            EXPECT_GE(counts.width(), form_->LabelCount->fontMetrics().horizontalAdvance(form_->LabelCount->text()))
                << at;
            for (const QWidget* control :
                 std::initializer_list<const QWidget*>{form_->cbbAcct, form_->BtnChangePrice, form_->BtnChangeQty,
                                                       form_->BtnCancel, form_->BtnCancelAll, form_->BtnToBatch})
                if (control->isVisible()) {
                    EXPECT_FALSE(counts.intersects(inForm(control)))
                        << at << ": " << control->objectName().toStdString();
                }
            QTabBar* tabs = form_->PageControl1->Tabs();
            const QRect lastTab(tabs->mapTo(form_, tabs->tabRect(tabs->count() - 1).topLeft()),
                                tabs->tabRect(tabs->count() - 1).size());
            EXPECT_FALSE(counts.intersects(lastTab)) << at;
        }
    EXPECT_NE(std::string::npos, form_->LabelCount->text().toStdString().find("可刪改")) << "the counts themselves";
}

// While the link is down the lists keep their rows, greyed and not to be acted on, under a
// header that says so, until the link's day's reports replace them.
TEST_F(ReportFormWindow, RowsStayWhileTheLinkIsDown)
{
    ASSERT_NE(nullptr, Working("S0001", "2330", "C", "5000", "600", "2000"));
    ASSERT_NE(nullptr, Working("S0002", "TXFC4", "T", "3", "17000"));
    ASSERT_NO_FATAL_FAILURE(Open(2));
    SelectOrder("S0002");
    ASSERT_TRUE(form_->BtnCancel->isEnabled());
    SendMessage(form_->Handle(), WM_BOOKKEEPNOTICE, NoticeKind(1001, 2), 0);
    EXPECT_TRUE(form_->ShownOrders().empty());
    EXPECT_EQ((std::vector<std::string>{"S0002", "S0001"}),
              (std::vector<std::string>{form_->GridOrders->Cells(1, 1), form_->GridOrders->Cells(1, 2)}));
    EXPECT_EQ("S0001", form_->GridFills->Cells(1, 1));
    EXPECT_NE(std::string::npos, form_->LabelCount->Caption().find("連線中斷")) << form_->LabelCount->Caption();
    EXPECT_FALSE(form_->BtnCancel->isEnabled());
    EXPECT_FALSE(form_->BtnCancelAll->isEnabled());
    TCellBrush brush;
    TCellFont font;
    form_->GridOrders->CellColors(1, 1, 0, brush, font);
    EXPECT_EQ(clGray, font.Color) << "greyed";

    // The day's reports in again: the list is the link's once more.
    SendMessage(form_->Handle(), WM_BOOKKEEPNOTICE, NoticeKind(1, 109), 0);
    ASSERT_TRUE(PumpUntil([&] { return form_->ShownOrders().size() == 2; }));
    EXPECT_EQ(std::string::npos, form_->LabelCount->Caption().find("連線中斷")) << form_->LabelCount->Caption();
}

// Price, quantity and cancel of a resting stock order, each through the dialog: nothing goes when
// the dialog is cancelled; the Delete key and the pop-up menu open the same dialog.
TEST_F(ReportFormWindow, ChangesPriceQuantityAndCancelsThroughTheDialog)
{
    ASSERT_NE(nullptr, Working("S0001", "2330", "C", "5000", "600"));
    ASSERT_NO_FATAL_FAILURE(Open(1));
    ASSERT_NO_FATAL_FAILURE(SelectOrder("S0001"));

    // Cancelled in the dialog: nothing is sent.
    EXPECT_TRUE(WithDialog([&] { form_->BtnChangePrice->Click(); }, [](QWidget* d) { Press(d, "BitBtn2"); }));
    EXPECT_EQ(0u, ChangesOf("S0001"));

    // Each button opens the dialog with the caret in its field already: keys typed as soon as the
    // dialog is up go there.
    EXPECT_TRUE(WithDialog([&] { form_->BtnChangePrice->Click(); },
                           [](QWidget* d) {
                               EXPECT_EQ(d->findChild<TEdit*>("EditPrice"), d->focusWidget()) << "改價 on the price";
                               Set(d, "EditPrice", "590");
                               Press(d, "BitBtn1");
                           }));
    ASSERT_TRUE(PumpUntil([&] { return ChangesOf("S0001") == 1; }));
    std::map<int, std::string> change = Changes("S0001")[0];
    EXPECT_EQ("C", change[6]);
    EXPECT_EQ("Y", change[192]) << "a price change";
    EXPECT_EQ("590", Trimmed(change[16]));

    EXPECT_TRUE(WithDialog([&] { form_->BtnChangeQty->Click(); },
                           [](QWidget* d) {
                               auto* quantity = d->findChild<TEdit*>("EditQty");
                               ASSERT_NE(nullptr, quantity);
                               EXPECT_EQ(quantity, d->focusWidget()) << "改量 opens on the quantity";
                               if (QWidget* caret = d->focusWidget())
                                   QTest::keyClicks(caret, "2");
                               EXPECT_EQ("2", quantity->Text());
                               Set(d, "EditQty", "2"); // closes the dialog whatever the keys reached
                               Press(d, "BitBtn1");
                           }));
    ASSERT_TRUE(PumpUntil([&] { return ChangesOf("S0001") == 2; }));
    change = Changes("S0001")[1];
    EXPECT_EQ("C", change[6]);
    EXPECT_EQ("N", change[192]);
    EXPECT_EQ("2000", change[15]) << "two lots cut, in shares";

    // The Delete key on the list, then the dialog's own confirmation.
    form_->GridOrders->setFocus();
    EXPECT_TRUE(WithDialog([&] { QTest::keyClick(form_->GridOrders, Qt::Key_Delete); },
                           [](QWidget* d) { Press(d, "BitBtn1"); }));
    ASSERT_TRUE(PumpUntil([&] { return ChangesOf("S0001") == 3; }));
    change = Changes("S0001")[2];
    EXPECT_EQ("D", change[6]);
    EXPECT_EQ("5000", change[15]);

    // A right click on the order's row pops up the menu; its cancel opens the dialog too, and
    // cancelled there, nothing more goes.
    TPopupMenu* menu = form_->OrderMenu();
    ASSERT_NE(nullptr, menu);
    std::vector<std::string> captions;
    for (TMenuItem* item : menu->Items)
        captions.push_back(item->Caption);
    EXPECT_EQ((std::vector<std::string>{"改價", "改量", "刪單", "-", "全部刪單"}), captions);
    const TRect cell = form_->GridOrders->CellRect(3, 1);
    const QPoint at = form_->GridOrders->viewport()->mapFrom(
        form_->GridOrders, QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    QTest::mouseClick(form_->GridOrders->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QMenu* shown = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                shown = m;
        return shown != nullptr;
    }));
    QAction* cancel = nullptr;
    for (QAction* a : shown->actions())
        if (a->text().toStdString() == "刪單")
            cancel = a;
    ASSERT_NE(nullptr, cancel);
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_TRUE(WithDialog([&] { cancel->trigger(); }, [](QWidget* d) { Press(d, "BitBtn2"); }));
    EXPECT_EQ(3u, ChangesOf("S0001"));
}

// A futures price change is a delete and a new order: the delete goes at once, the new order at
// the new price only after the server took the delete; a refused delete sends no new order.
TEST_F(ReportFormWindow, FuturesPriceChangeReentersOnlyAfterTheDelete)
{
    ASSERT_NE(nullptr, Working("F0001", "TXFC4", "T", "3", "17000"));
    ASSERT_NO_FATAL_FAILURE(Open(1));
    ASSERT_NO_FATAL_FAILURE(SelectOrder("F0001"));
    records::ReportEntry* node = ReportOf("F0001");
    EXPECT_TRUE(WithDialog([&] { form_->BtnChangePrice->Click(); },
                           [](QWidget* d) {
                               Set(d, "EditPrice", "17100");
                               Press(d, "BitBtn1");
                           }));
    ASSERT_TRUE(PumpUntil([&] { return ChangesOf("F0001") == 1; }));
    EXPECT_EQ("D", Changes("F0001")[0][6]);
    EXPECT_EQ("3", Changes("F0001")[0][15]);
    EXPECT_TRUE(form_->Reentries().Watching(node));
    ASSERT_NE(nullptr, bookkeep::GetOrdFormObj(TReentryWatch::KeyOf(node)));
    EXPECT_FALSE(form_->BtnChangePrice->isEnabled()) << "no second change while its delete is on its way";
    // Other reports do not send it.
    ASSERT_NE(nullptr, Working("F0009", "2330", "C", "1000", "600"));
    EXPECT_TRUE(server_.NewOrders("TXFC4").empty());

    ASSERT_NO_FATAL_FAILURE(AnswerDelete("F0001", "TXFC4", "T", "3"));
    ASSERT_TRUE(PumpUntil([&] { return server_.NewOrders("TXFC4").size() == 1; }));
    std::map<int, std::string> order = server_.NewOrders("TXFC4")[0];
    EXPECT_EQ("17100", Trimmed(order[16]));
    EXPECT_EQ("3", order[14]);
    EXPECT_EQ("B", order[17]);
    EXPECT_FALSE(form_->Reentries().Watching(node));
    EXPECT_EQ(nullptr, bookkeep::GetOrdFormObj(TReentryWatch::KeyOf(node)));
    // A second answer of the same delete sends nothing more.
    ASSERT_NO_FATAL_FAILURE(AnswerDelete("F0001", "TXFC4", "T", "3"));
    EXPECT_EQ(1u, server_.NewOrders("TXFC4").size());

    // The server refuses the next one's delete: the order stands and no new order goes.
    ASSERT_NE(nullptr, Working("F0002", "TXFC4", "T", "2", "17000"));
    ASSERT_TRUE(PumpUntil([&] { return ReportOf("F0002") && form_->SelectOrder(ReportOf("F0002")); }));
    EXPECT_TRUE(WithDialog([&] { form_->BtnChangePrice->Click(); },
                           [](QWidget* d) {
                               Set(d, "EditPrice", "16900");
                               Press(d, "BitBtn1");
                           }));
    ASSERT_TRUE(PumpUntil([&] { return ChangesOf("F0002") == 1; }));
    SendReports({{1,
                  {{13, "TXFC4"},
                   {12, "T"},
                   {9, "F0002"},
                   {17, "B"},
                   {11, "0"},
                   {19, "20240102"},
                   {21, "20240102"},
                   {6, "D"},
                   {24, "E"},
                   {10, "F0002"},
                   {14, "2"},
                   {15, "2"},
                   {26, plat::Utf8ToCp950("委託已成交")},
                   {20, "91500.000"}}}});
    ASSERT_TRUE(PumpUntil([&] { return !form_->Reentries().Watching(ReportOf("F0002")); }));
    EXPECT_EQ(nullptr, bookkeep::GetOrdFormObj(TReentryWatch::KeyOf(ReportOf("F0002"))));
    EXPECT_EQ(1u, server_.NewOrders("TXFC4").size());
    EXPECT_NE(std::string::npos, form_->StatusText().find("未重新下單")) << form_->StatusText();

    // The link goes down while a delete is on its way: its new order is dropped and said so.
    ASSERT_NE(nullptr, Working("F0003", "TXFC4", "T", "1", "17000"));
    ASSERT_TRUE(PumpUntil([&] { return ReportOf("F0003") && form_->SelectOrder(ReportOf("F0003")); }));
    EXPECT_TRUE(WithDialog([&] { form_->BtnChangePrice->Click(); },
                           [](QWidget* d) {
                               Set(d, "EditPrice", "16950");
                               Press(d, "BitBtn1");
                           }));
    records::ReportEntry* third = ReportOf("F0003");
    ASSERT_TRUE(PumpUntil([&] { return ChangesOf("F0003") == 1; }));
    ASSERT_TRUE(form_->Reentries().Watching(third));
    SendMessage(form_->Handle(), WM_BOOKKEEPNOTICE, NoticeKind(1001, 2), 0);
    EXPECT_FALSE(form_->Reentries().Watching(third));
    EXPECT_EQ(nullptr, bookkeep::GetOrdFormObj(TReentryWatch::KeyOf(third)));
    EXPECT_NE(std::string::npos, form_->StatusText().find("連線中斷")) << form_->StatusText();
    EXPECT_TRUE(form_->ShownOrders().empty());
}

// A stock order's price changed together with a cut (2 of 5 lots) is carried out as a delete of
// what is left and a new order of the other 3 lots at the new price, in shares, once the server
// took the delete.
TEST_F(ReportFormWindow, StockPriceChangeWithACutReentersTheRestInShares)
{
    ASSERT_NE(nullptr, Working("C0001", "2330", "C", "5000", "600"));
    ASSERT_NO_FATAL_FAILURE(Open(1));
    ASSERT_NO_FATAL_FAILURE(SelectOrder("C0001"));
    EXPECT_TRUE(WithDialog([&] { form_->BtnChangePrice->Click(); },
                           [](QWidget* d) {
                               Set(d, "EditPrice", "590");
                               Set(d, "EditQty", "2");
                               Press(d, "BitBtn1");
                           }));
    ASSERT_TRUE(PumpUntil([&] { return ChangesOf("C0001") == 1; }));
    EXPECT_EQ("D", Changes("C0001")[0][6]);
    EXPECT_EQ("5000", Changes("C0001")[0][15]);
    EXPECT_TRUE(server_.NewOrders("2330").empty()) << "not before the delete is taken";
    ASSERT_NO_FATAL_FAILURE(AnswerDelete("C0001", "2330", "C", "5000"));
    ASSERT_TRUE(PumpUntil([&] { return server_.NewOrders("2330").size() == 1; }));
    std::map<int, std::string> order = server_.NewOrders("2330")[0];
    EXPECT_EQ("590", Trimmed(order[16]));
    EXPECT_EQ("3000", order[14]);
    EXPECT_EQ("C", order[12]);
}

// 全部刪單 deletes every working order of the shown account after one confirmation; declined,
// nothing goes.
TEST_F(ReportFormWindow, CancelAllDeletesEveryWorkingOrderAfterConfirmation)
{
    ASSERT_NE(nullptr, Working("A0001", "2330", "C", "2000", "600"));
    ASSERT_NE(nullptr, Working("A0002", "TXFC4", "T", "2", "17000"));
    ASSERT_NE(nullptr, Working("A0003", "2330", "C", "1000", "600", "1000"));
    ASSERT_NO_FATAL_FAILURE(Open(3));
    ASSERT_GE(form_->cbbAcct->ItemCount(), 2);
    form_->cbbAcct->SetItemIndex(1);
    form_->cbbAcctChange(form_->cbbAcct);
    ASSERT_NE(nullptr, form_->ShownAccount());
    EXPECT_EQ(3u, form_->ShownOrders().size());

    BoxAnswer = IDNO;
    form_->BtnCancelAll->Click();
    ASSERT_EQ(1u, Boxes.size());
    EXPECT_NE(std::string::npos, Boxes[0].find("2 筆")) << Boxes[0];
    EXPECT_EQ(0u, ChangesOf("A0001") + ChangesOf("A0002"));

    BoxAnswer = IDYES;
    form_->BtnCancelAll->Click();
    ASSERT_TRUE(PumpUntil([&] { return ChangesOf("A0001") == 1 && ChangesOf("A0002") == 1; }));
    EXPECT_EQ("D", Changes("A0001")[0][6]);
    EXPECT_EQ("2000", Changes("A0001")[0][15]);
    EXPECT_EQ("2", Changes("A0002")[0][15]);
    EXPECT_EQ(0u, ChangesOf("A0003")) << "a filled order has nothing to delete";
}

// The columns' widths, the tab and the account come back from the param stream; a stream of
// another class or with damaged widths changes nothing harmful.
TEST_F(ReportFormWindow, KeepsColumnsTabAndAccountInTheParamStream)
{
    ASSERT_NE(nullptr, Working("P0001", "2330", "C", "2000", "600"));
    ASSERT_NO_FATAL_FAILURE(Open(1));
    form_->GridOrders->SetColWidths(3, 133);
    form_->GridFills->SetColWidths(5, 91);
    form_->PageControl1->SetActivePageIndex(TTReportForm::FillsTab);
    form_->cbbAcct->SetItemIndex(1);
    form_->cbbAcctChange(form_->cbbAcct);
    TMemoryStream saved;
    form_->ExportParam(&saved);
    form_->Free();
    form_ = nullptr;

    ASSERT_NO_FATAL_FAILURE(Open(1));
    form_->ImportParam(&saved);
    EXPECT_EQ(133, form_->GridOrders->ColWidths(3));
    EXPECT_EQ(91, form_->GridFills->ColWidths(5));
    EXPECT_EQ(TTReportForm::FillsTab, form_->PageControl1->ActivePageIndex());
    EXPECT_TRUE(form_->GridFills->isVisible());
    EXPECT_NE(nullptr, form_->ShownAccount());
    EXPECT_EQ(1, form_->cbbAcct->ItemIndex());

    TMemoryStream other;
    const std::string text = "[HeadInfo]\r\nClassName=TOther\r\n[OrderColumns]\r\nWidth3=5\r\n";
    other.Write(text.data(), static_cast<int>(text.size()));
    form_->ImportParam(&other);
    EXPECT_EQ(133, form_->GridOrders->ColWidths(3));
    TMemoryStream damaged;
    const std::string bad = "[HeadInfo]\r\nClassName=TTReportForm\r\n[OrderColumns]\r\nWidth3=999999\r\n";
    damaged.Write(bad.data(), static_cast<int>(bad.size()));
    form_->ImportParam(&damaged);
    EXPECT_EQ(2000, form_->GridOrders->ColWidths(3));
    form_->ImportParam(nullptr);
    TMemoryStream empty;
    form_->ImportParam(&empty);
}

// The 庫存 tab: a long of one TXFD4 contract bought at 22802, as the order server's positions
// tell it (2-6), shows with its average cost; at the quote's last price 22803 its unrealised
// profit is one point of the product's point value (200). The tab is kept in the param stream.
TEST_F(ReportFormWindow, PositionsTabShowsTheLongWithItsProfitAtTheLastPrice)
{
    Pairs product = Product("2", "0", "TXF", "台指");
    product.emplace_back(72, "200");
    ASSERT_NO_FATAL_FAILURE(PushList(2, 4, {product}));
    ASSERT_NO_FATAL_FAILURE(Download(2, 0, {Contract("TXFD4", "TXF", "202404", "20240417")}));
    records::TQuoteSymbolRecord quote = QuoteOf(2, "TXFD4", 22803);

    ASSERT_NO_FATAL_FAILURE(Open(0));
    form_->QuoteLookup = [&](const records::TSymbolKey& key) {
        return std::string(key.sno) == "TXFD4" ? &quote : nullptr;
    };
    form_->PageControl1->SetActivePageIndex(TTReportForm::PositionsTab);
    form_->PageControl1Change(form_->PageControl1);
    EXPECT_TRUE(form_->GridPositions->isVisible());
    EXPECT_FALSE(form_->GridOrders->isVisible());
    ASSERT_TRUE(server_.PushPositions(6, AccountOf('T', "2222222"),
                                      {{{51, "2"},
                                        {32, "7"},
                                        {13, "TXFD4"},
                                        {11, "0"},
                                        {79, "NTD"},
                                        {60, "2"},
                                        {64, "2"},
                                        {17, "B"},
                                        {65, "1"},
                                        {66, "4560400"},
                                        {64, "5"},
                                        {17, "B"},
                                        {65, "22802"}}}));
    ASSERT_TRUE(PumpUntil([&] { return form_->ShownPositions().size() == 1; })) << form_->ShownPositions().size();
    TAdvStringGrid* g = form_->GridPositions;
    EXPECT_EQ("TXFD4", g->Cells(1, 1));
    EXPECT_EQ("期貨", g->Cells(2, 1));
    EXPECT_EQ("多", g->Cells(3, 1));
    EXPECT_EQ("1", g->Cells(4, 1));
    EXPECT_EQ("22802", g->Cells(5, 1).substr(0, 5));
    EXPECT_EQ("22803", g->Cells(6, 1).substr(0, 5));
    EXPECT_EQ("200", g->Cells(7, 1));
    // The account stands whole beside the check box that moves the holding to the batch box.
    EXPECT_GE(g->ColWidths(0), g->style()->pixelMetric(QStyle::PM_IndicatorWidth) + g->TextWidth(g->Cells(0, 1)) + 12)
        << g->Cells(0, 1);
    modulewindows::Shot(form_, "reportform-positions.png");

    TMemoryStream saved;
    form_->ExportParam(&saved);
    form_->PageControl1->SetActivePageIndex(TTReportForm::OrdersTab);
    form_->ImportParam(&saved);
    EXPECT_EQ(TTReportForm::PositionsTab, form_->PageControl1->ActivePageIndex());
}

// A stock position after the day's buys and sells: two lots of 2330 bought at 600, one sold at 612;
// the server's positions tell one lot held at 600. Its row shows the lot, the cost, the last
// price 615 with the unrealised 15,000 and the realised 12,000 of the sale. A futures round trip
// (two TXFD4 bought at 17000, sold at 17010, point value 200) leaves nothing held and a row of
// its own with the realised 4,000.
TEST_F(ReportFormWindow, PositionsTabShowsAStockPositionAndWhatTheDaysFillsRealised)
{
    Pairs product = Product("2", "0", "TXF", "台指");
    product.emplace_back(72, "200");
    ASSERT_NO_FATAL_FAILURE(PushList(2, 4, {product}));
    ASSERT_NO_FATAL_FAILURE(Download(2, 0, {Contract("TXFD4", "TXF", "202404", "20240417")}));
    ASSERT_NO_FATAL_FAILURE(Filled("B0001", "2330", "C", "B", "2000", "600", "093000"));
    ASSERT_NO_FATAL_FAILURE(Filled("B0002", "2330", "C", "S", "1000", "612", "100000"));
    ASSERT_NO_FATAL_FAILURE(Filled("B0003", "TXFD4", "T", "B", "2", "17000", "093100"));
    ASSERT_NO_FATAL_FAILURE(Filled("B0004", "TXFD4", "T", "S", "2", "17010", "094500"));
    std::map<std::string, records::TQuoteSymbolRecord> quotes;
    for (const auto& [code, exchange, last] : {std::tuple{"2330", 1, 615.0}, std::tuple{"TXFD4", 2, 17020.0}}) {
        quotes[code] = QuoteOf(static_cast<std::uint16_t>(exchange), code, last);
    }
    ASSERT_NO_FATAL_FAILURE(Open(4));
    form_->QuoteLookup = [&](const records::TSymbolKey& key) {
        const auto it = quotes.find(key.sno);
        return it == quotes.end() ? nullptr : &it->second;
    };
    form_->PageControl1->SetActivePageIndex(TTReportForm::PositionsTab);
    form_->PageControl1Change(form_->PageControl1);
    ASSERT_TRUE(server_.PushPositions(
        6, AccountOf('T', "2222222"),
        {{{51, "1"}, {32, "1"},    {13, "2330"},    {11, "0"}, {79, "NTD"}, {60, "4"},    {64, "2"},
          {17, "B"}, {65, "2000"}, {66, "1200000"}, {64, "2"}, {17, "S"},   {65, "1000"}, {66, "612000"},
          {64, "4"}, {17, "B"},    {65, "1000"},    {66, "0"}, {64, "5"},   {17, "B"},    {65, "600"}}}));
    TAdvStringGrid* g = form_->GridPositions;
    // Before the server's positions the fills alone give each symbol a closed row; then the lot held.
    ASSERT_TRUE(PumpUntil([&] {
        return form_->ShownPositions().size() == 2 && (g->Cells(4, 1) == "1" || g->Cells(4, 2) == "1");
    })) << form_->ShownPositions().size();
    EXPECT_EQ("已實現損益", g->Cells(8, 0));
    int stock = 0;
    int futures = 0;
    for (int r = 1; r <= 2; ++r)
        (g->Cells(1, r) == "2330" ? stock : futures) = r;
    ASSERT_TRUE(stock && futures);
    EXPECT_EQ("現股", g->Cells(2, stock));
    EXPECT_EQ("多", g->Cells(3, stock));
    EXPECT_EQ("1", g->Cells(4, stock)) << "lots";
    EXPECT_EQ("600", g->Cells(5, stock).substr(0, 3));
    EXPECT_EQ("615", g->Cells(6, stock).substr(0, 3));
    EXPECT_EQ("15,000", g->Cells(7, stock));
    EXPECT_EQ("12,000", g->Cells(8, stock));
    EXPECT_EQ("TXFD4", g->Cells(1, futures));
    EXPECT_EQ("期貨", g->Cells(2, futures));
    EXPECT_EQ("--", g->Cells(3, futures));
    EXPECT_EQ("0", g->Cells(4, futures));
    EXPECT_EQ("17020", g->Cells(6, futures).substr(0, 5));
    EXPECT_EQ("--", g->Cells(7, futures));
    EXPECT_EQ("4,000", g->Cells(8, futures));
    modulewindows::Shot(form_, "reportform-realised.png");

    // The rest sold lower: the realised profit counts it at the same cost.
    ASSERT_NO_FATAL_FAILURE(Filled("B0005", "2330", "C", "S", "1000", "590", "110000"));
    ASSERT_TRUE(PumpUntil([&] { return g->Cells(8, stock) == "2,000"; })) << g->Cells(8, stock);
}

// The cost of the shares still held, and the profit from it, by the rule the realised profit
// follows: 2330 bought one lot at 600, sold at 612, bought again at 620; the server's average of
// every buy is 610. The lot held cost 620: at 625 it shows 5,000 unrealised beside the 12,000
// realised, 17,000 together, what the cash says (sold 612,000 + worth 625,000 - bought 1,220,000).
TEST_F(ReportFormWindow, PositionsTabCostIsThatOfTheSharesStillHeld)
{
    ASSERT_NO_FATAL_FAILURE(Filled("H0001", "2330", "C", "B", "1000", "600", "093000"));
    ASSERT_NO_FATAL_FAILURE(Filled("H0002", "2330", "C", "S", "1000", "612", "100000"));
    ASSERT_NO_FATAL_FAILURE(Filled("H0003", "2330", "C", "B", "1000", "620", "103000"));
    records::TQuoteSymbolRecord quote = QuoteOf(1, "2330", 625);
    ASSERT_NO_FATAL_FAILURE(Open(3));
    form_->QuoteLookup = [&](const records::TSymbolKey& key) {
        return std::string(key.sno) == "2330" ? &quote : nullptr;
    };
    form_->PageControl1->SetActivePageIndex(TTReportForm::PositionsTab);
    form_->PageControl1Change(form_->PageControl1);
    ASSERT_TRUE(server_.PushPositions(
        34, AccountOf('T', "2222222"),
        {{{51, "1"}, {32, "1"},    {13, "2330"},    {11, "0"}, {79, "NTD"}, {60, "4"},    {64, "2"},
          {17, "B"}, {65, "2000"}, {66, "1220000"}, {64, "2"}, {17, "S"},   {65, "1000"}, {66, "612000"},
          {64, "4"}, {17, "B"},    {65, "1000"},    {66, "0"}, {64, "5"},   {17, "B"},    {65, "610"}}}));
    TAdvStringGrid* g = form_->GridPositions;
    ASSERT_TRUE(PumpUntil([&] { return form_->ShownPositions().size() == 1 && g->Cells(4, 1) == "1"; }))
        << form_->ShownPositions().size() << " " << g->Cells(4, 1);
    EXPECT_EQ("620", g->Cells(5, 1).substr(0, 3));
    EXPECT_EQ("5,000", g->Cells(7, 1));
    EXPECT_EQ("12,000", g->Cells(8, 1));
}

// A lot of 2330 from earlier days at 600, sold whole today at 612: the sale realised 12,000 at
// the cost the window last saw, though the server no longer tells a cost once nothing is held;
// a window that never saw the cost shows the profit as unknown, not the whole proceeds.
TEST_F(ReportFormWindow, AnEarlierHoldingSoldWholeRealisesAtItsLastCost)
{
    ASSERT_NO_FATAL_FAILURE(Open(0));
    form_->PageControl1->SetActivePageIndex(TTReportForm::PositionsTab);
    form_->PageControl1Change(form_->PageControl1);
    TAdvStringGrid* g = form_->GridPositions;
    ASSERT_TRUE(server_.PushPositions(6, AccountOf('T', "2222222"),
                                      {{{51, "1"},
                                        {32, "1"},
                                        {13, "2330"},
                                        {11, "0"},
                                        {79, "NTD"},
                                        {60, "3"},
                                        {64, "0"},
                                        {17, "B"},
                                        {65, "1000"},
                                        {64, "4"},
                                        {17, "B"},
                                        {65, "1000"},
                                        {64, "5"},
                                        {17, "B"},
                                        {65, "600"}}}));
    ASSERT_TRUE(PumpUntil([&] { return form_->ShownPositions().size() == 1 && g->Cells(4, 1) == "1"; }))
        << form_->ShownPositions().size();
    ASSERT_NO_FATAL_FAILURE(Filled("E0001", "2330", "C", "S", "1000", "612", "100000"));
    const Pairs sold = {{51, "1"},      {32, "1"}, {13, "2330"}, {11, "0"}, {79, "NTD"}, {60, "3"},
                        {64, "0"},      {17, "B"}, {65, "1000"}, {64, "2"}, {17, "S"},   {65, "1000"},
                        {66, "612000"}, {64, "4"}, {17, "B"},    {65, "0"}};
    ASSERT_TRUE(server_.PushPositions(34, AccountOf('T', "2222222"), {sold}));
    ASSERT_TRUE(PumpUntil([&] { return g->Cells(4, 1) == "0"; })) << g->Cells(4, 1);
    EXPECT_EQ("12,000", g->Cells(8, 1));

    // A window opened after the sale never saw the cost.
    form_->Free();
    form_ = nullptr;
    ASSERT_NO_FATAL_FAILURE(Open(1));
    form_->PageControl1->SetActivePageIndex(TTReportForm::PositionsTab);
    form_->PageControl1Change(form_->PageControl1);
    g = form_->GridPositions;
    ASSERT_TRUE(PumpUntil([&] { return form_->ShownPositions().size() == 1 && g->Cells(4, 1) == "0"; }))
        << form_->ShownPositions().size();
    EXPECT_EQ("--", g->Cells(8, 1));
}

// A vertical spread sold on its first leg and bought on its second, filled on both: its order's
// row shows both contracts and both sides, a line each, and each leg's fill is a row of its own
// with its contract, side and price. A holding of whole lots and odd shares (1,000 under market
// kind 1 and 49 under the odd lots' kind 3, both at 1060) shows as the 1,049 shares it is, at
// that cost, its profit at the last price 1070 taken on all of them.
TEST_F(ReportFormWindow, ACombinationShowsBothLegsAndAMixedHoldingItsShares)
{
    const Pairs order = {{13, "TXO22900A4"}, {12, "O"},           {9, "C0001"},
                         {17, "S"},          {11, "0"},           {19, "20240102"},
                         {21, "20240102"},   {102, "INPSS0101S"}, {103, "O_TXO22800A4_B_1"}};
    const auto leg = [&](const char* symbol, const char* side, const char* number, const char* price) {
        Pairs fill = With(order, {{10, "C0001"}, {36, "1"}, {34, number}, {38, "1"}, {16, price}, {39, "09300000"}});
        for (auto& [tag, value] : fill)
            if (tag == 13)
                value = symbol;
            else if (tag == 17)
                value = side;
        fill.erase(std::remove_if(fill.begin(), fill.end(), [](const auto& p) { return p.first == 103; }), fill.end());
        return fill;
    };
    SendReports(
        {{1,
          With(order, {{6, "I"}, {24, "Y"}, {10, "C0001"}, {14, "1"}, {16, "S20"}, {101, "IOC"}, {20, "93000.000"}})},
         {2, leg("TXO22900A4", "S", "1", "S238")},
         {2, leg("TXO22800A4", "B", "2", "S257")}});
    records::TQuoteSymbolRecord quote = QuoteOf(1, "2330", 1070);
    ASSERT_NO_FATAL_FAILURE(Open(1));
    EXPECT_EQ("TXO22900A4\nTXO22800A4", form_->GridOrders->Cells(3, 1));
    EXPECT_EQ("賣\n買", form_->GridOrders->Cells(4, 1));
    EXPECT_EQ(2 * form_->GridOrders->DefaultRowHeight(), form_->GridOrders->RowHeights(1));
    EXPECT_EQ("1", form_->GridOrders->Cells(7, 1)) << "one spread filled";
    ASSERT_EQ(2u, form_->ShownFills().size());
    std::vector<std::string> fills;
    for (int r = 1; r <= 2; ++r)
        fills.push_back(form_->GridFills->Cells(3, r) + " " + form_->GridFills->Cells(4, r) + " " +
                        Trimmed(form_->GridFills->Cells(5, r)));
    std::sort(fills.begin(), fills.end());
    EXPECT_EQ((std::vector<std::string>{"TXO22800A4 買 257", "TXO22900A4 賣 238"}), fills);
    modulewindows::Shot(form_, "reportform-combination.png");

    form_->QuoteLookup = [&](const records::TSymbolKey& key) {
        return std::string(key.sno) == "2330" ? &quote : nullptr;
    };
    form_->PageControl1->SetActivePageIndex(TTReportForm::PositionsTab);
    form_->PageControl1Change(form_->PageControl1);
    const Pairs head = {{51, "1"}, {13, "2330"}, {11, "0"}, {79, "NTD"}};
    ASSERT_TRUE(server_.PushPositions(
        34, AccountOf('T', "2222222"),
        {With(With(head, {{32, "1"}}),
              {{60, "2"}, {64, "4"}, {17, "B"}, {65, "1000"}, {66, "0"}, {64, "5"}, {17, "B"}, {65, "1060"}}),
         With(With(head, {{32, "3"}}),
              {{60, "2"}, {64, "4"}, {17, "B"}, {65, "49"}, {66, "0"}, {64, "5"}, {17, "B"}, {65, "1060"}})}));
    TAdvStringGrid* g = form_->GridPositions;
    int stock = 0;
    ASSERT_TRUE(PumpUntil([&] {
        for (int r = 1; r <= static_cast<int>(form_->ShownPositions().size()); ++r)
            if (g->Cells(1, r) == "2330" && g->Cells(4, r) == "1,049股")
                stock = r;
        return stock > 0;
    })) << g->Cells(4, 1);
    EXPECT_EQ("現股", g->Cells(2, stock));
    EXPECT_EQ("1060", g->Cells(5, stock).substr(0, 4));
    EXPECT_EQ("10,490", g->Cells(7, stock));
    modulewindows::Shot(form_, "reportform-oddshares.png");
}

// A calendar spread as the market reports it, selling its first leg and buying its second: each
// leg's fill shows its own side in the fills tab.
TEST_F(ReportFormWindow, EachLegsFillShowsItsOwnSide)
{
    const Pairs order = {{9, "000003"},    {10, "000003"},  {11, "0"},   {12, "O"},           {13, "TXO22800A7"},
                         {17, "S"},        {51, "2"},       {195, "K3"}, {102, "TXO22800A7"}, {103, "O_TXO22800B7_B_1"},
                         {19, "20240102"}, {21, "20240102"}};
    const auto leg = [&](const char* symbol, const char* side, const char* number, const char* price) {
        Pairs fill = order;
        fill.erase(std::remove_if(fill.begin(), fill.end(), [](const auto& p) { return p.first == 103; }), fill.end());
        for (auto& [tag, value] : fill)
            if (tag == 13)
                value = symbol;
            else if (tag == 17)
                value = side;
        return With(fill,
                    {{34, number}, {16, price}, {38, "1"}, {36, "1"}, {24, "Y"}, {20, "93001"}, {39, "09300100"}});
    };
    SendReports({{1,
                  With(order,
                       {{6, "I"},
                        {16, "S200"},
                        {181, "LMT"},
                        {101, "IOC"},
                        {24, "Y"},
                        {20, "93000"},
                        {23, "93000"},
                        {14, "1"},
                        {120, "1"},
                        {121, "0"},
                        {38, "0"}})},
                 {2, leg("TXO22800A7", "S", "1", "S258")},
                 {2, leg("TXO22800B7", "B", "2", "S384")}});
    ASSERT_NO_FATAL_FAILURE(Open(1));
    ASSERT_EQ(2u, form_->ShownFills().size());
    std::vector<std::string> fills;
    for (int r = 1; r <= 2; ++r)
        fills.push_back(form_->GridFills->Cells(3, r) + " " + form_->GridFills->Cells(4, r));
    std::sort(fills.begin(), fills.end());
    EXPECT_EQ((std::vector<std::string>{"TXO22800A7 賣", "TXO22800B7 買"}), fills);
    // Coloured as the order list colours a side: 買 and 賣 look alike at a glance.
    for (int r = 1; r <= 2; ++r) {
        TCellBrush brush;
        TCellFont font;
        form_->GridFills->CellColors(4, r, 0, brush, font);
        EXPECT_EQ(form_->GridFills->Cells(4, r) == "買" ? clRed : clGreen, font.Color) << r;
    }
}

// The catalogue offers the class in ChildForms/ReportForm; the library has the frame's entry
// points, and ChildCreate gives a form whose name holds "Report", as WholeTicket looks for it.
TEST_F(ReportFormWindow, CatalogueOffersTheModuleAndChildCreateGivesTheReportForm)
{
    ASSERT_TRUE(Root.CopyFromBuildRoot("ChildForms/ChildForms.ini"));
    TMemIniFile catalogue(Root.Path() + "ChildForms/ChildForms.ini");
    EXPECT_EQ("TTReportForm", catalogue.ReadString("LibInfo.ReportForm", "ClassName", ""));
    EXPECT_EQ("ReportForm.dll", catalogue.ReadString("LibInfo.ReportForm", "FileName", ""));
    ASSERT_TRUE(Root.CopyFromBuildRoot("ChildForms/ReportForm.so"));
    HMODULE module = LoadLibrary((Root.Path() + "ChildForms/ReportForm.so").c_str());
    ASSERT_NE(0u, module);
    for (int i : {lfInitialize, lfExecute, lfChildCreate, lfChildDestroy, lfImportParam, lfExportParam})
        EXPECT_NE(nullptr, GetProcAddress(module, LibFunctionNames[i])) << LibFunctionNames[i];
    auto childCreate = reinterpret_cast<TChildCreateProc>(GetProcAddress(module, LibFunctionNames[lfChildCreate]));
    auto childDestroy = reinterpret_cast<TChildDestroyProc>(GetProcAddress(module, LibFunctionNames[lfChildDestroy]));
    ASSERT_TRUE(childCreate && childDestroy);
    TForm* child = childCreate(nullptr, 0);
    ASSERT_NE(nullptr, child);
    EXPECT_NE(std::string::npos, child->Name().find("Report")) << child->Name();
    EXPECT_EQ(std::string::npos, child->Name().find("Account")) << child->Name();
    childDestroy(child);
    FreeLibrary(module);
}

} // namespace

} // namespace ttreportform_test
