/*
 * Implements the setters of the ticker's drawing options and registers each option as a named
 * stream property. A setter limits or rejects its value, stores it and calls the OnChanged of its
 * own object; SetOnChanged gives the option and its four parts one handler. For streaming,
 * AddDrawOptionStreamProperties walks tables of names and member pointers and builds get and set
 * functions that reach the option through the component. Loaded values go through the same setters
 * as values set in code, so they get the same limits and raise the same events.
 */
#include "components/controls/drawoption.h"

#include "components/componentstreams.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

// ---- TDrawColor ----

void TDrawColor::Change(TColor& field, TColor value)
{
    // Assigning the colour already held raises no event, unlike the setters of the fonts, the
    // parameters and the volume label.
    if (field == value)
        return;
    field = value;
    if (OnChanged)
        OnChanged(this);
}

// ---- TDrawFont ----

namespace {

// SetSize turns the points into a pixel height: 12 is stored as -16 and 10 as -13.
TFont InitialFont(int size, TColor color)
{
    TFont f;
    f.SetName("細明體");
    f.SetCharset(CHINESEBIG5_CHARSET);
    f.SetSize(size);
    f.SetColor(color);
    return f;
}

} // namespace

TFont TDrawFont::InitialTitle()
{
    return InitialFont(12, clYellow);
}

TFont TDrawFont::InitialSplit()
{
    return InitialFont(10, clWhite);
}

TFont TDrawFont::InitialTime()
{
    return InitialFont(10, clWhite);
}

TFont TDrawFont::InitialVolume()
{
    return InitialFont(10, clYellow);
}

// Starts from the same Initial functions that the stream registration uses as defaults, so an
// untouched font has nothing to write.
TDrawFont::TDrawFont()
    : title_(std::make_unique<TFont>(InitialTitle())),
      split_(std::make_unique<TFont>(InitialSplit())),
      time_(std::make_unique<TFont>(InitialTime())),
      volume_(std::make_unique<TFont>(InitialVolume()))
{
}

// Released by hand to free the title font first; left to the language, the members would go in
// reverse order, volume_ first.
TDrawFont::~TDrawFont()
{
    title_.reset();
    split_.reset();
    time_.reset();
    volume_.reset();
}

void TDrawFont::Change(TFont& field, const TFont& value)
{
    // Stored and reported without a comparison. The stream registration below relies on this: it
    // passes back a font that already holds the new values, only to raise the event.
    field.Assign(value);
    if (OnChanged)
        OnChanged(this);
}

// ---- TDrawParam ----

void TDrawParam::SetSplitPadding(std::uint16_t v)
{
    Change(splitPadding_, v);
}

void TDrawParam::SetLeftMargin(std::uint16_t v)
{
    Change(leftMargin_, v);
}

void TDrawParam::SetTitleLine(std::int32_t v)
{
    // 0 and negative values become 1, and 25 becomes 10. The event is raised even when the limited
    // value equals the one held.
    Change(titleLine_, v <= 0 ? 1 : (v > 10 ? 10 : v));
}

namespace {

double Clamp(double v, double high)
{
    if (v > high)
        return high;
    if (v < 0)
        return 0;
    return v;
}

} // namespace

void TDrawParam::SetrtHeightPrice(double v)
{
    // Limited on its own, without a look at rtHeightVolume; the initial 0.7 and 0.3 add up to 1,
    // but no setter here keeps that sum.
    Change(rtHeightPrice_, Clamp(v, 1));
}

void TDrawParam::SetrtHeightVolume(double v)
{
    Change(rtHeightVolume_, Clamp(v, 1));
}

void TDrawParam::SetrtMarginPrice(double v)
{
    Change(rtMarginPrice_, Clamp(v, 0.85));
}

void TDrawParam::SetrtMarginVolume(double v)
{
    Change(rtMarginVolume_, Clamp(v, 0.5));
}

// ---- TDrawVolume ----

void TDrawVolume::Changed()
{
    if (OnChanged)
        OnChanged(this);
}

