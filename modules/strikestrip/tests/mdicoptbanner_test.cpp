// The index and futures banner in a frame offscreen, as the host makes it (ChildCreate), over
// quote records laid out as the quote store keeps them, the items taken from a product's relation
// members as a linked window's symbol brings them: the font height of a wide strip, the texts and
// colours each item draws, the selected item the host's symbol replaces, the symbol a double
// click sends, and the saved state. Screenshot: build/tests/strikestrip-window.png.
#include "modules/strikestrip/mdicoptbanner.h"

#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "common/records/quoterecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "testsupport/modulewindows.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace mdicoptbanner_test {

extern "C" {
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
void ChildDestroy(TForm* form);
void ImportParam(TForm* form, TStream* params, TStream* extra);
void ExportParam(TForm* form, TStream* params);
}

namespace {

using plat::test::PumpUntil;
using Broadcast = std::map<std::int32_t, std::string>;

class TLinkFrame : public TForm {
public:
    explicit TLinkFrame(TComponent* owner = nullptr) : TForm(owner) { }
    std::vector<Broadcast>* received = nullptr;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != VNTR_SYNCLINK || !received)
            return TForm::WndProc(msg, wParam, lParam);
        const auto* record = reinterpret_cast<const TSyncLinkRecord*>(lParam);
        Broadcast items;
        for (int i = 0; record && record->List && i < record->List->Count(); ++i) {
            const TSyncItem* item = record->List->GetItem(i);
            items[item->Id] = std::string(static_cast<const char*>(item->Data), static_cast<std::size_t>(item->Size));
        }
        received->push_back(items);
        return 0;
    }
};

// An index and two futures in one relation, two decimals, as the quote store lays them out.
struct Market {
    records::TQuoteSymbolRecord quotes[4];
    records::TTickBeatEntry tick{};
    records::TRelInfoRecord product{};
    records::TSymbolRelation block{};
    records::TRelInfoMember members[3]{};
    void* items[3]{};
    records::TRecordList list{};

    Market()
    {
        const char* codes[4] = {"999999", "FITX", "FITW", "OTHER"};
        const char* names[4] = {"加權指數", "臺指近", "摩台指", "其他"};
        for (int i = 0; i < 4; ++i) {
            records::TQuoteSymbolRecord& r = quotes[i];
            std::memset(&r, 0, sizeof r);
            std::memset(reinterpret_cast<char*>(&r) + records::kQuoteValuesBegin, 0xFF,
                        records::kQuoteValuesEnd - records::kQuoteValuesBegin);
            r.Key.exc = i == 0 ? 1 : 2;
            r.Key.sexc = i == 0 ? 0 : 2;
            std::strncpy(r.Key.sno, codes[i], sizeof r.Key.sno - 1);
            const std::string name = plat::Utf8ToCp950(names[i]);
            std::strncpy(r.name, name.c_str(), sizeof r.name - 1);
            r.Relation = &block;
            r.TTIME = 133005;
        }
        tick.DecimalPoint = 2;
        block.TickSize = &tick;
        block.RelInfo = &product;
        product.K4 = 1;
        product.UnderlyingKey = 0xFFFFFFFFu;
        product.Members = &list;
        for (int i = 0; i < 3; ++i) {
            members[i].Record = &quotes[i];
            items[i] = &members[i];
        }
        list.Items = items;
        list.Count = list.Capacity = 3;
        Quote(0, 17250.5, 17200, 50.5, 254321, 999);
        Quote(1, 17180, 17192.5, -12.5, 32000, 0);
        Quote(2, 430.25, 430.25, 0, 1200, 0);
        Quote(3, 100, 100, 0, 10, 0);
    }
    void Quote(int i, double last, double prev, double net, std::uint32_t volume, std::uint32_t type)
    {
        quotes[i].LAST = last;
        quotes[i].PREV = prev;
        quotes[i].NET = net;
        quotes[i].VOLUME = volume;
        quotes[i].grp = type;
    }
};

std::vector<std::string> Texts(const std::vector<TMDICOptBanner::Run>& runs)
{
    std::vector<std::string> out;
    for (const auto& r : runs)
        out.push_back(r.text);
    return out;
}

class StrikeStripWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = CreateForm<TLinkFrame>();
        frame->received = &broadcasts;
        frame->SetFormStyle(fsMDIForm);
        auto* client = new QMdiArea(frame);
        client->setObjectName("MDIClient");
        (new QVBoxLayout(frame))->addWidget(client);
        frame->resize(2100, 300);
        Application->SetMainForm(frame);
        frame->Show();
        moduleframe::Attach();
        window = dynamic_cast<TMDICOptBanner*>(ChildCreate(frame, 0));
        ASSERT_NE(nullptr, window);
        window->Show();
        ASSERT_TRUE(PumpUntil([&] { return window->Handle() != 0; }));
    }
    void TearDown() override
    {
        if (window)
            ChildDestroy(window);
        plat::test::PumpEvents();
        moduleframe::Detach();
        Application->SetMainForm(nullptr);
        if (frame)
            frame->Free();
    }
    void Resize(int w, int h)
    {
        window->resize(w, h);
        ASSERT_TRUE(PumpUntil([&] { return window->width() == w && window->height() == h; }));
    }
    // Paints the strip now, so the items' runs are those of the current quotes.
    void Paint()
    {
        window->repaint();
        plat::test::PumpEvents();
    }
    std::string Saved() const
    {
        TMemoryStream stream;
        ExportParam(window, &stream);
        std::string text(static_cast<std::size_t>(stream.Size()), '\0');
        stream.SetPosition(0);
        stream.Read(text.data(), static_cast<int>(text.size()));
        return text;
    }
    void Restore(const std::string& text)
    {
        TMemoryStream stream;
        stream.Write(text.data(), static_cast<int>(text.size()));
        ImportParam(window, &stream, nullptr);
    }

    Market m_;
    TLinkFrame* frame = nullptr;
    TMDICOptBanner* window = nullptr;
    std::vector<Broadcast> broadcasts;
};

