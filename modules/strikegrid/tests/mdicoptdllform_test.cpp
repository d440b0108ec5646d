// The option board container over recording stand-ins of its four hosted modules (the host's
// class look-up answers from them): import then export keeps the slots' data byte for byte,
// also for slots whose module is missing; an old version, another tag or a short stream restores
// nothing and shows the ticks; the option check's routing table; messages passed on to every
// hosted form; the buttons spread along the bottom edge.
#include "modules/strikegrid/mdicoptdllform.h"
#include "modules/strikegrid/optdllstate.h"

#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/moduleframe.h"
#include "common/records/quoterecords.h"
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

namespace mdicoptdllform_test {

extern "C" {
// C linkage makes these names refer to the same functions whatever namespace declares them, so the
// tests can repeat the declarations in their own namespace and drive the container through its
// exported calls.
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
void ChildDestroy(TForm* form);
void ImportParam(TForm* form, TStream* params, TStream* extra);
void ExportParam(TForm* form, TStream* params);
}

namespace {

using childfixtures::TFixtureForm;
using childfixtures::TFixtureLibraries;

// In slot order, 0 to 3. A test that leaves a name out of its list stands for a module the host
// doesn't know.
const std::vector<std::string> kAll = {"TTickSelfForm", "TOtherQuoteForm", "TMDICOptChart", "TMDICOptExplain"};

// Copies by length, not up to the first zero byte: the exported state is binary and holds padded
// names and numbers.
std::string Text(TMemoryStream& stream)
{
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

class OptDllContainer : public ::testing::Test {
protected:
    void SetUp() override { moduleframe::Attach(); }
    void TearDown() override { Use({}); }
    TFixtureLibraries& Use(std::vector<std::string> classes)
    {
        for (QPointer<TForm>& form : opened)
            if (form)
                ChildDestroy(form);
        opened.clear();
        libraries_.reset();
        if (!classes.empty())
            libraries_ = std::make_unique<TFixtureLibraries>(std::move(classes));
        return *libraries_;
    }
    // Opens a container, hands it the bytes as its saved state and shows it, in that order, so a
    // test sees it as it stands after the import. An empty string writes nothing and the import
    // gets a stream of size zero.
    TMDICOptDllForm* Restore(const std::string& bytes)
    {
        auto* form = dynamic_cast<TMDICOptDllForm*>(ChildCreate(nullptr, 1));
        opened.emplace_back(form);
        TMemoryStream in;
        if (!bytes.empty())
            in.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
        ImportParam(form, &in, nullptr);
        form->Show();
        return form;
    }
    static std::string Export(TMDICOptDllForm* form)
    {
        TMemoryStream out;
        ExportParam(form, &out);
        return Text(out);
    }
    static TFixtureForm* Hosted(TMDICOptDllForm* form, int slot)
    {
        return dynamic_cast<TFixtureForm*>(form->SlotForm(slot));
    }
    std::vector<QPointer<TForm>> opened;
    std::unique_ptr<TFixtureLibraries> libraries_;
};

// The explicit length of 7 counts the leading zero byte, the five letters and the 0xFF. Without it
// the string would end at the zero byte and be empty, and the test would no longer cover binary
// data.
const std::array<std::string, kOptDllSlots> kData = {std::string("\x00ticks\xFF", 7), "[Quote]\r\n", "chart",
                                                     "[Data]\r\nSymBS00=1\r\n"};
const std::array<std::string, kOptDllSlots> kNames = {"TTickSelfForm", "TOtherQuoteForm", "TMDICOptChart",
                                                      "TMDICOptExplain"};

TEST_F(OptDllContainer, ImportThenExportKeepsEverySlotsDataByteForByte)
{
    // One button is off among buttons that are on, so the checks below can tell restored settings
    // from a single default for all of them.
    const std::string settings = "[Config]\r\nButtonOptChart=1\r\nButtonOptCal=0\r\nButtonOptExplain=1\r\n\r\n";
    const std::string saved = EncodeOptDllState("TOtherQuoteForm", kNames, kData, settings);
    TFixtureLibraries& libraries = Use(kAll);
    TMDICOptDllForm* form = Restore(saved);
    EXPECT_EQ(form->ActiveSlot(), 1);
    EXPECT_TRUE(form->ButtonOptChart->isEnabled());
    EXPECT_FALSE(form->ButtonOptCal->isEnabled());
    EXPECT_EQ(libraries.Calls("Create").size(), 4u);
    EXPECT_EQ(Hosted(form, 3)->State, kData[3]);
    // isVisibleTo asks whether the hosted form would show along with the container, so the answer
    // doesn't depend on the container itself being on screen.
    EXPECT_TRUE(Hosted(form, 1)->isVisibleTo(form));
    EXPECT_FALSE(Hosted(form, 0)->isVisibleTo(form));
    const std::string again = Export(form);
    // The settings at the end are cut from the export itself, so their wording isn't compared
    // here; the header, the directory and the data of the four slots must match exactly.
    EXPECT_EQ(again, EncodeOptDllState("TOtherQuoteForm", kNames, kData, again.substr(again.size() - settings.size())));
    EXPECT_EQ(DecodeOptDllState(again).Data, DecodeOptDllState(saved).Data);

    // With the chart's and the explanation's modules missing their data goes back untouched.
    Use({"TTickSelfForm", "TOtherQuoteForm"});
    TMDICOptDllForm* partial = Restore(saved);
    EXPECT_EQ(partial->SlotForm(2), nullptr);
    EXPECT_EQ(DecodeOptDllState(Export(partial)).Data, DecodeOptDllState(saved).Data);
}

// The directory as another program reads it, with Python's struct.
TEST_F(OptDllContainer, TheDirectoryReadsWithPythonsStruct)
{
    Use(kAll);
    TMDICOptDllForm* form = Restore(EncodeOptDllState("TMDICOptChart", kNames, kData, ""));
    plat::test::TempAppRoot root;
    const std::string file = root.Write("optdll.bin", Export(form));
    // The header takes 32 + 4 + 32 + 4 = 72 bytes and each directory entry 32 + 4 + 4 = 40, so
    // entry 2 starts at 152. Offsets count from the start of the state. Twelve hex digits show the
    // first six bytes of each part.
    const std::string script =
        root.Write("read.py",
                   "import struct,sys\n"
                   "b=open(sys.argv[1],'rb').read()\n"
                   "tag,ver,act,n=struct.unpack_from('<32si32si',b,0)\n"
                   "out=[tag.rstrip(b'\\0').decode(),str(ver),act.rstrip(b'\\0').decode(),str(n)]\n"
                   "for i in range(n):\n"
                   "  c,o,z=struct.unpack_from('<32sii',b,72+40*i)\n"
                   "  out.append(c.rstrip(b'\\0').decode()+':'+b[o:o+z].hex()[:12])\n"
                   "print(' '.join(out))\n");
    FILE* pipe = ::popen(("python3 " + script + " " + file).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[1024] = {};
    // popen succeeds as soon as the shell starts, so a machine without python3 fails here, with no
    // line to read.
    ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
    ::pclose(pipe);
    // Five entries: the four slots and the container's own settings under its own class name.
    // "chart" has just five bytes, hence its ten digits; the last entry begins with "[Confi",
    // which the container wrote although it was given no settings.
    EXPECT_EQ(std::string(line),
              "TMDICOptDllForm 20081023 TMDICOptChart 5 TTickSelfForm:007469636b73 "
              "TOtherQuoteForm:5b51756f7465 TMDICOptChart:6368617274 "
              "TMDICOptExplain:5b446174615d TMDICOptDllForm:5b436f6e6669\n");
}

TEST_F(OptDllContainer, AnOldVersionAnotherTagOrAShortStreamRestoresNothing)
{
    // The explanation is the saved active slot, so finding slot 0 active below shows that the
    // header was not taken over.
    const std::string saved = EncodeOptDllState("TMDICOptExplain", kNames, kData, "");
    std::string old = saved;
    const std::int32_t version = kOptDllVersion - 1;
    // The version follows the 32-byte tag. The short stream in the list below has 35 bytes and so
    // ends inside the version.
    std::memcpy(old.data() + 32, &version, 4);
    std::string tag = saved;
    tag[3] = 'X';
    for (const std::string& bytes : {old, tag, saved.substr(0, 35), std::string()}) {
        TFixtureLibraries& libraries = Use(kAll);
        TMDICOptDllForm* form = Restore(bytes);
        EXPECT_EQ(form->ActiveSlot(), 0);
        // Only the ticks are made, from an empty state, and shown.
        EXPECT_EQ(libraries.Calls("Create"), std::vector<std::string>{"Create TTickSelfForm"});
        ASSERT_NE(Hosted(form, 0), nullptr);
        EXPECT_EQ(Hosted(form, 0)->State, "");
        EXPECT_TRUE(Hosted(form, 0)->isVisibleTo(form));
        EXPECT_FALSE(form->ButtonOptExplain->isEnabled());
    }
}

TEST_F(OptDllContainer, TheOptionCheckRoutesBetweenTheTicksAndTheOptionSlots)
{
    Use(kAll);
    TMDICOptDllForm* form = Restore(EncodeOptDllState("TMDICOptExplain", kNames, kData, ""));
    ASSERT_EQ(form->ActiveSlot(), 3);
    records::TQuoteSymbolRecord stock{};
    stock.Key.exc = 1;
    std::strcpy(stock.Key.sno, "2330");
    records::TQuoteSymbolRecord option{};
    option.Key.exc = 2;
    option.Key.sexc = 3;
    std::strcpy(option.Key.sno, "TXO22800A7");
    // A null record stands for the link message, which carries no symbol.
    struct Step {
        records::TQuoteSymbolRecord* record;
        bool enabled;
        int active;
    };
    // A stock while the explanation shows: the ticks and the option buttons off; an option then:
    // the buttons on, still on the ticks; no symbol (a link) enables them too.
    const Step steps[] = {{&stock, false, 0}, {&option, true, 0}, {&stock, false, 0}, {nullptr, true, 0}};
    for (const Step& s : steps) {
        if (s.record)
            ::SendMessage(form->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(s.record));
        else
            ::SendMessage(form->Handle(), VNTR_SYNCLINK, 0, 0);
        EXPECT_EQ(form->ButtonOptExplain->isEnabled(), s.enabled);
        EXPECT_EQ(form->ButtonOptChart->isEnabled(), s.enabled);
        EXPECT_EQ(form->ActiveSlot(), s.active);
    }
    // An option slot shown again, then 1044 brings the ticks.
    form->ButtonOptChart->Click();
    // Enabling the buttons left the ticks in front; it takes the click to bring an option slot.
    EXPECT_EQ(form->ActiveSlot(), 2);
    ::SendMessage(form->Handle(), WM_OPTIONSHOWTICKS, 0, 0);
    EXPECT_EQ(form->ActiveSlot(), 0);
}

TEST_F(OptDllContainer, QuoteLinkAndSideMessagesReachEveryHostedForm)
{
    Use(kAll);
    TMDICOptDllForm* form = Restore(EncodeOptDllState("TTickSelfForm", kNames, kData, ""));
    // The 7 marks the messages of this test. lParam stays 0, so none of them carries a record or a
    // notice.
    for (UINT msg : {WM_QUOTEUPDATE, WM_OPTIONLEGSIDE, VNTR_SYNCLINK})
        ::SendMessage(form->Handle(), msg, 7, 0);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(Hosted(form, i), nullptr);
        EXPECT_EQ(
            Hosted(form, i)->Messages,
            (std::vector<std::pair<UINT, WPARAM>>{{WM_QUOTEUPDATE, 7}, {WM_OPTIONLEGSIDE, 7}, {VNTR_SYNCLINK, 7}}))
            << i;
    }
}

// Opened from nothing only the ticks' form is made: an option typed in reaches it, and the chart
// and explanation made when their buttons are pressed show that option too.
TEST_F(OptDllContainer, AFormMadeAfterASymbolCameShowsThatSymbol)
{
    Use(kAll);
    TMDICOptDllForm* form = Restore("");
    ASSERT_NE(Hosted(form, 0), nullptr);
    // The explanation must not exist yet, otherwise it would have received the notice directly and
    // the test would prove nothing.
    ASSERT_EQ(Hosted(form, 3), nullptr);
    records::TQuoteSymbolRecord option{};
    option.Key.exc = 2;
    option.Key.sexc = 3;
    std::strcpy(option.Key.sno, "TXO22800A7");
    ::SendMessage(form->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(&option));
    form->ButtonOptExplain->Click();
    ASSERT_NE(Hosted(form, 3), nullptr);
    EXPECT_EQ(Hosted(form, 3)->Messages, (std::vector<std::pair<UINT, WPARAM>>{{deskapi::VNTR_CUSTOMNOTICE, 1}}));
}

TEST_F(OptDllContainer, TheButtonsSpreadEvenlyAndTheHostedFormsFillTheRest)
{
    Use(kAll);
    TMDICOptDllForm* form = Restore("");
    form->resize(500, 300);
    plat::test::PumpEvents();
    // The gaps are worked out for these four; ButtonOptCal takes no place in the row.
    TBitBtn* buttons[] = {form->ButtonTick, form->ButtonRTSQB, form->ButtonOptChart, form->ButtonOptExplain};
    // Four buttons leave five gaps, counting both ends. Buttons 80 wide would give (500 - 320) / 5
    // = 36 and stand at 36, 152, 268 and 384.
    const int gap = (500 - 4 * buttons[0]->width()) / 5;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->x(), gap + i * (buttons[0]->width() + gap)) << i;
        EXPECT_EQ(buttons[i]->y(), 300 - buttons[i]->height()) << i;
    }
    EXPECT_EQ(Hosted(form, 0)->geometry(), QRect(0, 0, 500, 300 - buttons[0]->height()));
}

} // namespace

} // namespace mdicoptdllform_test
