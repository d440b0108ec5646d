/*
 * Keeps the quote lines at the bottom of a chart as rows of coloured text fields and works out
 * their font size, gaps, margin and rectangle. A mode from 1 to 4 builds the rows with empty
 * values; the setters then fill in text and colour by field kind. Those setters work through
 * inUse_, which a UseLines guard points at either the regular rows or a single alternative line
 * for its lifetime. Building a mode again replaces the regular rows, so their values have to be
 * set anew.
 */
#include "components/bottomlinesmgr.h"

#include "components/ticktext.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor Rgb(int r, int g, int b)
{
    return static_cast<TColor>(RGB(r, g, b));
}

constexpr TColor kWhite = Rgb(255, 255, 255);
constexpr TColor kCyan = Rgb(0, 255, 255);

constexpr const char* kDeal = "成交";
constexpr const char* kSpot = "現貨";
constexpr const char* kFutures = "期貨";
constexpr const char* kSpread = "價差";

recStringData Field(EStringField kind, TColor color, const std::string& text = {})
{
    return recStringData{kind, text, color};
}

std::string CutText(const std::string& text)
{
    if (text.size() <= recStringData::kMaxText)
        return text;
    // Moves the cut back while the first byte to be dropped is a UTF-8 continuation byte. If the
    // limit falls inside 價, the whole character goes rather than leaving half of it.
    std::size_t n = recStringData::kMaxText;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

} // namespace

// ---- ttkBottomLineMode1 ----

TBottomLineList* ttkBottomLineMode1::getAndBackupListBottomLines(TBottomLineList* real, bool alternative)
{
    // The real list is remembered even when it is also the one returned, so restoring works the
    // same way in both cases.
    saved_ = real;
    return alternative ? &line_ : real;
}

// Gives the saved list back once; a second call without a new backup returns null.
TBottomLineList* ttkBottomLineMode1::restoreTrueListBottomLines()
{
    TBottomLineList* real = saved_;
    saved_ = nullptr;
    return real;
}

// ---- TBottomLinesMgr ----

TBottomLinesMgr::TBottomLinesMgr(TComponent* owner) : TTimerComponent(owner)
{
    // The colours come first, because BuildMode and the alternative line below read them.
    createDefaultColor();
    BuildMode(bottomLineMode_);
    // The alternative line is built only here. BuildMode leaves it alone, so a later mode or
    // colour change does not reset its fields.
    mode1_.Line() = {{Field(sfStr, colors_[tcBottomFix], kDeal), Field(sfLast1, kWhite), Field(sfUpDown1, kWhite),
                      Field(sfVolume1, kWhite), Field(sfUnit1, kCyan), Field(sfTime, colors_[tcBottomTime])}};
}

TBottomLinesMgr::~TBottomLinesMgr() = default;

recTickColor TBottomLinesMgr::DefaultColors()
{
    // The entries are placed by position, so their order must match the tc indices.
    return {
        Rgb(216, 222, 254), // tcCross
        Rgb(132, 255, 255), // tcMaster
        Rgb(98, 98, 255), // tcSlave
        Rgb(0, 0, 217), // tcCDP
        Rgb(175, 175, 175), // tcGrid
        Rgb(255, 255, 15), // tcVolume
        Rgb(255, 181, 181), // tcVolumeHeadTail
        Rgb(0, 255, 255), // tcTitle
        Rgb(255, 0, 0), // tcMonth
        Rgb(38, 38, 255), // tcLFrame
        Rgb(0, 0, 0), // tcBackground
        Rgb(206, 0, 0), // tcPrevPriceLine
        Rgb(255, 0, 0), // tcLeftHighPrice
        Rgb(0, 255, 0), // tcLeftLowPrice
        Rgb(255, 255, 0), // tcLeftPrevPrice
        Rgb(206, 206, 206), // tcLeftGeneralPrice
        Rgb(0, 255, 255), // tcBottomFix
        Rgb(255, 255, 255), // tcBottomPrice
        Rgb(255, 255, 0), // tcBottomVolume
        Rgb(255, 255, 255), // tcBottomTime
        Rgb(255, 0, 0), // tcBottomUpperPrice
        Rgb(0, 255, 0), // tcBottomLowerPrice
        Rgb(255, 255, 255), // tcBottomPreviousPrice
    };
}

void TBottomLinesMgr::createDefaultColor()
{
    defaultColors_ = DefaultColors();
    colors_ = defaultColors_;
}

// Table 1 is the default colours; any other number means the current ones.
bool TBottomLinesMgr::SetColors(int table, int index, TColor color)
{
    if (index < 0 || index >= kTickColorCount)
        return false;
    (table == 1 ? defaultColors_ : colors_)[static_cast<std::size_t>(index)] = color;
    return true;
}

