// The first class of the tick chart's chain: the chart's colour table and the one or two
// information lines drawn under the chart (price, change, volume and unit of the minute under
// the cross-hair or of the latest minute, the time, and the spread between the instruments),
// with their layouts (modes 1 to 4), alignment and font fitting. The chart fills and draws the
// lines (Tplot_tick, plottick_bottomlines.cpp).
#pragma once

#include "components/stockkind.h"
#include "components/tickrecords.h"
#include "components/timercomponent.h"
#include "platform/ui/colors.h"
#include "platform/ui/uitypes.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum ETickColor : int {
    tcCross,
    tcMaster,
    tcSlave,
    tcCDP,
    tcGrid,
    tcVolume,
    tcVolumeHeadTail,
    tcTitle,
    tcMonth,
    tcLFrame,
    tcBackground,
    tcPrevPriceLine,
    tcLeftHighPrice,
    tcLeftLowPrice,
    tcLeftPrevPrice,
    tcLeftGeneralPrice,
    tcBottomFix,
    tcBottomPrice,
    tcBottomVolume,
    tcBottomTime,
    tcBottomUpperPrice,
    tcBottomLowerPrice,
    tcBottomPreviousPrice,
};
inline constexpr int kTickColorCount = 23;

enum EStringField : std::uint8_t {
    sfStr,
    sfLast1,
    sfLast2,
    sfVolume1,
    sfVolume2,
    sfUpDown1,
    sfUpDown2,
    sfValueDiff,
    sfTime,
    sfUnit1,
    sfUnit2,
    sfCount,
};

// One field of a bottom line.
struct recStringData {
    static constexpr std::size_t kMaxText = 100;
    EStringField kind = sfStr;
    std::string text; // at most kMaxText bytes
    TColor color = clWhite;
};

using TBottomLine = std::vector<recStringData>;
using TBottomLineList = std::vector<TBottomLine>;
using recTickColor = std::array<TColor, kTickColorCount>;

// Holds the single line that mode 3 shows for a stock or a lone instrument, and swaps it in for
// the manager's real lines while they are filled, fitted or drawn.
class ttkBottomLineMode1 {
public:
    TBottomLineList& Line() { return line_; }
    const TBottomLineList& Line() const { return line_; }
    // Saves the real list and hands back the alternative line when asked for, else the real list.
    TBottomLineList* getAndBackupListBottomLines(TBottomLineList* real, bool alternative);
    TBottomLineList* restoreTrueListBottomLines();
    bool isTrueListBottomLines(const TBottomLineList* inUse) const { return inUse != &line_; }

private:
    TBottomLineList line_;
    TBottomLineList* saved_ = nullptr;
};

class TBottomLinesMgr : public TTimerComponent {
public:
    explicit TBottomLinesMgr(TComponent* owner = nullptr);
    ~TBottomLinesMgr() override;

    // Colours: table 1 is the defaults, any other the current colours.
    static recTickColor DefaultColors();
    void createDefaultColor();
    bool SetColor(int index, TColor color);
    TColor GetColor(int index) const;
    TColor GetDefaultColor(int index) const;
    bool SetColors(int table, int index, TColor color);
    TColor GetColors(int table, int index) const;

    int BottomLineMode() const { return bottomLineMode_; }
    // 1..4; other values are ignored.
    void setBottomLineMode(int mode);

    // Lines are numbered from 1.
    void SetBottomLines(int count);
    int GetBottomLines() const { return static_cast<int>(lines_.size()); }
    void clearListLines();
    bool clearNList(int line);
    TBottomLine* getNList(int line);
    bool addBottomLineFieldData(int line, const recStringData& field);
    bool addFixLineField(int line, const std::string& text);
    // On every field of a kind (or with a text) of every line in use; true when any was set.
    bool setBottomLineFieldStr(EStringField kind, const std::string& text);
    bool setBottomLineFieldColor(EStringField kind, TColor color);
    bool setBottonLineFieldColorByStr(const std::string& text, TColor color);
    // Pads the fields of two kinds to one width: change texts at the right, numbers at the left.
    void alignmentFieldLength(EStringField a, EStringField b);

    // Font fitting over a rectangle of width W and height H at the foot of the bitmap; the free
    // form tells whether the bottom rectangle moved.
    bool calculateBottomFontSize(int width, int height);
    void calculateFixBottomFontSize(int width, int height);
    static int getFixStringWords(const recStringData& field);
    static int getDefaultCharLength(EStringField kind);
    static std::string getStr(const recStringData& field);

    // A price with exactly the record's decimals; "0" without a record.
    std::string getStringPrice(SymbolPointer symbol, double price) const;
    // A price label: with the master's decimals when it has any, else without decimals.
    std::string getLeftPriceString(double price) const;
    int getOneCharPixelWidth();

    // Draws the lines into the drawing bitmap (or only measures them); true when fixed-width
    // text fits.
    virtual bool drawBottomLines(bool draw) = 0;

    const std::string& FontName() const { return fontName_; }
    int BottomFontSize() const { return bottomFontSize_; }
    void SetBottomFontSize(int size) { bottomFontSize_ = size; }
    const TRect& BottomRect() const { return bottomRect_; }
    int FieldGap() const { return fieldGap_; }
    int LeftMargin() const { return leftMargin_; }
    // The lines as they are shown: the one-instrument line when mode 3 has a stock master or a
    // lone instrument, else the mode's own lines.
    const TBottomLineList& ShownLines() const;

protected:
    // Swaps the alternative line in for its lifetime when mode 3 wants it; nests.
    class UseLines {
    public:
        explicit UseLines(TBottomLinesMgr& manager);
        ~UseLines();
        UseLines(const UseLines&) = delete;
        UseLines& operator=(const UseLines&) = delete;

    private:
        TBottomLinesMgr& manager_;
    };
    bool UsingTrueLines() const { return mode1_.isTrueListBottomLines(inUse_); }
    bool WantsAlternativeLine() const;

    // The chart's font at a size in points (96 dots an inch).
    QFont Font(int size) const;
    const QFontMetrics& Metrics(int size) const;
    int TextWidth(int size, const std::string& text) const;
    int TextHeight(int size, const std::string& text) const;

    void BuildMode(int mode);

    std::string fontName_ = "Arial";
    TBottomLineList lines_;
    TBottomLineList* inUse_ = &lines_;
    ttkBottomLineMode1 mode1_;
    int useDepth_ = 0;
    int bottomLineMode_ = 2;
    recTickColor defaultColors_{};
    recTickColor colors_{};
    int bottomFontSize_ = 0;
    int titleFontSize_ = 0;
    int fieldGap_ = 2;
    int leftMargin_ = 3;
    TRect bottomRect_;
    std::vector<int> columnCells_ = std::vector<int>(20, 0);
    TStockKind stockKind_;
    SymbolPointer fprcSymbol1 = nullptr;
    SymbolPointer fprcSymbol2 = nullptr;

private:
    mutable std::map<int, QFontMetrics> metrics_;
};