void TDrawVolume::SetdcPoint(std::uint16_t v)
{
    dcPoint_ = v;
    Changed();
}

void TDrawVolume::SetCoefficient(double v)
{
    // The coefficient is a divisor, so 0 cannot be used. A refused value leaves the earlier one in
    // place and raises no event.
    if (v == 0 || std::isnan(v))
        return;
    coefficient_ = v;
    Changed();
}

void TDrawVolume::SetUnitString(const std::string& v)
{
    unitString_ = v;
    Changed();
}

// ---- TDrawOption ----

TDrawOption::TDrawOption()
    : color_(std::make_unique<TDrawColor>()),
      font_(std::make_unique<TDrawFont>()),
      param_(std::make_unique<TDrawParam>()),
      volume_(std::make_unique<TDrawVolume>())
{
}

// Keeps the order of creation; without the resets the parts would be destroyed in reverse, volume_
// first.
TDrawOption::~TDrawOption()
{
    color_.reset();
    font_.reset();
    param_.reset();
    volume_.reset();
}

// Reports only a real change, and the sender is the option itself, not one of its parts.
void TDrawOption::SetCDP(TCDPMode mode)
{
    if (cdp_ == mode)
        return;
    cdp_ = mode;
    if (onChanged_)
        onChanged_(this);
}

void TDrawOption::SetUpDownRange(TUpDownRange range)
{
    if (upDownRange_ == range)
        return;
    upDownRange_ = range;
    if (onChanged_)
        onChanged_(this);
}

// Replaces any handler set on a part directly. A part calls its own OnChanged and does not go
// through onChanged_, which is why one change gives one call. An empty handler silences the option
// and all four parts.
void TDrawOption::SetOnChanged(TNotifyEvent handler)
{
    onChanged_ = handler;
    color_->OnChanged = handler;
    font_->OnChanged = handler;
    param_->OnChanged = handler;
    volume_->OnChanged = handler;
}

// ---- streaming ----