TColor TBottomLinesMgr::GetColors(int table, int index) const
{
    if (index < 0 || index >= kTickColorCount)
        return clGray;
    return (table == 1 ? defaultColors_ : colors_)[static_cast<std::size_t>(index)];
}

// Changing tcMaster or tcSlave rebuilds the regular rows and so empties their values. Any other
// colour reaches the rows only when a mode is next built.
bool TBottomLinesMgr::SetColor(int index, TColor color)
{
    if (!SetColors(0, index, color))
        return false;
    // The labels of modes 2 and 4 take the instruments' colours.
    if (index == tcMaster || index == tcSlave)
        BuildMode(bottomLineMode_);
    return true;
}

TColor TBottomLinesMgr::GetColor(int index) const
{
    return GetColors(0, index);
}

TColor TBottomLinesMgr::GetDefaultColor(int index) const
{
    return GetColors(1, index);
}

void TBottomLinesMgr::setBottomLineMode(int mode)
{
    if (mode < 1 || mode > 4)
        return;
    bottomLineMode_ = mode;
    BuildMode(mode);
}

// Writes lines_ directly, whatever inUse_ points at. Row pointers obtained earlier from getNList
// must not be used after this.
void TBottomLinesMgr::BuildMode(int mode)
{
    const TColor time = colors_[tcBottomTime];
    switch (mode) {
    case 1:
        lines_ = {{Field(sfStr, colors_[tcBottomFix], kDeal), Field(sfLast1, kWhite), Field(sfUpDown1, kWhite),
                   Field(sfVolume1, kWhite), Field(sfUnit1, kCyan), Field(sfTime, time)}};
        break;
    case 2:
    case 4: {
        // The spot row stays first and keeps the fields numbered 1 in both modes; only the label
        // colours change places, with spot in the master colour in mode 2 and in the slave colour
        // in mode 4.
        const TColor spot = mode == 2 ? colors_[tcMaster] : colors_[tcSlave];
        const TColor futures = mode == 2 ? colors_[tcSlave] : colors_[tcMaster];
        lines_ = {{Field(sfStr, spot, kSpot), Field(sfLast1, kWhite), Field(sfUpDown1, kWhite),
                   Field(sfVolume1, kWhite), Field(sfUnit1, kWhite), Field(sfTime, time)},
                  {Field(sfStr, futures, kFutures), Field(sfLast2, kWhite), Field(sfUpDown2, kWhite),
                   Field(sfVolume2, kWhite), Field(sfUnit2, kWhite), Field(sfStr, kCyan, kSpread),
                   Field(sfValueDiff, kWhite)}};
        break;
    }
    case 3:
        lines_ = {{Field(sfLast1, kWhite), Field(sfUpDown1, kWhite), Field(sfVolume1, kWhite), Field(sfUnit1, kCyan),
                   Field(sfTime, time), Field(sfValueDiff, kWhite)}};
        break;
    default:
        break;
    }
}

void TBottomLinesMgr::SetBottomLines(int count)
{
    // A negative count gives no rows instead of turning into a huge unsigned size.
    lines_.assign(static_cast<std::size_t>(std::max(count, 0)), TBottomLine());
}

void TBottomLinesMgr::clearListLines()
{
    lines_.clear();
}

bool TBottomLinesMgr::clearNList(int line)
{
    TBottomLine* l = getNList(line);
    if (!l)
        return false;
    l->clear();
    return true;
}

TBottomLine* TBottomLinesMgr::getNList(int line)
{
    if (line < 1 || line > static_cast<int>(inUse_->size()))
        return nullptr;
    return &(*inUse_)[static_cast<std::size_t>(line - 1)];
}

bool TBottomLinesMgr::addBottomLineFieldData(int line, const recStringData& field)
{
    TBottomLine* l = getNList(line);
    if (!l)
        return false;
    recStringData copy = field;
    copy.text = CutText(copy.text);
    l->push_back(std::move(copy));
    return true;
}

bool TBottomLinesMgr::addFixLineField(int line, const std::string& text)
{
    return addBottomLineFieldData(line, Field(sfStr, colors_[tcBottomFix], text));
}

// Sets every field of the kind, not just the first. With sfStr it would overwrite all the fixed
// labels, in mode 2 現貨, 期貨 and 價差 together. Returns false if no field matched.
bool TBottomLinesMgr::setBottomLineFieldStr(EStringField kind, const std::string& text)
{
    bool any = false;
    const std::string cut = CutText(text);
    for (TBottomLine& line : *inUse_)
        for (recStringData& field : line)
            if (field.kind == kind) {
                field.text = cut;
                any = true;
            }
    return any;
}

