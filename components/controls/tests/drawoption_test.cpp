// The ticker's drawing options: initial values, clamps and change events as one table, the
// shared change handler, and streaming through the component streams with the initial values
// as defaults.
#include "components/controls/drawoption.h"

#include "components/componentstreams.h"
#include "platform/core/streams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace drawoption_test {

namespace {

TEST(DrawOptionValues, InitialValues)
{
    TDrawOption o;
    EXPECT_EQ(o.CDP(), cmNone);
    EXPECT_EQ(o.UpDownRange(), udrMaxMin);
    EXPECT_EQ(o.Color()->clBackground(), clBlack);
    EXPECT_EQ(o.Color()->clFrame(), clNavy);
    EXPECT_EQ(o.Color()->clPrevLine(), clMaroon);
    EXPECT_EQ(o.Color()->clTrendLine(), clLime);
    // The low byte of a colour is red, so this is red 255, green 128 and blue 64.
    EXPECT_EQ(o.Color()->clHighLowPoint(), 0x4080FF);
    for (const TFont* f : {&o.Font()->Title(), &o.Font()->Split(), &o.Font()->Time(), &o.Font()->Volume()}) {
        EXPECT_EQ(f->Name(), "細明體");
        EXPECT_EQ(f->Charset(), 136);
    }
    EXPECT_EQ(o.Font()->Title().Size(), 12);
    EXPECT_EQ(o.Font()->Title().Color(), clYellow);
    EXPECT_EQ(o.Font()->Split().Size(), 10);
    EXPECT_EQ(o.Font()->Volume().Color(), clYellow);
    EXPECT_EQ(o.Param()->SplitPadding(), 6);
    EXPECT_EQ(o.Param()->LeftMargin(), 9);
    // A public field without a setter, hence no parentheses.
    EXPECT_TRUE(o.Param()->LeftMarginAutoSize);
    EXPECT_EQ(o.Param()->TitleLine(), 1);
    EXPECT_FALSE(o.Param()->ShowRectLine());
    EXPECT_TRUE(o.Param()->ShowVolume());
    // Exact comparison of doubles works here because the stored value is expected to be the very
    // same literal, not the result of a calculation.
    EXPECT_EQ(o.Param()->rtHeightPrice(), 0.7);
    EXPECT_EQ(o.Param()->rtMarginVolume(), 0.05);
    EXPECT_EQ(o.Volume()->dcPoint(), 0);
    EXPECT_EQ(o.Volume()->Coefficient(), 1.0);
    EXPECT_EQ(o.Volume()->UnitString(), "口數");
}

TEST(DrawOptionValues, ClampsAndChangeEvents)
{
    // One row of the table: a single change, a check of the value it leaves, the number of events
    // expected and the object that must be named as sender. The sender is a function because the
    // option it belongs to is created only when the row runs.
    struct Case {
        const char* what;
        std::function<void(TDrawOption&)> set;
        std::function<bool(const TDrawOption&)> holds;
        int events;
        std::function<TPersistent*(TDrawOption&)> sender;
    };
    // A change inside a part is reported with that part as sender, not with the whole option; CDP
    // and UpDownRange sit on the option itself and report it.
    const auto param = [](TDrawOption& o) -> TPersistent* { return o.Param(); };
    const auto color = [](TDrawOption& o) -> TPersistent* { return o.Color(); };
    const auto volume = [](TDrawOption& o) -> TPersistent* { return o.Volume(); };
    const auto font = [](TDrawOption& o) -> TPersistent* { return o.Font(); };
    const auto self = [](TDrawOption& o) -> TPersistent* { return &o; };
    // Comparisons such as value <= 0 are false for NaN, so the row with 0 does not cover this one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Built from the initial title font, so that the size, 16 in place of 12, is the one
    // difference. The row's lambda keeps a copy of its own.
    TFont bigger = TDrawFont::InitialTitle();
    bigger.SetSize(16);
    // The rows pin three kinds of setter. Those of Param clamp and report even when the value
    // stays the same: TitleLine keeps to 1 to 10, so 11 becomes 10. Those of the option and most
    // colours report only a real change, while clHeartBeat stores silently. Coefficient drops 0
    // and NaN without a report, and a font edited through its reference raises no event, unlike
    // one passed to SetTitle.
    const Case cases[] = {
        {"TitleLine 0", [](auto& o) { o.Param()->SetTitleLine(0); },
         [](auto& o) { return o.Param()->TitleLine() == 1; }, 1, param},
        {"TitleLine 11", [](auto& o) { o.Param()->SetTitleLine(11); },
         [](auto& o) { return o.Param()->TitleLine() == 10; }, 1, param},
        {"TitleLine 4", [](auto& o) { o.Param()->SetTitleLine(4); },
         [](auto& o) { return o.Param()->TitleLine() == 4; }, 1, param},
        {"rtMarginPrice 0.9", [](auto& o) { o.Param()->SetrtMarginPrice(0.9); },
         [](auto& o) { return o.Param()->rtMarginPrice() == 0.85; }, 1, param},
        {"rtMarginVolume 0.6", [](auto& o) { o.Param()->SetrtMarginVolume(0.6); },
         [](auto& o) { return o.Param()->rtMarginVolume() == 0.5; }, 1, param},
        {"rtHeightPrice -0.1", [](auto& o) { o.Param()->SetrtHeightPrice(-0.1); },
         [](auto& o) { return o.Param()->rtHeightPrice() == 0; }, 1, param},
        {"rtHeightVolume 1.5", [](auto& o) { o.Param()->SetrtHeightVolume(1.5); },
         [](auto& o) { return o.Param()->rtHeightVolume() == 1; }, 1, param},
        {"SplitPadding unchanged still reports", [](auto& o) { o.Param()->SetSplitPadding(6); },
         [](auto& o) { return o.Param()->SplitPadding() == 6; }, 1, param},
        {"ShowTitle off", [](auto& o) { o.Param()->SetShowTitle(false); },
         [](auto& o) { return !o.Param()->ShowTitle(); }, 1, param},
        {"LeftMarginAutoSize is a plain field", [](auto& o) { o.Param()->LeftMarginAutoSize = false; },
         [](auto& o) { return !o.Param()->LeftMarginAutoSize; }, 0, param},
        {"Coefficient 0 ignored", [](auto& o) { o.Volume()->SetCoefficient(0); },
         [](auto& o) { return o.Volume()->Coefficient() == 1; }, 0, volume},
        {"Coefficient NaN ignored", [nan](auto& o) { o.Volume()->SetCoefficient(nan); },
         [](auto& o) { return o.Volume()->Coefficient() == 1; }, 0, volume},
        {"Coefficient 1000", [](auto& o) { o.Volume()->SetCoefficient(1000); },
         [](auto& o) { return o.Volume()->Coefficient() == 1000; }, 1, volume},
        {"UnitString", [](auto& o) { o.Volume()->SetUnitString("張"); },
         [](auto& o) { return o.Volume()->UnitString() == "張"; }, 1, volume},
        {"clHeartBeat only stores", [](auto& o) { o.Color()->SetclHeartBeat(clBlue); },
         [](auto& o) { return o.Color()->clHeartBeat() == clBlue; }, 0, color},
        {"clTrendLine unchanged", [](auto& o) { o.Color()->SetclTrendLine(clLime); },
         [](auto& o) { return o.Color()->clTrendLine() == clLime; }, 0, color},
        {"clSplitLine", [](auto& o) { o.Color()->SetclSplitLine(clTeal); },
         [](auto& o) { return o.Color()->clSplitLine() == clTeal; }, 1, color},
        {"CDP unchanged", [](auto& o) { o.SetCDP(cmNone); }, [](auto& o) { return o.CDP() == cmNone; }, 0, self},
        {"CDP both", [](auto& o) { o.SetCDP(cmBoth); }, [](auto& o) { return o.CDP() == cmBoth; }, 1, self},
        {"UpDownRange", [](auto& o) { o.SetUpDownRange(udrCeilFloor); },
         [](auto& o) { return o.UpDownRange() == udrCeilFloor; }, 1, self},
        {"Title font copied in", [bigger](auto& o) { o.Font()->SetTitle(bigger); },
         [](auto& o) { return o.Font()->Title().Size() == 16; }, 1, font},
        {"an owned font changed in place", [](auto& o) { o.Font()->Split().SetColor(clRed); },
         [](auto& o) { return o.Font()->Split().Color() == clRed; }, 0, font},
    };
    for (const Case& c : cases) {
        // A new option for each row, so that every change starts from the initial values and no
        // row depends on the one before.
        TDrawOption o;
        int events = 0;
        TPersistent* sender = nullptr;
        o.SetOnChanged([&](TPersistent* s) {
            ++events;
            sender = s;
        });
        c.set(o);
        EXPECT_TRUE(c.holds(o)) << c.what;
        EXPECT_EQ(events, c.events) << c.what;
        // Without an event the sender is still null and there is nothing to compare.
        if (c.events > 0) {
            EXPECT_EQ(sender, c.sender(o)) << c.what;
        }
    }
}

// A component that holds drawing options, as the ticker does.
class TOptionHolder : public TComponent {
public:
    using TComponent::TComponent;
    // Held by value, so the pointer handed to the stream properties is valid as long as the
    // component lives.
    TDrawOption option;
};

// Called by the stream tests and by Read, since a test may be run on its own; the static flag lets
// the class be registered once per process.
void RegisterHolder()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    TComponentClass& cls = RegisterComponentClass<TOptionHolder>(
        "TDrawOptionTestHolder", [](TComponent* owner) -> TComponent* { return new TOptionHolder(owner); });
    // The prefix goes in front of every property name, as in DrawOption.Color.clTrendLine, and the
    // function leads from a component to the option inside it.
    AddDrawOptionStreamProperties(cls, "DrawOption",
                                  [](TComponent* c) { return &dynamic_cast<TOptionHolder*>(c)->option; });
}

