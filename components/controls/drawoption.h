// The ticker's drawing options: TDrawOption with its four parts TDrawColor (every colour),
// TDrawFont (the four fonts), TDrawParam (proportions and switches) and TDrawVolume (the volume
// label). Each holds initial values that are also its streaming defaults, clamps what it must,
// and raises OnChanged (Sender = the object that changed); setting TDrawOption's handler sets
// the same handler on the four parts, so every change reaches the control once.
#pragma once

#include "components/controls/canvastools.h"
#include "components/controls/persistent.h"
#include "platform/ui/colors.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TComponent;
struct TComponentClass;

enum TCDPMode { cmNone, cmLine, cmText, cmBoth };
enum TUpDownRange { udrMaxMin, udrSymmetry, udrCeilFloor };

// Every setter stores and raises OnChanged when the value differs, except clHeartBeat's, which
// only stores (the blinking dot reads it at its next blink).
class TDrawColor : public TPersistent {
public:
    TNotifyEvent OnChanged;

    TColor clBackground() const { return background_; }
    void SetclBackground(TColor c) { Change(background_, c); }
    TColor clT1Background() const { return t1Background_; }
    void SetclT1Background(TColor c) { Change(t1Background_, c); }
    TColor clFrame() const { return frame_; }
    void SetclFrame(TColor c) { Change(frame_, c); }
    TColor clRectLine() const { return rectLine_; }
    void SetclRectLine(TColor c) { Change(rectLine_, c); }
    TColor clCursorLine() const { return cursorLine_; }
    void SetclCursorLine(TColor c) { Change(cursorLine_, c); }
    TColor clHeartBeat() const { return heartBeat_; }
    void SetclHeartBeat(TColor c) { heartBeat_ = c; }
    TColor clSplitLine() const { return splitLine_; }
    void SetclSplitLine(TColor c) { Change(splitLine_, c); }
    TColor clCDPLine() const { return cdpLine_; }
    void SetclCDPLine(TColor c) { Change(cdpLine_, c); }
    TColor clCDPText() const { return cdpText_; }
    void SetclCDPText(TColor c) { Change(cdpText_, c); }
    TColor clThisDay() const { return thisDay_; }
    void SetclThisDay(TColor c) { Change(thisDay_, c); }
    TColor clPrevDay() const { return prevDay_; }
    void SetclPrevDay(TColor c) { Change(prevDay_, c); }
    TColor clNextDay() const { return nextDay_; }
    void SetclNextDay(TColor c) { Change(nextDay_, c); }
    TColor clVolume() const { return volume_; }
    void SetclVolume(TColor c) { Change(volume_, c); }
    TColor clPrevValue() const { return prevValue_; }
    void SetclPrevValue(TColor c) { Change(prevValue_, c); }
    TColor clPrevLine() const { return prevLine_; }
    void SetclPrevLine(TColor c) { Change(prevLine_, c); }
    TColor clTrendLine() const { return trendLine_; }
    void SetclTrendLine(TColor c) { Change(trendLine_, c); }
    TColor clAbove() const { return above_; }
    void SetclAbove(TColor c) { Change(above_, c); }
    TColor clBelow() const { return below_; }
    void SetclBelow(TColor c) { Change(below_, c); }
    TColor clEqual() const { return equal_; }
    void SetclEqual(TColor c) { Change(equal_, c); }
    TColor clAvgPrc() const { return avgPrc_; }
    void SetclAvgPrc(TColor c) { Change(avgPrc_, c); }
    TColor clOpenPoint() const { return openPoint_; }
    void SetclOpenPoint(TColor c) { Change(openPoint_, c); }
    TColor clHighLowPoint() const { return highLowPoint_; }
    void SetclHighLowPoint(TColor c) { Change(highLowPoint_, c); }

private:
    void Change(TColor& field, TColor value);

    TColor background_ = clBlack;
    TColor t1Background_ = clGray;
    TColor frame_ = clNavy;
    TColor rectLine_ = clGray;
    TColor cursorLine_ = clWhite;
    TColor heartBeat_ = clRed;
    TColor splitLine_ = clGray;
    TColor cdpLine_ = clPurple;
    TColor cdpText_ = clPurple;
    TColor thisDay_ = 0xFFFFFF;
    TColor prevDay_ = 0x008000;
    TColor nextDay_ = 0xFFFF00;
    TColor volume_ = clYellow;
    TColor prevValue_ = clYellow;
    TColor prevLine_ = clMaroon;
    TColor trendLine_ = clLime;
    TColor above_ = clRed;
    TColor below_ = clLime;
    TColor equal_ = clSilver;
    TColor avgPrc_ = clFuchsia;
    TColor openPoint_ = clFuchsia;
    TColor highLowPoint_ = 0x4080FF;
};

// Four owned fonts, each starting in "細明體" with the Big5 character set. A setter copies the
// given font in and raises OnChanged; changing an owned font directly raises nothing.
class TDrawFont : public TPersistent {
public:
    TDrawFont();
    ~TDrawFont() override;

    TNotifyEvent OnChanged;

    TFont& Title() { return *title_; }
    const TFont& Title() const { return *title_; }
    void SetTitle(const TFont& font) { Change(*title_, font); }
    TFont& Split() { return *split_; }
    const TFont& Split() const { return *split_; }
    void SetSplit(const TFont& font) { Change(*split_, font); }
    TFont& Time() { return *time_; }
    const TFont& Time() const { return *time_; }
    void SetTime(const TFont& font) { Change(*time_, font); }
    TFont& Volume() { return *volume_; }
    const TFont& Volume() const { return *volume_; }
    void SetVolume(const TFont& font) { Change(*volume_, font); }