bool TBottomLinesMgr::setBottomLineFieldColor(EStringField kind, TColor color)
{
    bool any = false;
    for (TBottomLine& line : *inUse_)
        for (recStringData& field : line)
            if (field.kind == kind) {
                field.color = color;
                any = true;
            }
    return any;
}

// Picks fields by their exact text, which allows one label such as 價差 to be coloured without the
// other sfStr fields.
bool TBottomLinesMgr::setBottonLineFieldColorByStr(const std::string& text, TColor color)
{
    bool any = false;
    for (TBottomLine& line : *inUse_)
        for (recStringData& field : line)
            if (field.text == text) {
                field.color = color;
                any = true;
            }
    return any;
}

// Pads both texts to the wider of the two, so the fields line up. If a kind occurs more than once,
// the last one found is used; if either is absent, nothing changes.
void TBottomLinesMgr::alignmentFieldLength(EStringField a, EStringField b)
{
    recStringData* fa = nullptr;
    recStringData* fb = nullptr;
    for (TBottomLine& line : *inUse_)
        for (recStringData& field : line) {
            if (field.kind == a)
                fa = &field;
            if (field.kind == b)
                fb = &field;
        }
    if (!fa || !fb)
        return;
    const int n = std::max(ticktext::Width(fa->text), ticktext::Width(fb->text));
    // With sfUpDown1 in the pair both texts are padded on the right; otherwise the padding goes on
    // the left.
    const bool leftAligned = a == sfUpDown1 || b == sfUpDown1;
    for (recStringData* f : {fa, fb})
        f->text = leftAligned ? ticktext::PadRight(f->text, n) : ticktext::PadLeft(f->text, n);
}

// Reserves a fixed number of character cells per kind, so the layout does not shift as values
// change. Only labels are measured by their own text.
int TBottomLinesMgr::getFixStringWords(const recStringData& field)
{
    switch (field.kind) {
    case sfLast1:
    case sfLast2:
    case sfVolume1:
    case sfVolume2:
    case sfTime:
        return 7;
    case sfUpDown1:
    case sfUpDown2:
        return 6;
    case sfValueDiff:
        return 12;
    case sfUnit1:
    case sfUnit2:
        return 2;
    case sfStr:
    case sfCount:
    default:
        return ticktext::Width(field.text);
    }
}

int TBottomLinesMgr::getDefaultCharLength(EStringField kind)
{
    return getFixStringWords(recStringData{kind, {}, clWhite});
}

std::string TBottomLinesMgr::getStr(const recStringData& field)
{
    // Spaces go first, so padding added by alignmentFieldLength does not count towards the width.
    // A label is therefore measured here on the stripped text.
    const std::string text = ticktext::RemoveSpaces(field.text);
    const int length = field.kind == sfStr || field.kind == sfCount ? ticktext::Width(text) : getFixStringWords(field);
    return ticktext::PadRight(text, length);
}

void TBottomLinesMgr::calculateFixBottomFontSize(int width, int height)
{
    // Makes inUse_ the rows that are really shown, so the size and row count below fit the
    // alternative line too.
    UseLines use(*this);
    int words = 0;
    for (const TBottomLine& line : *inUse_) {
        int sum = 0;
        for (const recStringData& field : line)
            sum += getFixStringWords(field);
        // The widest row decides. In mode 1 that is 7 + 6 + 7 + 2 + 7 = 29 cells plus the label's
        // width.
        words = std::max(words, sum);
    }
    int size = 7;
    // Takes the largest size whose digits fit: 33 cells in 300 pixels rule out a 10 pixel digit
    // (330) and accept an 8 pixel one (264). If none fits, 7 stays.
    for (int s = 14; s >= 7; --s) {
        if (TextWidth(s, "9") * words < width) {
            size = s;
            break;
        }
    }
    bottomFontSize_ = size;
    fieldGap_ = 2;
    leftMargin_ = 3;
    const int lineHeight = TextHeight(size, "國") + 3;
    // The rectangle grows upwards from the bottom edge: two rows of 20 pixels in a height of 600
    // start at 560.
    bottomRect_ = TRect{0, height - static_cast<int>(inUse_->size()) * lineHeight, width, height};
}