// Text is parsed into an object tree, from which the reader builds the component; the caller owns
// the result. It is null when the root is of another class, so the tests assert it first, and a
// reading error leaves as an exception.
std::unique_ptr<TOptionHolder> Read(const std::string& text)
{
    RegisterHolder();
    TReader reader;
    return std::unique_ptr<TOptionHolder>(
        dynamic_cast<TOptionHolder*>(reader.ReadRootComponent(StreamObjectFromText(text), nullptr, nullptr, nullptr)));
}

TEST(DrawOptionStream, TheInitialValuesAreTheDefaults)
{
    RegisterHolder();
    TOptionHolder holder;
    holder.SetName("Chart");
    const std::string text = StreamObjectToText(WriteComponentTree(&holder, &holder));
    // A value equal to its initial one is not written, so an untouched option leaves no line at
    // all in the stream.
    EXPECT_EQ(text.find("DrawOption."), std::string::npos) << text;

    // Maroon differs from the initial lime, so this value can only come from the stream.
    auto withMaroon = Read("object Chart: TDrawOptionTestHolder\n  DrawOption.Color.clTrendLine = clMaroon\nend\n");
    ASSERT_TRUE(withMaroon);
    EXPECT_EQ(withMaroon->option.Color()->clTrendLine(), clMaroon);
    auto without = Read("object Chart: TDrawOptionTestHolder\nend\n");
    ASSERT_TRUE(without);
    // A property missing from the stream keeps what the constructor gave it. That is what makes it
    // possible to leave the initial values out when writing.
    EXPECT_EQ(without->option.Color()->clTrendLine(), clLime);
}

