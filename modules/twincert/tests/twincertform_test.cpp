// The double warrant window over recording stand-ins of its four hosted quote windows (the
// host's class look-up answers from them): a new window's empty state shows 2330 on "五檔報價";
// a link arriving before the restore keeps its key; a state with L1 = 0 restores slots 0, 2 and
// 3 and writes back byte for byte, its layout read by Python's struct; a damaged length empties
// only its slot; the pages switch the right area; sleep and wake reach the hosted windows.
#include "modules/twincert/twincertform.h"
#include "modules/twincert/twincertstate.h"

#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/ui/buttons.h"
#include "testsupport/childfixtures.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace twincertform_test {

extern "C" {
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
void ChildDestroy(TForm* form);
void ImportParam(TForm* form, TStream* params, TStream* extra);
void ExportParam(TForm* form, TStream* params);
void GoSleep(TForm* form);
void WakeUp(TForm* form);
}

namespace {

using childfixtures::TFixtureForm;
using childfixtures::TFixtureLibraries;

const std::vector<std::string> kClasses = {"TTickSelfForm", "TOtherQuoteForm"};

records::TSymbolKey Key(const char* code)
{
    records::TSymbolKey key{};
    key.exc = 1;
    std::strncpy(key.sno, code, sizeof key.sno - 1);
    return key;
}

std::string Text(TMemoryStream& stream)
{
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// Answers the pulls of a link notice with one symbol key (item 0).
class TLinkSource : public TForm {
public:
    records::TSymbolKey key{};

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != VNTR_SYNCPULL)
            return TForm::WndProc(msg, wParam, lParam);
        if (wParam == VNTR_SYNCCOUNT)
            return 1;
        item_ = TSyncItem{0, static_cast<std::int32_t>(sizeof key), &key};
        return reinterpret_cast<LRESULT>(&item_);
    }
    TSyncItem item_{};
};

class TwinCertWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        moduleframe::Attach();
        libraries_ = std::make_unique<TFixtureLibraries>(kClasses);
    }
    void TearDown() override
    {
        for (QPointer<TForm>& form : opened)
            if (form)
                ChildDestroy(form);
        opened.clear();
        libraries_.reset();
    }
    TTwinCertForm* Open()
    {
        auto* form = dynamic_cast<TTwinCertForm*>(ChildCreate(nullptr, 0));
        opened.emplace_back(form);
        form->resize(800, 400);
        return form;
    }
    void Restore(TTwinCertForm* form, const std::string& bytes)
    {
        TMemoryStream in;
        if (!bytes.empty())
            in.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
        ImportParam(form, &in, nullptr);
    }
    TFixtureForm* Hosted(TTwinCertForm* form, int slot)
    {
        return dynamic_cast<TFixtureForm*>(form->Children()[static_cast<std::size_t>(slot)]->Form());
    }
    TFixtureLibraries& Libraries() { return *libraries_; }
    std::vector<QPointer<TForm>> opened;

private:
    std::unique_ptr<TFixtureLibraries> libraries_;
};

TEST_F(TwinCertWindow, AnEmptyStateShows2330OnTheFiveLevelPage)
{
    TTwinCertForm* form = Open();
    ASSERT_EQ(form->Children().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(Hosted(form, i), nullptr) << i;
        EXPECT_EQ(Hosted(form, i)->parentWidget(), form) << i;
    }
    Restore(form, "");
    EXPECT_EQ(std::string(form->MainKey().sno), "2330");
    EXPECT_EQ(form->MainKey().exc, 1);
    EXPECT_EQ(form->MainKey().sexc, 0);
    EXPECT_EQ(form->Page(), 1);
    EXPECT_TRUE(Hosted(form, 2)->isVisibleTo(form));
    EXPECT_FALSE(Hosted(form, 3)->isVisibleTo(form));
    // Left column, second column, right area above the page buttons.
    EXPECT_EQ(Hosted(form, 0)->geometry(), QRect(0, 0, 248, 400));
    EXPECT_EQ(Hosted(form, 1)->geometry(), QRect(248, 0, 247, 400));
    EXPECT_EQ(Hosted(form, 2)->geometry(), QRect(497, 0, 304, 400 - form->Button1->height()));
    // Nothing was saved for the hosted windows: none is handed a state.
    EXPECT_TRUE(Libraries().Calls("Import").empty());

    form->Button1->Click();
    EXPECT_EQ(form->Page(), 0);
    EXPECT_FALSE(Hosted(form, 2)->isVisibleTo(form));
    EXPECT_TRUE(Hosted(form, 3)->isVisibleTo(form));
}

TEST_F(TwinCertWindow, ALinkArrivingFirstKeepsItsKeyOverTheSavedOne)
{
    TTwinCertState saved;
    saved.Key = Key("030101");
    saved.Page = 0;
    TLinkSource source;
    source.key = Key("2317");
    TTwinCertForm* form = Open();
    TSyncNotice notice{source.Handle(), 0, 1};
    ::SendMessage(form->Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&notice));
    EXPECT_TRUE(form->LinkArrived());
    // Before the restore the hosted windows hear nothing.
    EXPECT_TRUE(Hosted(form, 0)->Messages.empty());
    Restore(form, EncodeTwinCertState(saved));
    EXPECT_EQ(std::string(form->MainKey().sno), "2317");
    EXPECT_EQ(form->Page(), 0);

    // After it, a link reaches the hosted windows.
    source.key = Key("2454");
    ::SendMessage(form->Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(std::string(form->MainKey().sno), "2454");
    EXPECT_FALSE(Hosted(form, 1)->Messages.empty());
    EXPECT_EQ(Hosted(form, 1)->Messages.back().first, VNTR_SYNCLINK);
}