namespace {

using TOptionOf = std::function<TDrawOption*(TComponent*)>;

// Rejects what does not fit instead of letting the cast wrap: 65536 would otherwise be stored as
// 0.
std::uint16_t AsWord(const TStreamValue& v)
{
    const std::int64_t n = streamprops::AsInteger(v);
    if (n < 0 || n > 0xFFFF)
        throw EReadError("Invalid property value");
    return static_cast<std::uint16_t>(n);
}

// Lets a whole number in the stream serve for a real property, so an integer 1 loads as 1.0.
double AsNumber(const TStreamValue& v)
{
    if (v.kind == TStreamValue::Integer)
        return static_cast<double>(v.integer);
    return streamprops::AsFloat(v);
}

TPropertyInfo FloatProperty(std::string name, std::function<double(TComponent*)> get,
                            std::function<void(TComponent*, double)> set, double defaultValue)
{
    TPropertyInfo p;
    p.name = std::move(name);
    p.get = [get, defaultValue](TComponent* c) -> std::optional<TStreamValue> {
        const double v = get(c);
        // Exact comparison is enough because the field's initial value and the default are written
        // as the same literal, such as 0.7.
        if (v == defaultValue)
            return std::nullopt;
        return TStreamValue::Real(v);
    };
    p.set = [set](TComponent* c, const TStreamValue& v) { set(c, AsNumber(v)); };
    return p;
}

struct ColorSlot {
    const char* name;
    TColor (TDrawColor::*get)() const;
    void (TDrawColor::*set)(TColor);
};

// Each name becomes the end of a streamed property name, so renaming a row changes what stored
// data is matched against. The default is not listed here, as it is read from a fresh TDrawColor.
const ColorSlot kColorSlots[] = {
    {"clBackground", &TDrawColor::clBackground, &TDrawColor::SetclBackground},
    {"clT1Background", &TDrawColor::clT1Background, &TDrawColor::SetclT1Background},
    {"clFrame", &TDrawColor::clFrame, &TDrawColor::SetclFrame},
    {"clRectLine", &TDrawColor::clRectLine, &TDrawColor::SetclRectLine},
    {"clCursorLine", &TDrawColor::clCursorLine, &TDrawColor::SetclCursorLine},
    {"clHeartBeat", &TDrawColor::clHeartBeat, &TDrawColor::SetclHeartBeat},
    {"clSplitLine", &TDrawColor::clSplitLine, &TDrawColor::SetclSplitLine},
    {"clCDPLine", &TDrawColor::clCDPLine, &TDrawColor::SetclCDPLine},
    {"clCDPText", &TDrawColor::clCDPText, &TDrawColor::SetclCDPText},
    {"clThisDay", &TDrawColor::clThisDay, &TDrawColor::SetclThisDay},
    {"clPrevDay", &TDrawColor::clPrevDay, &TDrawColor::SetclPrevDay},
    {"clNextDay", &TDrawColor::clNextDay, &TDrawColor::SetclNextDay},
    {"clVolume", &TDrawColor::clVolume, &TDrawColor::SetclVolume},
    {"clPrevValue", &TDrawColor::clPrevValue, &TDrawColor::SetclPrevValue},
    {"clPrevLine", &TDrawColor::clPrevLine, &TDrawColor::SetclPrevLine},
    {"clTrendLine", &TDrawColor::clTrendLine, &TDrawColor::SetclTrendLine},
    {"clAbove", &TDrawColor::clAbove, &TDrawColor::SetclAbove},
    {"clBelow", &TDrawColor::clBelow, &TDrawColor::SetclBelow},
    {"clEqual", &TDrawColor::clEqual, &TDrawColor::SetclEqual},
    {"clAvgPrc", &TDrawColor::clAvgPrc, &TDrawColor::SetclAvgPrc},
    {"clOpenPoint", &TDrawColor::clOpenPoint, &TDrawColor::SetclOpenPoint},
    {"clHighLowPoint", &TDrawColor::clHighLowPoint, &TDrawColor::SetclHighLowPoint},
};

struct SwitchSlot {
    const char* name;
    bool (TDrawParam::*get)() const;
    void (TDrawParam::*set)(bool);
    // Must equal the field's initializer in TDrawParam. If the two differed, a value equal to this
    // one would be left out on writing and the component would come back with the other.
    bool initial;
};

const SwitchSlot kSwitchSlots[] = {
    {"ShowTitle", &TDrawParam::ShowTitle, &TDrawParam::SetShowTitle, true},
    {"ShowSplit", &TDrawParam::ShowSplit, &TDrawParam::SetShowSplit, true},
    {"ShowTime", &TDrawParam::ShowTime, &TDrawParam::SetShowTime, true},
    {"ShowRectLine", &TDrawParam::ShowRectLine, &TDrawParam::SetShowRectLine, false},
    {"ShowAvgPrcLine", &TDrawParam::ShowAvgPrcLine, &TDrawParam::SetShowAvgPrcLine, false},
    {"ShowVolume", &TDrawParam::ShowVolume, &TDrawParam::SetShowVolume, true},
    {"ShowOpenPoint", &TDrawParam::ShowOpenPoint, &TDrawParam::SetShowOpenPoint, false},
    {"ShowHighLowPoint", &TDrawParam::ShowHighLowPoint, &TDrawParam::SetShowHighLowPoint, false},
};

struct RatioSlot {
    const char* name;
    double (TDrawParam::*get)() const;
    void (TDrawParam::*set)(double);
    // Bound to the initializer in TDrawParam in the same way as SwitchSlot's, and must lie within
    // the setter's limits.
    double initial;
};

const RatioSlot kRatioSlots[] = {
    {"rtHeightPrice", &TDrawParam::rtHeightPrice, &TDrawParam::SetrtHeightPrice, 0.7},
    {"rtHeightVolume", &TDrawParam::rtHeightVolume, &TDrawParam::SetrtHeightVolume, 0.3},
    {"rtMarginPrice", &TDrawParam::rtMarginPrice, &TDrawParam::SetrtMarginPrice, 0.05},
    {"rtMarginVolume", &TDrawParam::rtMarginVolume, &TDrawParam::SetrtMarginVolume, 0.05},
};

void AddParamProperties(TComponentClass& cls, const std::string& prefix, const TOptionOf& option)
{
    namespace sp = streamprops;
    // Looks the part up at each access, because no component exists yet at registration. It holds
    // its own copy of option, so the properties stay usable after this function returns.
    const auto param = [option](TComponent* c) { return option(c)->Param(); };
    // The 64-bit value is wrapped again so that AsWord can check it: 70000 raises EReadError
    // instead of being stored as 4464. The default 6 repeats the initializer of splitPadding_.
    cls.properties.push_back(sp::Integer<TComponent>(
        prefix + "SplitPadding", [param](TComponent* c) { return param(c)->SplitPadding(); },
        [param](TComponent* c, std::int64_t v) { param(c)->SetSplitPadding(AsWord(TStreamValue::Int(v))); }, 6));
    cls.properties.push_back(sp::Integer<TComponent>(
        prefix + "LeftMargin", [param](TComponent* c) { return param(c)->LeftMargin(); },
        [param](TComponent* c, std::int64_t v) { param(c)->SetLeftMargin(AsWord(TStreamValue::Int(v))); }, 9));
    // A plain field, so loading it raises no OnChanged.
    cls.properties.push_back(sp::Boolean<TComponent>(
        prefix + "LeftMarginAutoSize", [param](TComponent* c) { return param(c)->LeftMarginAutoSize; },
        [param](TComponent* c, bool v) { param(c)->LeftMarginAutoSize = v; }, true));
    cls.properties.push_back(sp::Integer<TComponent>(
        prefix + "TitleLine", [param](TComponent* c) { return param(c)->TitleLine(); },
        [param](TComponent* c, std::int64_t v) {
            // Limited to 32 bits before the cast, so a huge number keeps its direction: 4294967297
            // would wrap to 1, but here it becomes INT32_MAX and SetTitleLine stores 10.
            param(c)->SetTitleLine(static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)));
        },
        1));
    for (const SwitchSlot& s : kSwitchSlots)
        cls.properties.push_back(sp::Boolean<TComponent>(
            prefix + s.name, [param, get = s.get](TComponent* c) { return (param(c)->*get)(); },
            [param, set = s.set](TComponent* c, bool v) { (param(c)->*set)(v); }, s.initial));
    for (const RatioSlot& s : kRatioSlots)
        cls.properties.push_back(FloatProperty(
            prefix + s.name, [param, get = s.get](TComponent* c) { return (param(c)->*get)(); },
            [param, set = s.set](TComponent* c, double v) { (param(c)->*set)(v); }, s.initial));
}

} // namespace