TEST(DrawOptionStream, ChangedValuesRoundTripInBothForms)
{
    RegisterHolder();
    TOptionHolder holder;
    holder.SetName("Chart");
    TDrawOption& o = holder.option;
    // Both values of the option itself and at least one in each of its parts are changed, so a
    // part lost on the way is noticed.
    o.SetCDP(cmText);
    o.SetUpDownRange(udrSymmetry);
    o.Color()->SetclT1Background(0x303030);
    o.Color()->SetclHeartBeat(clAqua);
    TFont title = TDrawFont::InitialTitle();
    title.SetSize(14);
    title.SetStyle(TFontStyles(fsBold));
    o.Font()->SetTitle(title);
    o.Param()->SetTitleLine(2);
    o.Param()->SetrtMarginPrice(0.2);
    o.Param()->SetShowHighLowPoint(true);
    o.Param()->LeftMarginAutoSize = false;
    o.Volume()->SetCoefficient(1000);
    o.Volume()->SetUnitString("張");

    // Both forms are made from this one tree, so a difference that shows in one form only lies in
    // that form's writing or reading.
    const TStreamObject tree = WriteComponentTree(&holder, &holder);
    const std::string text = StreamObjectToText(tree);
    EXPECT_NE(text.find("DrawOption.Font.Title.Style = [fsBold]"), std::string::npos) << text;
    // The split font was not touched and has to stay out of the text although the title font
    // beside it is written.
    EXPECT_EQ(text.find("DrawOption.Font.Split"), std::string::npos) << text;
    // Form 0 goes through the text, form 1 through the binary stream; the checks after that are
    // the same for both.
    for (int form = 0; form < 2; ++form) {
        std::unique_ptr<TOptionHolder> back;
        if (form == 0) {
            back = Read(text);
        } else {
            TMemoryStream stream;
            WriteStreamObject(&stream, tree);
            // Writing leaves the position at the end, so reading has to start again from the
            // beginning.
            stream.SetPosition(0);
            TReader reader;
            back.reset(dynamic_cast<TOptionHolder*>(
                reader.ReadRootComponent(ReadStreamObject(&stream), nullptr, nullptr, nullptr)));
        }
        ASSERT_TRUE(back);
        const TDrawOption& b = back->option;
        EXPECT_EQ(b.CDP(), cmText);
        EXPECT_EQ(b.UpDownRange(), udrSymmetry);
        EXPECT_EQ(b.Color()->clT1Background(), 0x303030);
        EXPECT_EQ(b.Color()->clHeartBeat(), clAqua);
        EXPECT_EQ(b.Font()->Title(), title);
        // Not in the stream, so this font must come from the constructor of the new option.
        EXPECT_EQ(b.Font()->Split(), TDrawFont::InitialSplit());
        EXPECT_EQ(b.Param()->TitleLine(), 2);
        // 0.2 has no exact binary form and passes through decimal text in one of the runs, so a
        // difference in the last digits is tolerated. 1000 further down is exact and compared as
        // such.
        EXPECT_DOUBLE_EQ(b.Param()->rtMarginPrice(), 0.2);
        EXPECT_TRUE(b.Param()->ShowHighLowPoint());
        EXPECT_FALSE(b.Param()->LeftMarginAutoSize);
        EXPECT_EQ(b.Volume()->Coefficient(), 1000.0);
        EXPECT_EQ(b.Volume()->UnitString(), "張");
    }
}

