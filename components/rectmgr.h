// The middle class of the tick chart: lays the drawing bitmap out into the chart's rectangles
// (title band, price-label column, frame, map with its price and volume areas) and sizes their
// fonts, and rounds prices to the exchange's tick size. It owns the drawing bitmap, the session
// clock and the volume scale.
#pragma once

#include "components/bottomlinesmgr.h"
#include "components/drawingsurfaces.h"
#include "components/exchangetime.h"
#include "components/volumeheadmiddletail.h"

#include <functional>
#include <string>

class TRectMgr;

// Replaces the rounding of a price to the tick size when it sets aResult.
using TFormatPhaseValueEvent =
    std::function<void(TRectMgr* sender, SymbolPointer aSymbol, double& PhaseValue, bool& aResult)>;
// Replaces the four pivot levels when it sets aResult.
using TFormatCDPEvent = std::function<void(TRectMgr* sender, SymbolPointer aSymbol, double& Stress1, double& Stress2,
                                           double& Sustain1, double& Sustain2, bool& aResult)>;
// Replaces the widening of the price axis by one tick (aUpperOrDown 1 upward, -1 downward).
using TFormatNearPhaseValueEvent =
    std::function<void(TRectMgr* sender, SymbolPointer aSymbol, double& aPrice, int aUpperOrDown, bool& aResult)>;

class TRectMgr : public TBottomLinesMgr {
public:
    static constexpr double kVolumeShare = 0.4;

    explicit TRectMgr(TComponent* owner = nullptr);
    ~TRectMgr() override;

    // Lays out the rectangles and sizes the fonts; true when the title, price-label, frame or
    // bottom rectangle changed.
    bool setMapAreaAndMOP();
    // A price rounded to the tick size of the master.
    double IdvlPhasePrice(double price);
    // The tick size of an instrument at a price.
    double getRangePrice(SymbolPointer symbol, double price) const;
    // Column of a time; -1 off the axis.
    int get_map_addressX_by_time(int time) const;
    // Linear price-to-row map; row 0 for an empty range.
    static int get_map_addressY_by_price(int top, int bottom, double price, double maximum, double minimum);
    bool drawBottomLines(bool draw) override;

    bool UseNewPriceUnit() const { return useNewPriceUnit_; }
    void SetUseNewPriceUnit(bool on) { useNewPriceUnit_ = on; }
    bool ShowTitle() const { return showTitle_; }
    void SetShowTitle(bool on) { showTitle_ = on; }
    // The session key that overrides both instruments' exchanges (CommType).
    void SetType(const std::string& key);
    const std::string& GetType() const { return type_; }

    TFormatPhaseValueEvent OnFormatPhaseValue;
    TFormatCDPEvent OnFormatCDP;
    TFormatNearPhaseValueEvent OnFormatNearPrice;

    // Layout and scale, as the last pass left them.
    const TRect& TitleRect() const { return titleRect_; }
    const TRect& LabelRect() const { return labelRect_; }
    const TRect& FrameRect() const { return frameRect_; }
    const TRect& MapRect() const { return mapRect_; }
    int PriceAreaBottom() const { return priceAreaBottom_; }
    double PixelsPerMinute() const { return pixelsPerMinute_; }
    double PriceMax() const { return priceMax_; }
    double PriceMin() const { return priceMin_; }
    double PriceMiddle() const { return priceMiddle_; }
    int TitleFontSize() const { return titleFontSize_; }
    int LabelFontSize() const { return labelFontSize_; }
    int TimeFontSize() const { return timeFontSize_; }
    ttkExchangeTime& ExchangeTime() { return exchangeTime_; }
    const TEasyBitmap& Bitmap() const { return bitmap_; }
    const tVolumeHeadMiddleTail& VolumeScale() const { return volumeScale_; }

protected:
    tVolumeHeadMiddleTail volumeScale_;
    ttkExchangeTime exchangeTime_;
    TEasyBitmap bitmap_;
    int penWidth_ = 1;
    int cursorColumn_ = -1;
    int priceAreaBottom_ = 0;
    double pixelsPerMinute_ = 0;
    double priceMax_ = 0;
    double priceMiddle_ = 0;
    double priceMin_ = 0;
    bool showTitle_ = true;
    bool useNewPriceUnit_ = true;
    std::string type_;
    TRect titleRect_;
    TRect labelRect_;
    TRect frameRect_;
    TRect mapRect_;
    int labelFontSize_ = 0;
    int timeFontSize_ = 0;
    // The master as the caller handed it over, passed to the events.
    SymbolPointer eventSymbol_ = nullptr;
};