TEST_F(StrikeStripWindow, ItemsDrawTheirFiguresAndTheWideStripTakesAFortiethOfItsWidth)
{
    Resize(2000, 100);
    window->Layout();
    EXPECT_EQ(window->FontHeight(), 50); // 80, then 2000 / 40 because 2000 < 40 x 80
    Paint();
    EXPECT_TRUE(window->Runs(0).empty()); // nothing drawn until a saved state gives items
    Restore(""); // the defaults, unknown here: wrappers without records
    EXPECT_EQ(window->Count(), 3);
    EXPECT_EQ(std::string(window->Key(1).code), "FITX");
    EXPECT_EQ(window->Key(1).head, 131074);
    EXPECT_EQ(window->Key(2).head, 196619);
    window->SetSymbolsFromRelation(&m_.quotes[3]);
    ASSERT_EQ(window->ItemRecord(0), &m_.quotes[0]);
    Paint();

    const auto& index = window->Runs(0);
    // Name, "17250" in red with a small "50", " ▲50" and its "50", the amount in yellow.
    EXPECT_EQ(Texts(index), (std::vector<std::string>{"加權指數", "17250", "50", " ▲50", "50", "  2543", "21", "億"}));
    EXPECT_EQ(index[1].colour, QColor(255, 0, 0));
    EXPECT_TRUE(index[2].small);
    EXPECT_EQ(index[5].colour, QColor(255, 255, 0));
    EXPECT_EQ(index[7].colour, QColor(255, 255, 0));
    const auto& futures = window->Runs(1);
    EXPECT_EQ(Texts(futures), (std::vector<std::string>{"臺指近", "17180", "00", " ▼12", "50"}));
    EXPECT_EQ(futures[1].colour, QColor(0, 255, 0));
    // No change draws no change text; unchanged is white.
    EXPECT_EQ(Texts(window->Runs(2)), (std::vector<std::string>{"摩台指", "  430", "25"}));
    EXPECT_EQ(window->Runs(2)[1].colour, QColor(255, 255, 255));
    // Each item ends before the next begins, a space apart.
    for (int i = 0; i + 1 < window->Count(); ++i)
        EXPECT_LT(window->ItemRight(i), window->ItemStart(i + 1)) << i;

    // A stock as the first item counts its volume in lots.
    m_.Quote(0, 100, 100, 0, 12345, 100);
    Paint();
    EXPECT_EQ(Texts(window->Runs(0)), (std::vector<std::string>{"加權指數", "  100", "00", " 12,345", "張"}));
    Resize(1200, 32);
    m_.Quote(0, 21943.12, 22000, -56.88, 908989, 0); // the amount of a busy day, 9089.89 億
    Paint();
    for (int i = 0; i + 1 < window->Count(); ++i)
        EXPECT_LT(window->ItemRight(i), window->ItemStart(i + 1)) << i;
    modulewindows::Shot(window, "strikestrip-window.png");
}

TEST_F(StrikeStripWindow, SelectedItemTakesTheHostsSymbolAndDoubleClickSendsIt)
{
    Resize(1200, 32);
    Restore("");
    window->SetSymbolsFromRelation(&m_.quotes[0]);
    Paint();
    // Without a selection the host's symbol is ignored.
    SendMessage(window->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(&m_.quotes[3]));
    EXPECT_EQ(window->ItemRecord(1), &m_.quotes[1]);
    const QPoint second((window->ItemStart(1) + window->ItemRight(1)) / 2, 16);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, second);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(window->Selected(), 1);
    SendMessage(window->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(&m_.quotes[3]));
    EXPECT_EQ(window->ItemRecord(1), &m_.quotes[3]);
    EXPECT_EQ(window->ItemRecord(0), &m_.quotes[0]);
    EXPECT_EQ(window->ItemRecord(2), &m_.quotes[2]);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, second);
    ASSERT_FALSE(broadcasts.empty());
    const std::string& key = broadcasts.back()[0];
    ASSERT_EQ(key.size(), sizeof(records::TSymbolKey));
    EXPECT_EQ(std::string(key.data() + 4), "OTHER");

    const std::string saved = Saved();
    EXPECT_NE(saved.find("SYMBOL ID2=OTHER"), std::string::npos) << saved;
    EXPECT_NE(saved.find("SYMBOL EXCH2=131074"), std::string::npos) << saved;
    // A click outside every item clears the selection.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(2, 16));
    EXPECT_EQ(window->Selected(), -1);
}

TEST_F(StrikeStripWindow, SavedCodesLongerThanTheKeyAreRefused)
{
    Restore("[SYMBOL LIST]\nSYMBOL ID1=ABCDEFGHIJKLMNOPQRSTUVWXYZ\nSYMBOL EXCH1=5\n");
    EXPECT_STREQ(window->Key(0).code, "");
    EXPECT_EQ(window->ItemRecord(0), nullptr);
    EXPECT_STREQ(window->Key(1).code, "FITX");
    // Wrappers without records save empty codes and head 0.
    EXPECT_NE(Saved().find("SYMBOL ID1=\r\nSYMBOL EXCH1=0"), std::string::npos) << Saved();
}

} // namespace

} // namespace mdicoptbanner_test