TEST(DrawOptionStream, ValuesOutOfRangeAreRefusedOrClamped)
{
    // Too large for this property, and refused with an exception instead of being cut to a limit.
    EXPECT_THROW(Read("object C: TDrawOptionTestHolder\n  DrawOption.Param.SplitPadding = 70000\nend\n"), EReadError);
    // A quoted string is not accepted where a colour belongs.
    EXPECT_THROW(Read("object C: TDrawOptionTestHolder\n  DrawOption.Color.clFrame = 'red'\nend\n"), EReadError);
    auto clamped = Read("object C: TDrawOptionTestHolder\n  DrawOption.Param.TitleLine = 99\n"
                        "  DrawOption.Param.rtHeightVolume = 2.5\n  DrawOption.Volume.Coefficient = 0\nend\n");
    ASSERT_TRUE(clamped);
    // Reading follows the rules of the setters: 99 becomes 10, 2.5 becomes 1, and a coefficient of
    // 0 is dropped, which leaves the initial 1.
    EXPECT_EQ(clamped->option.Param()->TitleLine(), 10);
    EXPECT_EQ(clamped->option.Param()->rtHeightVolume(), 1.0);
    EXPECT_EQ(clamped->option.Volume()->Coefficient(), 1.0);
}

} // namespace

} // namespace drawoption_test