void AddDrawOptionStreamProperties(TComponentClass& cls, const std::string& prefix, TOptionOf option)
{
    namespace sp = streamprops;
    const std::string p = prefix + ".";
    // The position of a name is the enum value it is cast to, so the list must follow TCDPMode:
    // "cmBoth" is 3, which is cmLine and cmText together.
    cls.properties.push_back(sp::Enumeration<TComponent>(
        p + "CDP", {"cmNone", "cmLine", "cmText", "cmBoth"},
        [option](TComponent* c) { return static_cast<int>(option(c)->CDP()); },
        [option](TComponent* c, int v) { option(c)->SetCDP(static_cast<TCDPMode>(v)); }, cmNone));

    // Supplies the colour defaults from the member initializers, so changing an initial colour in
    // TDrawColor changes its streaming default too.
    const TDrawColor initialColors;
    for (const ColorSlot& s : kColorSlots)
        cls.properties.push_back(sp::Color<TComponent>(
            p + "Color." + s.name, [option, get = s.get](TComponent* c) { return (option(c)->Color()->*get)(); },
            [option, set = s.set](TComponent* c, std::int32_t v) { (option(c)->Color()->*set)(v); },
            (initialColors.*s.get)()));

    // A font is streamed by its attributes; loading them changes the owned font in place, then
    // reports the change once per attribute through the font setter.
    struct FontSlot {
        const char* name;
        // This type selects the non-const overload, which is what allows the owned font to be
        // edited in place.
        TFont& (TDrawFont::*get)();
        void (TDrawFont::*set)(const TFont&);
        TFont initial;
    };
    const FontSlot fonts[] = {
        {"Title", &TDrawFont::Title, &TDrawFont::SetTitle, TDrawFont::InitialTitle()},
        {"Split", &TDrawFont::Split, &TDrawFont::SetSplit, TDrawFont::InitialSplit()},
        {"Time", &TDrawFont::Time, &TDrawFont::SetTime, TDrawFont::InitialTime()},
        {"Volume", &TDrawFont::Volume, &TDrawFont::SetVolume, TDrawFont::InitialVolume()},
    };
    for (const FontSlot& f : fonts) {
        // Marks where this font's properties begin. An index stays valid while the vector grows,
        // where an iterator or reference might not.
        const std::size_t first = cls.properties.size();
        AddFontStreamProperties(
            cls, p + "Font." + f.name, [option, get = f.get](TComponent* c) { return &(option(c)->Font()->*get)(); },
            f.initial);
        for (std::size_t i = first; i < cls.properties.size(); ++i) {
            // Taken out before the property's set is replaced, since the new function calls the
            // old one first. If that one throws on a bad value, no change is reported.
            auto set = cls.properties[i].set;
            cls.properties[i].set = [set, option, get = f.get, put = f.set](TComponent* c, const TStreamValue& v) {
                set(c, v);
                TDrawFont* font = option(c)->Font();
                // A copy of the font just edited goes to the setter, which assigns the same values
                // back and raises OnChanged. A stream that holds all five attributes of Title
                // therefore raises it five times.
                const TFont now = (font->*get)();
                (font->*put)(now);
            };
        }
    }

    AddParamProperties(cls, p + "Param.", option);

    cls.properties.push_back(sp::Integer<TComponent>(
        p + "Volume.dcPoint", [option](TComponent* c) { return option(c)->Volume()->dcPoint(); },
        [option](TComponent* c, std::int64_t v) { option(c)->Volume()->SetdcPoint(AsWord(TStreamValue::Int(v))); }, 0));
    // A 0 in the stream is no error: SetCoefficient ignores it and the current coefficient stays.
    cls.properties.push_back(FloatProperty(
        p + "Volume.Coefficient", [option](TComponent* c) { return option(c)->Volume()->Coefficient(); },
        [option](TComponent* c, double v) { option(c)->Volume()->SetCoefficient(v); }, 1));
    {
        TPropertyInfo unit;
        unit.name = p + "Volume.UnitString";
        unit.get = [option](TComponent* c) -> std::optional<TStreamValue> {
            // Compared with the same text that initializes unitString_ in TDrawVolume; the two
            // must be changed together, or an unchanged label would be written and the old default
            // text left out.
            const std::string& v = option(c)->Volume()->UnitString();
            if (v == "口數")
                return std::nullopt;
            return TStreamValue::Str(v);
        };
        unit.set = [option](TComponent* c, const TStreamValue& v) {
            option(c)->Volume()->SetUnitString(streamprops::AsString(v));
        };
        cls.properties.push_back(std::move(unit));
    }

    // As with CDP, the names must stand in the order of the enum, here TUpDownRange.
    cls.properties.push_back(sp::Enumeration<TComponent>(
        p + "UpDownRange", {"udrMaxMin", "udrSymmetry", "udrCeilFloor"},
        [option](TComponent* c) { return static_cast<int>(option(c)->UpDownRange()); },
        [option](TComponent* c, int v) { option(c)->SetUpDownRange(static_cast<TUpDownRange>(v)); }, udrMaxMin));
}