bool TBottomLinesMgr::calculateBottomFontSize(int width, int height)
{
    std::string longest;
    int longestWidth = 0;
    int fields = 0;
    for (const TBottomLine& line : lines_) {
        std::string joined;
        for (const recStringData& field : line)
            joined += field.text;
        const int w = ticktext::Width(joined);
        if (w > longestWidth) {
            longest = joined;
            longestWidth = w;
        }
        fields = std::max(fields, static_cast<int>(line.size()));
    }
    int size = bottomFontSize_;
    // A size already chosen is kept while the longest row takes less than 80% of the width, so the
    // font does not jump with every new text. Only otherwise are sizes 14 down to 9 tried, with 9
    // as the fallback.
    if (!(size != 0 && longestWidth * TextWidth(size, "9") < 0.8 * width)) {
        size = 9;
        for (int s = 14; s >= 9; --s) {
            if (longestWidth * TextWidth(s, "9") < 0.8 * width) {
                size = s;
                break;
            }
        }
    }
    // The title's size is an upper limit; 0 means there is none.
    if (titleFontSize_ != 0)
        size = std::min(size, titleFontSize_);
    bottomFontSize_ = size;
    const int total = longestWidth * TextWidth(size, "9");
    // Spreads the spare room up to 95% of the width over the gaps: width 1000, text 600 and 6
    // fields give (950 - 600) / 5 = 70. The gap is never below 2, and a single field avoids the
    // division by zero.
    fieldGap_ = fields > 1 ? std::max(static_cast<int>(std::trunc((0.95 * width - total) / (fields - 1))), 2) : 2;
    const int j = longest.find(kSpread) != std::string::npos ? 2 : 1;
    // Centres the row: with those numbers and j = 1, (1000 - 600 - 70 * 5) / 2 = 25. A longest row
    // holding 價差 counts one gap less, which gives 60.
    leftMargin_ = std::max(static_cast<int>(std::trunc((width - total - fieldGap_ * (fields - j)) / 2.0)), 4);
    const TRect before = bottomRect_;
    const int lineHeight = TextHeight(size, longest.empty() ? std::string("國") : longest) + 3;
    bottomRect_ = TRect{0, height - static_cast<int>(lines_.size()) * lineHeight, width, height};
    // True when the rectangle moved or changed size, compared with the one before this call.
    return !(before == bottomRect_);
}

std::string TBottomLinesMgr::getStringPrice(SymbolPointer symbol, double price) const
{
    if (!symbol)
        return "0";
    return ticktext::Fixed(price, symbol->decimals);
}

std::string TBottomLinesMgr::getLeftPriceString(double price) const
{
    // Without a first symbol, or when it has no decimals, the price is written as a whole number.
    if (fprcSymbol1 && fprcSymbol1->decimals > 0)
        return getStringPrice(fprcSymbol1, price);
    return ticktext::Fixed(price, 0);
}

int TBottomLinesMgr::getOneCharPixelWidth()
{
    return TextWidth(bottomFontSize_, "O");
}

// Size 12 becomes 16 pixels and 14 becomes 19, after rounding. Sizes below 1 count as 1.
QFont TBottomLinesMgr::Font(int size) const
{
    QFont font(QString::fromStdString(fontName_));
    // Points at 96 dots an inch, as the chart was laid out for.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::max(size, 1) * 96.0 / 72.0))));
    // Crisp text, in exactly the colours of the table.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

const QFontMetrics& TBottomLinesMgr::Metrics(int size) const
{
    // Metrics are kept by size alone, so an entry holds only for the font name it was made with.
    auto it = metrics_.find(size);
    if (it == metrics_.end())
        it = metrics_.emplace(size, QFontMetrics(Font(size))).first;
    return it->second;
}

int TBottomLinesMgr::TextWidth(int size, const std::string& text) const
{
    return Metrics(size).horizontalAdvance(QString::fromStdString(text));
}

int TBottomLinesMgr::TextHeight(int size, const std::string&) const
{
    return Metrics(size).height();
}

// The alternative line needs mode 3 and a first symbol, and then either no second symbol or a
// first one of market 1.
bool TBottomLinesMgr::WantsAlternativeLine() const
{
    return bottomLineMode_ == 3 && fprcSymbol1 && (!fprcSymbol2 || fprcSymbol1->market == 1);
}

const TBottomLineList& TBottomLinesMgr::ShownLines() const
{
    return WantsAlternativeLine() ? mode1_.Line() : lines_;
}

TBottomLinesMgr::UseLines::UseLines(TBottomLinesMgr& manager) : manager_(manager)
{
    // Only the outermost guard switches the list. A nested one would back up again and keeps the
    // outer choice instead, even if the mode or symbols have changed meanwhile.
    if (manager_.useDepth_++ > 0)
        return;
    manager_.inUse_ = manager_.mode1_.getAndBackupListBottomLines(&manager_.lines_, manager_.WantsAlternativeLine());
}

TBottomLinesMgr::UseLines::~UseLines()
{
    // The list is restored when the last guard ends; doing so earlier would take the rows away
    // from the outer guard.
    if (--manager_.useDepth_ > 0)
        return;
    manager_.inUse_ = manager_.mode1_.restoreTrueListBottomLines();
}