    // The initial font of each slot (face, character set, size and colour).
    static TFont InitialTitle();
    static TFont InitialSplit();
    static TFont InitialTime();
    static TFont InitialVolume();

private:
    void Change(TFont& field, const TFont& value);

    std::unique_ptr<TFont> title_;
    std::unique_ptr<TFont> split_;
    std::unique_ptr<TFont> time_;
    std::unique_ptr<TFont> volume_;
};

// Every setter stores (clamped where the property has limits) and raises OnChanged, even for
// the value it already holds; LeftMarginAutoSize is a plain field.
class TDrawParam : public TPersistent {
public:
    TNotifyEvent OnChanged;

    std::uint16_t SplitPadding() const { return splitPadding_; }
    void SetSplitPadding(std::uint16_t v);
    std::uint16_t LeftMargin() const { return leftMargin_; }
    void SetLeftMargin(std::uint16_t v);
    bool LeftMarginAutoSize = true;
    bool ShowTitle() const { return showTitle_; }
    void SetShowTitle(bool v) { Change(showTitle_, v); }
    // 1 to 10 lines.
    std::int32_t TitleLine() const { return titleLine_; }
    void SetTitleLine(std::int32_t v);
    bool ShowSplit() const { return showSplit_; }
    void SetShowSplit(bool v) { Change(showSplit_, v); }
    bool ShowTime() const { return showTime_; }
    void SetShowTime(bool v) { Change(showTime_, v); }
    bool ShowRectLine() const { return showRectLine_; }
    void SetShowRectLine(bool v) { Change(showRectLine_, v); }
    bool ShowAvgPrcLine() const { return showAvgPrcLine_; }
    void SetShowAvgPrcLine(bool v) { Change(showAvgPrcLine_, v); }
    bool ShowVolume() const { return showVolume_; }
    void SetShowVolume(bool v) { Change(showVolume_, v); }
    bool ShowOpenPoint() const { return showOpenPoint_; }
    void SetShowOpenPoint(bool v) { Change(showOpenPoint_, v); }
    bool ShowHighLowPoint() const { return showHighLowPoint_; }
    void SetShowHighLowPoint(bool v) { Change(showHighLowPoint_, v); }
    // Shares of the plot height, 0 to 1.
    double rtHeightPrice() const { return rtHeightPrice_; }
    void SetrtHeightPrice(double v);
    double rtHeightVolume() const { return rtHeightVolume_; }
    void SetrtHeightVolume(double v);
    // Price-range margin, 0 to 0.85; headroom over the largest volume, 0 to 0.5.
    double rtMarginPrice() const { return rtMarginPrice_; }
    void SetrtMarginPrice(double v);
    double rtMarginVolume() const { return rtMarginVolume_; }
    void SetrtMarginVolume(double v);

private:
    template <class T>
    void Change(T& field, T value)
    {
        field = value;
        if (OnChanged)
            OnChanged(this);
    }

    std::uint16_t splitPadding_ = 6;
    std::uint16_t leftMargin_ = 9;
    bool showTitle_ = true;
    std::int32_t titleLine_ = 1;
    bool showSplit_ = true;
    bool showTime_ = true;
    bool showRectLine_ = false;
    bool showAvgPrcLine_ = false;
    bool showVolume_ = true;
    bool showOpenPoint_ = false;
    bool showHighLowPoint_ = false;
    double rtHeightPrice_ = 0.7;
    double rtHeightVolume_ = 0.3;
    double rtMarginPrice_ = 0.05;
    double rtMarginVolume_ = 0.05;
};

class TDrawVolume : public TPersistent {
public:
    TNotifyEvent OnChanged;

    // Decimals of the volume label.
    std::uint16_t dcPoint() const { return dcPoint_; }
    void SetdcPoint(std::uint16_t v);
    // The label shows volume / Coefficient; 0 and not-a-number are ignored.
    double Coefficient() const { return coefficient_; }
    void SetCoefficient(double v);
    const std::string& UnitString() const { return unitString_; }
    void SetUnitString(const std::string& v);

private:
    void Changed();

    std::uint16_t dcPoint_ = 0;
    double coefficient_ = 1;
    std::string unitString_ = "口數";
};

class TDrawOption : public TPersistent {
public:
    // Creates Color, Font, Param and Volume in that order.
    TDrawOption();
    // Frees them in the same order.
    ~TDrawOption() override;

    // A bit set: bit 0 draws the CDP lines, bit 1 writes the CDP text.
    TCDPMode CDP() const { return cdp_; }
    void SetCDP(TCDPMode mode);
    TDrawColor* Color() const { return color_.get(); }
    TDrawFont* Font() const { return font_.get(); }
    TDrawParam* Param() const { return param_.get(); }
    TDrawVolume* Volume() const { return volume_.get(); }
    TUpDownRange UpDownRange() const { return upDownRange_; }
    void SetUpDownRange(TUpDownRange range);

    const TNotifyEvent& OnChanged() const { return onChanged_; }
    // Also becomes OnChanged of Color, Font, Param and Volume.
    void SetOnChanged(TNotifyEvent handler);

private:
    TCDPMode cdp_ = cmNone;
    std::unique_ptr<TDrawColor> color_;
    std::unique_ptr<TDrawFont> font_;
    std::unique_ptr<TDrawParam> param_;
    std::unique_ptr<TDrawVolume> volume_;
    TUpDownRange upDownRange_ = udrMaxMin;
    TNotifyEvent onChanged_;
};

// Adds the streamed properties of the drawing options that a component holds, named
// "<prefix>.CDP", "<prefix>.Color.clBackground", "<prefix>.Font.Title.Name", "<prefix>.Param.TitleLine"
// and so on; a property is written only when it differs from its initial value.
void AddDrawOptionStreamProperties(TComponentClass& cls, const std::string& prefix,
                                   std::function<TDrawOption*(TComponent*)> option);