TEST_F(TwinCertWindow, AStateWithoutSlotOnesBytesRestoresTheOthersAndWritesBackTheSame)
{
    TTwinCertState saved;
    saved.Key = Key("030102");
    saved.Page = 1;
    saved.Streams[0] = std::string("\x00tick\xFF", 6);
    saved.Streams[2] = "[Quote]\r\nLevels=5\r\n";
    saved.Streams[3] = "ticks of the underlying";
    const std::string bytes = EncodeTwinCertState(saved);
    TTwinCertForm* form = Open();
    Restore(form, bytes);
    EXPECT_EQ(Hosted(form, 0)->State, *saved.Streams[0]);
    EXPECT_EQ(Hosted(form, 1)->Imports, 0);
    EXPECT_EQ(Hosted(form, 2)->State, *saved.Streams[2]);
    EXPECT_EQ(Hosted(form, 3)->State, *saved.Streams[3]);
    TMemoryStream out;
    ExportParam(form, &out);
    EXPECT_EQ(Text(out), bytes);

    // The layout as another program reads it.
    plat::test::TempAppRoot root;
    const std::string file = root.Write("twincert.bin", bytes);
    const std::string script =
        "import struct,sys\n"
        "b=open(sys.argv[1],'rb').read()\n"
        "e,s,c=struct.unpack_from('<HH20s',b,0); p=struct.unpack_from('<i',b,24)[0]; at=28; out=[]\n"
        "for i in range(4):\n"
        "  n=struct.unpack_from('<i',b,at)[0]; at+=4; out.append(b[at:at+n].hex()); at+=n\n"
        "print(e,s,c.rstrip(b'\\0').decode(),p,' '.join(x or '-' for x in out),at==len(b))\n";
    const std::string scriptFile = root.Write("read.py", script);
    FILE* pipe = ::popen(("python3 " + scriptFile + " " + file).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[512] = {};
    ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
    ::pclose(pipe);
    EXPECT_EQ(std::string(line),
              "1 0 030102 1 007469636bff - 5b51756f74655d0d0a4c6576656c733d350d0a "
              "7469636b73206f662074686520756e6465726c79696e67 True\n");
}

TEST_F(TwinCertWindow, ADamagedLengthEmptiesOnlyItsSlot)
{
    // Head, slot 0 of three bytes, then lengths that do not fit (64-bit arithmetic on the
    // remainder), and a short stream.
    std::string head = EncodeTwinCertState(TTwinCertState{}).substr(0, kTwinCertHeadSize);
    const auto int32 = [](std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    struct Case {
        std::string bytes;
        int slotsRead;
        int badSlot;
    };
    const Case cases[] = {
        {head + int32(3) + "abc" + int32(0x7FFFFFFF) + "zz", 1, 1},
        {head + int32(3) + "abc" + int32(-1), 1, 1},
        {head + int32(4) + "abc", 0, 0},
        {head.substr(0, 20), 0, -1},
    };
    for (const Case& c : cases) {
        TTwinCertState state;
        state.Streams[1] = "kept before";
        const TTwinCertDecode read = DecodeTwinCertState(c.bytes, state);
        EXPECT_EQ(read.SlotsRead, c.slotsRead);
        EXPECT_EQ(read.BadSlot, c.badSlot);
        if (c.badSlot == 1) {
            EXPECT_EQ(state.Streams[0], std::optional<std::string>("abc"));
            EXPECT_FALSE(state.Streams[1]);
        }
    }
    // In the window: slot 0 restored, slot 1 emptied, slots 2 and 3 untouched.
    TTwinCertForm* form = Open();
    Restore(form, cases[0].bytes);
    EXPECT_EQ(Hosted(form, 0)->State, "abc");
    EXPECT_EQ(Hosted(form, 1)->Imports, 0);
}

const char* g_root = nullptr;

TEST_F(TwinCertWindow, TheFirstQuoteNoticeResendsTheSymbolsOncePerInstallation)
{
    plat::test::TempAppRoot root;
    g_root = root.Path().c_str();
    const auto saved = deskapi::GetAppRootDir;
    deskapi::GetAppRootDir = [] { return g_root; };
    TTwinCertForm* first = Open();
    TTwinCertForm* second = Open();
    Restore(first, "");
    Restore(second, "");
    for (TTwinCertForm* form : {first, second})
        for (int i = 0; i < 4; ++i)
            Hosted(form, i)->Messages.clear();
    // A notice of another kind is dropped; the first board notice writes the marker and resends.
    ::SendMessage(first->Handle(), WM_QUOTEUPDATE, 0, QuoteNotice(9, 3));
    EXPECT_TRUE(Hosted(first, 0)->Messages.empty());
    ::SendMessage(first->Handle(), WM_QUOTEUPDATE, 0, QuoteNotice(9, 7));
    EXPECT_EQ(Hosted(first, 0)->Messages, (std::vector<std::pair<UINT, WPARAM>>{{deskapi::VNTR_CUSTOMNOTICE, 1}}));
    EXPECT_NE(root.Read("Config/TwinCert.ini").find("ID=TwinCertForm"), std::string::npos);
    // The installation is marked: the second window's first notice resends nothing.
    ::SendMessage(second->Handle(), WM_QUOTEUPDATE, 0, QuoteNotice(12, 1));
    EXPECT_TRUE(Hosted(second, 0)->Messages.empty());
    deskapi::GetAppRootDir = saved;
}

TEST_F(TwinCertWindow, SleepAndWakeReachEveryHostedWindow)
{
    TTwinCertForm* form = Open();
    Restore(form, "");
    GoSleep(form);
    WakeUp(form);
    EXPECT_EQ(Libraries().Calls("Sleep").size(), 4u);
    EXPECT_EQ(Libraries().Calls("Wake").size(), 4u);
}

} // namespace

} // namespace twincertform_test
