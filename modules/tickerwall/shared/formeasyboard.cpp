/*
 * Draws a quote board of symbol records in two layouts, tiles or a list, page by page. The size
 * and time buttons set fonts and formats, ArrangeView turns the grid's size into columns, rows and
 * items a page, and ShowPage starts the page. Painting goes from the delegate to PaintCell, which
 * looks the record up by cell and reads it through the shared reader_. SymbolUpdated only marks
 * cells and starts flash timers; the refresh timer repaints the marked cells and WM_TIMER ends a
 * flash. The mode must be set before arranging, and arranging must precede paging.
 */
#include "modules/tickerwall/shared/formeasyboard.h"

#include "modules/tickerwall/shared/basicboardobj.h"

#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "components/colorbutton.h"
#include "components/forms/formbuilder.h"
#include "platform/core/clock.h"
#include "platform/core/timers.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtCore/QTimer>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyledItemDelegate>

#include <algorithm>
#include <map>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr TColor kFrameColor = 0x808080;
constexpr TColor kBandColor = 0x404040;
constexpr TColor kLimitUpColor = 0x80;
constexpr TColor kLimitDownColor = 0x8000;
constexpr TColor kFlashDownColor = 0x60; // MATCHTYPE bit 0 clear
constexpr TColor kFlashUpColor = 0x6000; // MATCHTYPE bit 0 set
constexpr TColor kRising = 0xFF;
constexpr TColor kFalling = 0xFF00;
constexpr TColor kUnchanged = 0xFFFFFF;
constexpr TColor kYellow = 0xFFFF;
constexpr TColor kOrange = 0x80E1;
constexpr TColor kGray = 0xC0C0C0;
constexpr TColor kTeal = 0x808000;
constexpr const char* kFontName = "微軟正黑體";
// Window timers are numbered from 1: the flash of tile (or row) n runs on timer n + 1.
constexpr UINT_PTR kTimerBase = 1;
// The trade time's sub-second part in nanoseconds (a field the dictionary does not list).
constexpr int kSubSecondField = 21;

// Weight is a column's width in text heights: ArrangeList adds columns while the weights times the
// text height still fit the grid, then stretches them in proportion.
struct TListColumn {
    const char* Caption;
    double Weight;
};
// DrawListCell, GetColumnField and RepaintListRow address the columns by index, so the order here
// must match theirs; column 1 has to stay the last price. The first two columns are shown at any
// width.
constexpr TListColumn kListColumns[] = {
    {"名稱", 9.0}, {"成交價", 4.5},  {"漲跌%", 4.5}, {"買進/量", 4.5}, {"賣出/量", 4.5},
    {"撮合", 4.5}, {"總成交", 5.25}, {"高低", 4.5},  {"振幅%", 3.75},
};
constexpr int kListColumnCount = static_cast<int>(std::size(kListColumns));

// The header row the grid shows above its data rows (the view's rows start below it).
int HeaderRowsOf(const TAdvStringGrid& grid)
{
    // The view counts rows without the header, while the form's methods count the header as row 0.
    // A view row plus this value is a grid row: view row 0 is row 1 in the list and row 0 among
    // the tiles.
    return grid.FixedRows() > 0 ? 1 : 0;
}

QColor Q(TColor color)
{
    return plat::ToQColor(color);
}

// The board's font at a point size, plain and underlined, with their metrics: made once a size
// (the cells are painted thousands of times a second on a busy board). GUI thread only.
struct TBoardFont {
    // The fonts are declared before their metrics because members are built in declaration order
    // and the metrics read the fonts.
    QFont Plain;
    QFont Underlined;
    QFontMetrics PlainMetrics;
    QFontMetrics UnderlinedMetrics;
    explicit TBoardFont(const QFont& font)
        : Plain(font), Underlined(WithUnderline(font)), PlainMetrics(Plain), UnderlinedMetrics(Underlined)
    {
    }
    static QFont WithUnderline(QFont font)
    {
        font.setUnderline(true);
        return font;
    }
};

// A null entry marks a size not made yet. Sizes are held to 1 to 96, so a size that falls below 1
// after a subtraction still gives a usable font. Entries are never removed, so references handed
// out stay valid while more sizes are added.
const TBoardFont& CachedFont(int pointSize)
{
    static std::map<int, std::unique_ptr<TBoardFont>> fonts;
    const int size = std::clamp(pointSize, 1, 96);
    std::unique_ptr<TBoardFont>& entry = fonts[size];
    if (!entry) {
        QFont font(QString::fromUtf8(kFontName));
        font.setPointSize(size);
        font.setBold(true);
        entry = std::make_unique<TBoardFont>(font);
    }
    return *entry;
}

const QFont& BoardFont(int pointSize)
{
    return CachedFont(pointSize).Plain;
}

const QFontMetrics& BoardMetrics(int pointSize)
{
    return CachedFont(pointSize).PlainMetrics;
}

std::string Shown(const records::CodePageText& text)
{
    return ShownText(text);
}

bool HasValue(double v)
{
    return !std::isnan(v);
}

// A flag field's bits; none for its no-value mark (all bits set in the field's width).
std::uint32_t Bits(double v, std::uint32_t noValue)
{
    // NaN, negative values and the mark itself give no bits: with 0xFFFF as the mark, 65535 gives
    // 0, while 5 gives bits 0 and 2. Testing first also keeps the cast within range.
    if (std::isnan(v) || v < 0 || v >= static_cast<double>(noValue))
        return 0;
    return static_cast<std::uint32_t>(v);
}
std::uint32_t WarnBits(TSymbol& symbol)
{
    return Bits(symbol.GetValue(fields::WARN), 0xFFFFu);
}
std::uint32_t MatchBits(TSymbol& symbol)
{
    return Bits(symbol.GetValue(fields::MATCHTYPE), 0xFFFFFFFFu);
}

TColor ChangeColor(double net)
{
    return EasyBoardChangeColor(net);
}

TColor CompareColor(double value, double reference)
{
    // Without this test a NaN would fail both comparisons below and come out as falling.
    if (!HasValue(value) || !HasValue(reference))
        return kUnchanged;
    return value > reference ? kRising : value == reference ? kUnchanged : kFalling;
}

// The name colour of a symbol: yellow on the listed market, orange on the counter market.
TColor MarketNameColor(const TSymbol& symbol)
{
    const records::TSymbolKey& key = symbol.GetKey();
    if (key.exc == 1 && key.sexc == 1)
        return kYellow;
    if (key.exc == 1 && key.sexc == 4)
        return kOrange;
    return kUnchanged;
}

// "+" and "-" of a change of more than two characters as arrows.
std::string ArrowedChange(const std::string& text)
{
    // Two characters or fewer stay as they are, which keeps "--" from getting an arrow; "+1.50"
    // becomes "▲1.50".
    if (text.size() <= 2)
        return text;
    if (text[0] == '+')
        return "▲" + text.substr(1);
    if (text[0] == '-')
        return "▼" + text.substr(1);
    return text;
}

// Draws text in line (a rectangle one line high) in the board's font of that size, aligned as
// flags says; the digits after the decimal point (before a trailing "%") are underlined.
void DrawNumberText(QPainter& painter, const QRect& line, const std::string& utf8, TColor color, int flags,
                    bool underlineDecimals, int pointSize)
{
    const TBoardFont& font = CachedFont(pointSize);
    const QString text = QString::fromStdString(utf8);
    painter.setPen(Q(color));
    painter.setFont(font.Plain);
    const int dot = underlineDecimals ? static_cast<int>(text.indexOf('.')) : -1;
    if (dot < 0) {
        painter.drawText(line, flags | Qt::TextSingleLine, text);
        return;
    }
    int end = static_cast<int>(text.size());
    // Moves end back over trailing characters that are not digits: "1.25%" splits into "1.", "25"
    // and "%".
    while (end > dot + 1 && !text[end - 1].isDigit())
        --end;
    const QString head = text.left(dot + 1);
    const QString decimals = text.mid(dot + 1, end - dot - 1);
    const QString tail = text.mid(end);
    // The whole text is measured once to place its left end, because the three parts are drawn one
    // after another from x and cannot be aligned separately.
    const int width = font.PlainMetrics.horizontalAdvance(text);
    int x = line.left();
    if (flags & Qt::AlignRight)
        x = line.right() - width;
    else if (flags & Qt::AlignHCenter)
        x = line.left() + (line.width() - width) / 2;
    const int vflags = flags & Qt::AlignVertical_Mask;
    auto part = [&](const QString& s, const QFont& f, const QFontMetrics& metrics) {
        if (s.isEmpty())
            return;
        painter.setFont(f);
        const int w = metrics.horizontalAdvance(s);
        painter.drawText(QRect(x, line.top(), w + 1, line.height()), vflags | Qt::AlignLeft | Qt::TextSingleLine, s);
        x += w;
    };
    part(head, font.Plain, font.PlainMetrics);
    part(decimals, font.Underlined, font.UnderlinedMetrics);
    part(tail, font.Plain, font.PlainMetrics);
    painter.setFont(font.Plain);
}

// The owner-drawn cells of the easy board's grid.
class EasyBoardDelegate : public QStyledItemDelegate {
public:
    EasyBoardDelegate(TFormEasyBoard* board, TAdvStringGrid* grid)
        : QStyledItemDelegate(grid), board_(board), grid_(grid)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The clip keeps a long name or price from running into neighbouring cells, and save and
        // restore keep one cell's clip, pen and font from reaching the next. PaintCell takes a
        // grid row, hence the header offset.
        painter->save();
        painter->setClipRect(option.rect);
        board_->PaintCell(*painter, option.rect, index.column(), index.row() + HeaderRowsOf(*grid_));
        painter->restore();
    }

private:
    TFormEasyBoard* board_;
    TAdvStringGrid* grid_;
};

using TEasyBoardControlRow = formbuilder::TControlRow<TFormEasyBoard, TPanel, TLabel, TColorBitBtn, TAdvStringGrid>;

// A row gives a control's name, member, parent, position and size, then its properties and events.
// The event names must match the handlers the constructor registers with Build. The size buttons'
// places here hold only until LayoutSetupPanel moves them.
const TEasyBoardControlRow ControlRows[] = {
    {"PanelBoardSetup", &TFormEasyBoard::PanelBoardSetup, "FormEasyBoard", 0, 0, 800, 30,
     "Caption=\nAlign=alTop\nBevelOuter=bvNone\nColor=clBlack", ""},
    {"LabelBoardStyle", &TFormEasyBoard::LabelBoardStyle, "PanelBoardSetup", 6, 3, 100, 24,
     "Caption=焦點看盤\nFontColor=clAqua", ""},
    {"LabelTimeStyle", &TFormEasyBoard::LabelTimeStyle, "PanelBoardSetup", 110, 6, 64, 20,
     "Caption=時間格式\nFontColor=clWhite", ""},
    {"ButtonSecond", &TFormEasyBoard::ButtonSecond, "PanelBoardSetup", 176, 2, 50, 25, "Caption=秒",
     "OnClick=TimeButtonClick"},
    {"ButtonMilliSec", &TFormEasyBoard::ButtonMilliSec, "PanelBoardSetup", 228, 2, 50, 25, "Caption=毫秒",
     "OnClick=TimeButtonClick"},
    {"ButtonMicroSec", &TFormEasyBoard::ButtonMicroSec, "PanelBoardSetup", 280, 2, 50, 25, "Caption=微秒",
     "OnClick=TimeButtonClick"},
    {"ButtonNanoSec", &TFormEasyBoard::ButtonNanoSec, "PanelBoardSetup", 332, 2, 50, 25, "Caption=奈秒",
     "OnClick=TimeButtonClick"},
    {"LabelNoData", &TFormEasyBoard::LabelNoData, "PanelBoardSetup", 390, 6, 80, 20,
     "Caption=(無資料)\nFontColor=clYellow", ""},
    {"ButtonVenti", &TFormEasyBoard::ButtonVenti, "PanelBoardSetup", 546, 2, 50, 25, "Caption=超大",
     "OnClick=SizeButtonClick"},
    {"ButtonGrande", &TFormEasyBoard::ButtonGrande, "PanelBoardSetup", 598, 2, 50, 25, "Caption=大",
     "OnClick=SizeButtonClick"},
    {"ButtonTall", &TFormEasyBoard::ButtonTall, "PanelBoardSetup", 650, 2, 50, 25, "Caption=中",
     "OnClick=SizeButtonClick"},
    {"ButtonShort", &TFormEasyBoard::ButtonShort, "PanelBoardSetup", 702, 2, 50, 25, "Caption=小",
     "OnClick=SizeButtonClick"},
    {"PanelBottom", &TFormEasyBoard::PanelBottom, "FormEasyBoard", 0, 575, 800, 25,
     "Caption=\nAlign=alBottom\nBevelOuter=bvNone\nColor=clBlack", ""},
    {"LabelPager", &TFormEasyBoard::LabelPager, "PanelBottom", 6, 4, 120, 18, "Caption=1/1 頁\nFontColor=clAqua", ""},
    {"BtnPageUp", &TFormEasyBoard::BtnPageUp, "PanelBottom", 130, 0, 50, 25, "Caption=▲", "OnClick=PriorPage"},
    {"BtnPageDown", &TFormEasyBoard::BtnPageDown, "PanelBottom", 182, 0, 50, 25, "Caption=▼", "OnClick=NextPage"},
    {"BoardGrid", &TFormEasyBoard::BoardGrid, "FormEasyBoard", 0, 30, 800, 545, "", ""},
};

} // namespace

// ---- text functions ----

std::string FormatSubSecond(records::TQuoteSymbolRecord* record, int timeFormat)
{
    if (!record || timeFormat < 1 || timeFormat > 3)
        return {};
    TSymbol symbol(record);
    const double value = symbol.GetValue(kSubSecondField);
    // A value that is missing or outside 0 to 999999999 counts as zero, so the text keeps its
    // width. With 123456789 the formats 1, 2 and 3 give ".123", ".123'456" and ".123'456'789";
    // digits are cut off, not rounded.
    const std::int64_t n = HasValue(value) && value >= 0 && value <= 999999999 ? static_cast<std::int64_t>(value) : 0;
    char text[32];
    switch (timeFormat) {
    case 1:
        std::snprintf(text, sizeof text, ".%03d", static_cast<int>(n / 1000000));
        break;
    case 2:
        std::snprintf(text, sizeof text, ".%03d'%03d", static_cast<int>(n / 1000000),
                      static_cast<int>(n / 1000 % 1000));
        break;
    default:
        std::snprintf(text, sizeof text, ".%03d'%03d'%03d", static_cast<int>(n / 1000000),
                      static_cast<int>(n / 1000 % 1000), static_cast<int>(n % 1000));
        break;
    }
    return text;
}

// Groups only the digits before the decimal point, counting back from it: "1234567.50" has 7 of
// them, so (7 - 0 - 1) / 3 = 2 groups are split off and the result is "1,234,567.50".
std::string AddThousandsSeparators(const std::string& text)
{
    if (text.size() <= 3)
        return text;
    const std::size_t dot = text.find('.');
    const std::size_t length = dot == std::string::npos ? text.size() : dot;
    if (length <= 3)
        return text;
    // Looks for the first digit from 1 to 9 that still has three characters behind it, which skips
    // a sign: "-123456" has it at index 1, giving (7 - 1 - 1) / 3 = 1 group and "-123,456". A text
    // without such a digit stays as it is.
    std::size_t first = std::string::npos;
    for (std::size_t i = 0; i < length - 3; ++i)
        if (text[i] >= '1' && text[i] <= '9') {
            first = i;
            break;
        }
    if (first == std::string::npos)
        return text;
    // A comma never goes right before the first digit ("123456" is "123,456").
    const std::size_t groups = (length - first - 1) / 3;
    std::string result = text.substr(0, length - groups * 3);
    for (std::size_t g = groups; g > 0; --g) {
        result += ',';
        result += text.substr(length - g * 3, 3);
    }
    result += text.substr(length);
    return result;
}

TColor EasyBoardChangeColor(double net)
{
    return net > 0 ? kRising : net == 0 ? kUnchanged : kFalling;
}

std::string EasyBoardPercentText(const std::string& netpct, bool listView)
{
    return listView || netpct != "--" ? netpct + "%" : netpct;
}

std::string FormatTradeTime(records::TQuoteSymbolRecord* record, int timeFormat)
{
    if (!record)
        return {};
    TSymbol symbol(record);
    const double time = symbol.GetValue(fields::TTIME);
    // The time is a number in the form hhmmss: 93005 splits into 9, 30 and 5 and gives "09:30:05".
    // A missing or negative time shows as 00:00:00. The remainders by 100 hold each part to two
    // digits, so the text fits its buffer.
    const int t = HasValue(time) && time >= 0 ? static_cast<int>(time) : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t / 10000 % 100, t / 100 % 100, t % 100);
    return text + FormatSubSecond(record, timeFormat);
}

bool IsIndexSymbol(records::TQuoteSymbolRecord* record)
{
    if (!record)
        return false;
    // This function attaches a TSymbol of its own, so DrawListCell can call it while reader_ stays
    // on the record being drawn.
    TSymbol symbol(record);
    const std::uint32_t type = symbol.GetTypeCode();
    if (type == 701 || type == 710 || type == 999 || (type >= 801 && type <= 899))
        return true;
    return symbol.GetClassCode() == std::string_view("Index") && symbol.GetKey().exc == 1;
}

// ---- construction ----

TFormEasyBoard::TFormEasyBoard(TComponent* owner) : TForm(owner), reader_(std::make_unique<TSymbol>())
{
    SetName("FormEasyBoard");
    SetCaption("簡易看盤");
    resize(800, 600);
    setAutoFillBackground(true);
    // Build creates the controls and fills the member pointers, so the code below that touches
    // them must come after it.
    formbuilder::Build(this, "FormEasyBoard", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("SizeButtonClick", &TFormEasyBoard::SizeButtonClick),
                                             formbuilder::Handler("TimeButtonClick", &TFormEasyBoard::TimeButtonClick),
                                             formbuilder::Handler("PriorPage", &TFormEasyBoard::PriorPage),
                                             formbuilder::Handler("NextPage", &TFormEasyBoard::NextPage)));

    QFont styleFont = BoardFont(1);
    styleFont.setPixelSize(21);
    LabelBoardStyle->setFont(styleFont);
    QFont buttonFont = BoardFont(1);
    buttonFont.setPixelSize(15);
    for (TColorBitBtn* button : {ButtonVenti, ButtonGrande, ButtonTall, ButtonShort, ButtonSecond, ButtonMilliSec,
                                 ButtonMicroSec, ButtonNanoSec, BtnPageUp, BtnPageDown}) {
        button->setFont(buttonFont);
        button->SetFontColor(clWhite);
        button->SetColor(background_);
        // The buttons take no focus, which leaves the keyboard with the grid, so Enter still
        // reaches eventFilter after a button click.
        button->setFocusPolicy(Qt::NoFocus);
    }
    BtnPageUp->SetFontColor(clYellow);
    BtnPageDown->SetFontColor(clYellow);
    QFont labelFont = BoardFont(1);
    labelFont.setPixelSize(15);
    for (TLabel* label : {LabelTimeStyle, LabelNoData, LabelPager})
        label->setFont(labelFont);

    TAdvStringGrid* grid = BoardGrid;
    plat::SetAlignOf(grid, alClient);
    // Qt does not take ownership of an item delegate through this call; the grid as its parent
    // deletes it.
    grid->setItemDelegate(new EasyBoardDelegate(this, grid));
    grid->setFrameShape(QFrame::NoFrame);
    grid->setShowGrid(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->SetColor(clBlack);
    grid->SetFixedColor(kBandColor);
    QFont gridFont = BoardFont(1);
    gridFont.setPixelSize(16);
    grid->setFont(gridFont);
    grid->horizontalHeader()->setFont(gridFont);
    grid->OnGetCellColor = [](TAdvStringGrid*, int, int, TGridDrawState, TCellBrush& brush, TCellFont& font) {
        brush.Color = kBandColor;
        font.Color = kUnchanged;
        font.Bold = true;
    };
    grid->OnGetAlignment = [](TAdvStringGrid*, int, int column, TAlignment& h, TVAlignment& v) {
        h = column == 0 ? taCenter : taRightJustify;
        v = vtaBottom;
    };
    // GetSymbolAt returns null for the list's header row and for cells past the last symbol, so
    // clicks there raise no event. In the tile view the field passed on is 0.
    grid->OnClickCell = [this](TAdvStringGrid*, int row, int column) {
        records::TQuoteSymbolRecord* record = GetSymbolAt(row, column);
        if (record && OnSymbolClick)
            OnSymbolClick(this, record, GetColumnField(column));
    };
    grid->OnDblClickCell = [this](TAdvStringGrid*, int row, int column) {
        records::TQuoteSymbolRecord* record = GetSymbolAt(row, column);
        if (record && OnSymbolDblClick)
            OnSymbolDblClick(this, record, GetColumnField(column));
    };
    // Enter on the focused cell is a double click.
    grid->installEventFilter(this);

    // Updates mark their tiles or rows; the marked cells are painted together on the next
    // refresh tick, so a symbol trading hundreds of times a second is painted once a frame.
    repaintTimer_ = new QTimer(this);
    repaintTimer_->setSingleShot(true);
    repaintTimer_->setInterval(static_cast<int>(kRefreshTickMs));
    QObject::connect(repaintTimer_, &QTimer::timeout, this, [this] { FlushRepaints(); });

    PanelBottom->Hide();
    LabelNoData->Show();
    grid->SetRowCount(1);
    grid->SetColCount(1);
}

// Tile timers are numbered by symbol index and list timers by grid row, both from the same base,
// so one loop up to the larger count covers both numberings.
TFormEasyBoard::~TFormEasyBoard()
{
    // The flash timers end with the window; none may reach a half-destroyed form.
    for (std::size_t i = 0; i <= std::max(symbols_.size(), rowFlash_.size()); ++i)
        KillTimer(Handle(), kTimerBase + i);
}

// ---- symbols and pages ----

std::uint32_t TFormEasyBoard::VolumeOf(records::TQuoteSymbolRecord* record) const
{
    // Moves the shared reader_ to this record, so the painting code must not call this between
    // attaching and reading.
    reader_->Attach(record);
    const double v = reader_->GetValue(fields::VOLUME);
    // The step through int64 keeps the cast defined for negative volumes and for volumes over 32
    // bits, which wrap. A missing volume becomes all ones, so the first real volume counts as a
    // change.
    return HasValue(v) ? static_cast<std::uint32_t>(static_cast<std::int64_t>(v)) : 0xFFFFFFFFu;
}

// Keeps the caller's record pointers without owning them, so the records must outlive their place
// in the list. Pages are not counted here: ReloadSymbols does so itself, and after LoadSymbols
// they are counted when ShowTileMode or ShowListMode arranges the view.
void TFormEasyBoard::SetSymbolList(const std::vector<records::TQuoteSymbolRecord*>& symbols)
{
    symbols_ = symbols;
    flashStates_.assign(symbols_.size(), FlashState{});
    // The volume each symbol shows now, so that only a later trade flashes.
    for (std::size_t i = 0; i < symbols_.size(); ++i)
        flashStates_[i].Volume = VolumeOf(symbols_[i]);
    LabelNoData->SetVisible(symbols_.empty());
}

void TFormEasyBoard::LoadSymbols(TColor background, const std::vector<records::TQuoteSymbolRecord*>& symbols)
{
    background_ = background;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Q(background));
    setPalette(palette);
    SetSymbolList(symbols);
}

void TFormEasyBoard::SetGridPopupMenu(QMenu* menu)
{
    if (!menu) {
        BoardGrid->setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    BoardGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Drops the earlier receivers of the signal, so that a second call replaces the menu instead
    // of opening two. With the menu as context object the new connection ends when the menu is
    // destroyed.
    QObject::disconnect(BoardGrid, &QWidget::customContextMenuRequested, nullptr, nullptr);
    QObject::connect(BoardGrid, &QWidget::customContextMenuRequested, menu,
                     [grid = BoardGrid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
}

void TFormEasyBoard::ShowTileMode(int sizeChoice)
{
    LabelBoardStyle->SetCaption("焦點看盤");
    for (QWidget* w : {static_cast<QWidget*>(LabelTimeStyle), static_cast<QWidget*>(ButtonSecond),
                       static_cast<QWidget*>(ButtonMilliSec), static_cast<QWidget*>(ButtonMicroSec),
                       static_cast<QWidget*>(ButtonNanoSec)})
        w->hide();
    // The state SizeButtonClick reads is set before the simulated click: mode_ decides which
    // layout ArrangeView builds, and a sizeChoice_ that already matches keeps OnStyleChange quiet.
    // A choice outside 0 to 3 falls back to ButtonTall and is reported as a change.
    mode_ = kTileMode;
    modeText_ = "Focus";
    sizeChoice_ = sizeChoice;
    currentPage_ = 0;
    // With the flag off, the simulated click does not pull the focus to the grid.
    focusFlag_ = false;
    SelectSizeButton(sizeChoice);
    focusFlag_ = true;
    Show();
}

void TFormEasyBoard::ShowListMode(int timeFormat, int sizeChoice)
{
    LabelBoardStyle->SetCaption("微秒看盤");
    for (QWidget* w : {static_cast<QWidget*>(LabelTimeStyle), static_cast<QWidget*>(ButtonSecond),
                       static_cast<QWidget*>(ButtonMilliSec), static_cast<QWidget*>(ButtonMicroSec),
                       static_cast<QWidget*>(ButtonNanoSec)})
        w->show();
    // As in ShowTileMode, size and time format are stored before the clicks, so setting a valid
    // choice raises no style event. The size click lays out the rows; the time click after it only
    // repaints column 0.
    mode_ = kListMode;
    modeText_ = "Highlight";
    sizeChoice_ = sizeChoice;
    timeFormat_ = timeFormat;
    currentPage_ = 0;
    focusFlag_ = false;
    SelectSizeButton(sizeChoice);
    SelectTimeButton(timeFormat);
    focusFlag_ = true;
    Show();
}

void TFormEasyBoard::SelectSizeButton(int choice)
{
    TColorBitBtn* buttons[] = {ButtonShort, ButtonTall, ButtonGrande, ButtonVenti};
    SizeButtonClick(choice >= 0 && choice <= 3 ? buttons[choice] : ButtonTall);
}

void TFormEasyBoard::SelectTimeButton(int format)
{
    TColorBitBtn* buttons[] = {ButtonSecond, ButtonMilliSec, ButtonMicroSec, ButtonNanoSec};
    TimeButtonClick(format >= 0 && format <= 3 ? buttons[format] : ButtonMicroSec);
}

void TFormEasyBoard::SizeButtonClick(TColorBitBtn* sender)
{
    TColorBitBtn* buttons[] = {ButtonShort, ButtonTall, ButtonGrande, ButtonVenti};
    int choice = 1;
    for (int i = 0; i < 4; ++i)
        if (buttons[i] == sender)
            choice = i;
    // Must be worked out before sizeChoice_ is overwritten below.
    const bool changed = !(sizeChoice_ >= 0 && sizeChoice_ <= 3 && buttons[sizeChoice_] == sender);
    for (TColorBitBtn* button : buttons)
        button->SetColor(button == sender ? kTeal : background_);
    sizeChoice_ = choice;
    // With a base size of 14 the four choices would give 12, 14, 18 and 22 points. Both sizes are
    // set before ArrangeView, which reads the one of its mode.
    const int offsets[] = {-2, 0, 4, 8};
    tileSize_ = tileBaseSize_ + offsets[choice];
    listSize_ = listBaseSize_ + offsets[choice];
    ArrangeView();
    if (changed && OnStyleChange)
        OnStyleChange(this, true, false);
    if (focusFlag_)
        BoardGrid->setFocus();
}

void TFormEasyBoard::TimeButtonClick(TColorBitBtn* sender)
{
    TColorBitBtn* buttons[] = {ButtonSecond, ButtonMilliSec, ButtonMicroSec, ButtonNanoSec};
    int format = 2;
    for (int i = 0; i < 4; ++i)
        if (buttons[i] == sender)
            format = i;
    const bool changed = format != timeFormat_;
    for (TColorBitBtn* button : buttons)
        button->SetColor(button == sender ? kTeal : background_);
    timeFormat_ = format;
    // The format affects only the time in column 0, so that column is repainted below the header
    // and the layout stays.
    for (int r = 1; r < BoardGrid->RowCount(); ++r)
        BoardGrid->RepaintCell(0, r);
    if (changed && OnStyleChange)
        OnStyleChange(this, false, true);
    if (focusFlag_)
        BoardGrid->setFocus();
}

// Relies on the last ArrangeView for the items a page. The pages are counted before ShowPage,
// which prints their number and looks records up by page.
void TFormEasyBoard::ReloadSymbols(const std::vector<records::TQuoteSymbolRecord*>& symbols, bool toLastPage)
{
    SetSymbolList(symbols);
    CountPages(toLastPage);
    ShowPage();
}

void TFormEasyBoard::ArrangeView()
{
    // ShowPage calls OnPageChange while the view is still being arranged; a handler that leads
    // back here returns at once instead of starting a second arrangement inside the first.
    if (arranging_)
        return;
    arranging_ = true;
    if (mode_ == kListMode)
        ArrangeList();
    else
        ArrangeTiles();
    arranging_ = false;
}

void TFormEasyBoard::ArrangeTiles()
{
    TAdvStringGrid* grid = BoardGrid;
    const int h = std::max(1, BoardMetrics(tileSize_).height());
    // The grid's own size: no frame, no scroll bars and no header row in this view (its viewport
    // follows only once it is shown).
    const int clientWidth = std::max(1, grid->width());
    const int clientHeight = std::max(1, grid->height());
    // A tile is at least 10 by 8 text heights, then stretched to fill the grid: with a text height
    // of 20 and a grid of 800 by 545, 800 / 200 = 4 columns and 545 / 160 = 3 rows give 12 tiles
    // of 200 by 181 pixels.
    int width = 10 * h;
    int height = 8 * h;
    tileColumns_ = std::max(1, clientWidth / width);
    tileRows_ = std::max(1, clientHeight / height);
    if (width < clientWidth)
        width = clientWidth / tileColumns_;
    if (height < clientHeight)
        height = clientHeight / tileRows_;
    tilesPerPage_ = tileColumns_ * tileRows_;
    grid->ClearCells();
    grid->SetFixedRows(0);
    grid->SetColCount(tileColumns_);
    grid->SetRowCount(tileRows_);
    grid->SetDefaultColWidth(width);
    grid->SetDefaultRowHeight(height);
    for (int c = 0; c < tileColumns_; ++c)
        grid->SetColWidths(c, width);
    grid->horizontalHeader()->hide();
    // Each arranging, a resize included, goes back to the first page; the old page number would
    // stand for other symbols once the count per page changes.
    CountPages(false);
    ShowPage();
}

void TFormEasyBoard::ArrangeList()
{
    TAdvStringGrid* grid = BoardGrid;
    const QFont& font = BoardFont(listSize_);
    const int h = std::max(1, BoardMetrics(listSize_).height());
    const int clientWidth = std::max(1, grid->width());
    const int clientHeight = std::max(1, grid->height());
    // Rows are 4 text heights and the header 2: a text height of 20 in a 545-pixel grid gives (545
    // - 40) / 80 = 6 rows. At least one row is kept, however low the grid is.
    rowsPerPage_ = 2 * h < clientHeight ? std::max(1, (clientHeight - 2 * h) / (4 * h)) : 1;
    double weights = kListColumns[0].Weight + kListColumns[1].Weight;
    shownColumns_ = 2;
    // Adds columns until the first that does not fit: at a text height of 20 and a width of 800,
    // seven columns sum to 36.75 (735 pixels) and the eighth would make it 41.25 (825). Columns
    // after that one are not tried, even narrower ones.
    for (int c = 2; c < kListColumnCount; ++c) {
        if ((weights + kListColumns[c].Weight) * h > clientWidth)
            break;
        weights += kListColumns[c].Weight;
        shownColumns_ = c + 1;
    }
    grid->ClearCells();
    grid->SetColCount(shownColumns_);
    grid->SetRowCount(rowsPerPage_ + 1);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(4 * h);
    grid->SetFixedRowHeight(2 * h);
    grid->horizontalHeader()->setFont(font);
    grid->horizontalHeader()->show();
    for (int c = 0; c < shownColumns_; ++c) {
        grid->SetColWidths(c, static_cast<int>(clientWidth * kListColumns[c].Weight / weights));
        grid->SetCells(c, 0, kListColumns[c].Caption);
    }
    // One entry more than the rows, so that grid row numbers index it directly; entry 0 belongs to
    // the header. ShowPage fills in the volumes and so must follow.
    rowFlash_.assign(static_cast<std::size_t>(rowsPerPage_) + 1, FlashState{});
    CountPages(false);
    ShowPage();
}

void TFormEasyBoard::CountPages(bool toLast)
{
    const int perPage = std::max(1, mode_ == kListMode ? rowsPerPage_ : tilesPerPage_);
    const int count = static_cast<int>(symbols_.size());
    // Rounds up: 25 symbols at 12 a page are 2 full pages and one more. An empty list counts as
    // one page, so the pager reads 1/1.
    pageCount_ = count == 0 ? 1 : count / perPage + (count % perPage ? 1 : 0);
    currentPage_ = toLast ? pageCount_ - 1 : 0;
}

int TFormEasyBoard::FirstIndexOfPage() const
{
    return currentPage_ * (mode_ == kListMode ? rowsPerPage_ : tilesPerPage_);
}

void TFormEasyBoard::ShowPage()
{
    char pager[64];
    std::snprintf(pager, sizeof pager, "%d/%d 頁", currentPage_ + 1, pageCount_);
    LabelPager->SetCaption(pager);
    if (mode_ == kListMode) {
        // The rows start over with the symbols now shown: only their next trade flashes.
        for (std::size_t row = 0; row < rowFlash_.size(); ++row) {
            // The old timer would otherwise cut short a flash that the next symbol in this row has
            // just begun.
            if (rowFlash_[row].Tick)
                KillTimer(Handle(), kTimerBase + row);
            rowFlash_[row] = FlashState{};
            if (row > 0)
                if (records::TQuoteSymbolRecord* record = GetSymbolAt(static_cast<int>(row), 0))
                    rowFlash_[row].Volume = VolumeOf(record);
        }
    }
    // The whole viewport is repainted, so cells marked earlier need no repaint of their own.
    dirtyCells_.clear();
    repaintTimer_->stop();
    BoardGrid->viewport()->update();
    // Called last, when page number, flash states and pager already agree, so a handler can ask
    // GetSymbolAt for the new page.
    if (OnPageChange)
        OnPageChange(PageChangeData, this);
}

void TFormEasyBoard::PriorPage()
{
    if (currentPage_ > 0) {
        --currentPage_;
        ShowPage();
    } else if (OnPageOverflow) {
        // 0 tells the handler that paging ran off the front; NextPage passes 1 for the end. The
        // page itself stays, and a handler can bring in other symbols with ReloadSymbols.
        OnPageOverflow(this, 0);
    }
}

void TFormEasyBoard::NextPage()
{
    if (currentPage_ < pageCount_ - 1) {
        ++currentPage_;
        ShowPage();
    } else if (OnPageOverflow) {
        OnPageOverflow(this, 1);
    }
}

records::TQuoteSymbolRecord* TFormEasyBoard::GetSymbolAt(int row, int column) const
{
    long long index = 0;
    if (mode_ == kListMode) {
        // Row 0 is the header. Below it, on the second page with 6 rows a page, row 2 is index 1 *
        // 6 + 2 - 1 = 7; the column plays no part.
        if (row <= 0)
            return nullptr;
        index = static_cast<long long>(currentPage_) * rowsPerPage_ + row - 1;
    } else {
        if (row < 0 || column < 0 || column >= tileColumns_)
            return nullptr;
        // Tiles count across first: on the second page with 12 tiles in 4 columns, row 2, column 3
        // is index 12 + 2 * 4 + 3 = 23.
        index =
            static_cast<long long>(currentPage_) * tilesPerPage_ + static_cast<long long>(row) * tileColumns_ + column;
    }
    if (index < 0 || index >= static_cast<long long>(symbols_.size()))
        return nullptr;
    return symbols_[static_cast<std::size_t>(index)];
}

records::TQuoteSymbolRecord* TFormEasyBoard::GetSelectedSymbol() const
{
    const QModelIndex current = BoardGrid->currentIndex();
    if (!current.isValid())
        return nullptr;
    return GetSymbolAt(current.row() + HeaderRowsOf(*BoardGrid), current.column());
}

int TFormEasyBoard::GetColumnField(int column) const
{
    // 0 stands for no particular field: tiles, and list columns other than last, bid and ask.
    if (mode_ != kListMode)
        return 0;
    switch (column) {
    case 1:
        return fields::LAST;
    case 3:
        return fields::BID;
    case 4:
        return fields::ASK;
    default:
        return 0;
    }
}

std::uint32_t TFormEasyBoard::SymbolFlashTick(int index) const
{
    // 0 means not flashing, which is also the answer for an index outside the list.
    return index >= 0 && static_cast<std::size_t>(index) < flashStates_.size()
        ? flashStates_[static_cast<std::size_t>(index)].Tick
        : 0;
}

std::uint32_t TFormEasyBoard::RowFlashTick(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < rowFlash_.size() ? rowFlash_[static_cast<std::size_t>(row)].Tick
                                                                        : 0;
}

int TFormEasyBoard::IndexOf(records::TQuoteSymbolRecord* record) const
{
    // A linear search; for a record listed twice only the first place is found, and so only that
    // one is marked by updates.
    const auto it = std::find(symbols_.begin(), symbols_.end(), record);
    return it == symbols_.end() ? -1 : static_cast<int>(it - symbols_.begin());
}

// ---- quote updates and flashes ----

void TFormEasyBoard::SymbolUpdated(records::TQuoteSymbolRecord* record)
{
    const int index = record ? IndexOf(record) : -1;
    if (index < 0)
        return;
    const std::uint32_t volume = VolumeOf(record);
    // A tick of 0 marks a state without a flash, so a tick count that happens to be 0 is raised to
    // 1.
    const std::uint32_t now = std::max<std::uint32_t>(1, GetTickCount());
    if (mode_ == kListMode) {
        const int perPage = std::max(1, rowsPerPage_);
        if (index / perPage != currentPage_)
            return;
        // With 6 rows a page, index 7 on the second page is row 7 % 6 + 1 = 2, whose timer has the
        // number 3.
        const int row = index % perPage + 1;
        FlashState& state = rowFlash_[static_cast<std::size_t>(row)];
        // Only a changed volume starts a flash; other updates just repaint the row. Setting a
        // running timer again starts its time anew, so trades in quick succession keep the row
        // lit.
        if (volume != state.Volume) {
            state.Volume = volume;
            state.Tick = now;
            SetTimer(Handle(), kTimerBase + static_cast<UINT_PTR>(row), kFlashMs);
        }
        RepaintListRow(row, false);
        return;
    }
    const int perPage = std::max(1, tilesPerPage_);
    if (index / perPage != currentPage_)
        return;
    // Tile flashes are kept by symbol index, not by position on the page, so they survive paging;
    // the timer number follows the index too.
    FlashState& state = flashStates_[static_cast<std::size_t>(index)];
    if (volume != state.Volume) {
        state.Volume = volume;
        state.Tick = now;
        SetTimer(Handle(), kTimerBase + static_cast<UINT_PTR>(index), kFlashMs);
    }
    RepaintTile(index % perPage);
}

void TFormEasyBoard::RepaintTile(int position)
{
    ++repaintRequests_;
    MarkDirty(position % std::max(1, tileColumns_), position / std::max(1, tileColumns_));
}

void TFormEasyBoard::RepaintListRow(int row, bool priceOnly)
{
    ++repaintRequests_;
    if (priceOnly) {
        // The flash colours only the last-price cell, so its end needs no other cell repainted.
        MarkDirty(1, row);
        return;
    }
    for (int c = 0; c < BoardGrid->ColCount(); ++c)
        MarkDirty(c, row);
}

void TFormEasyBoard::MarkDirty(int column, int row)
{
    dirtyCells_.insert({column, row});
    // A running timer is left alone: updates arriving faster than the interval would otherwise
    // push it back each time and nothing would be painted.
    if (!repaintTimer_->isActive())
        repaintTimer_->start();
}

void TFormEasyBoard::FlushRepaints()
{
    repaintTimer_->stop();
    for (const auto& [column, row] : dirtyCells_)
        BoardGrid->RepaintCell(column, row);
    dirtyCells_.clear();
}

void TFormEasyBoard::EndFlash(int id)
{
    // The id is a grid row in the list and a symbol index among the tiles. Window timers repeat,
    // so the timer is killed first, even when the id no longer fits the present list and nothing
    // else is done.
    KillTimer(Handle(), kTimerBase + static_cast<UINT_PTR>(id));
    if (mode_ == kListMode) {
        if (id <= 0 || static_cast<std::size_t>(id) >= rowFlash_.size())
            return;
        rowFlash_[static_cast<std::size_t>(id)].Tick = 0;
        RepaintListRow(id, true);
        return;
    }
    if (id < 0 || static_cast<std::size_t>(id) >= flashStates_.size())
        return;
    flashStates_[static_cast<std::size_t>(id)].Tick = 0;
    const int perPage = std::max(1, tilesPerPage_);
    // The tick is cleared in any case, but only a tile on the page shown is repainted: id 23 on
    // the second page of 12 is position 11.
    if (id / perPage == currentPage_)
        RepaintTile(id - currentPage_ * perPage);
}

LRESULT TFormEasyBoard::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Takes every timer numbered 1 or higher, so another timer set on this window would end up in
    // EndFlash and not in TForm.
    if (msg == WM_TIMER && wParam >= kTimerBase) {
        EndFlash(static_cast<int>(wParam - kTimerBase));
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

bool TFormEasyBoard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == BoardGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex current = BoardGrid->currentIndex();
            // Calls the same handler as a mouse double click, with the grid row it expects. Enter
            // is swallowed even without a current cell, so it never goes on to the grid's own key
            // handling.
            if (current.isValid() && BoardGrid->OnDblClickCell)
                BoardGrid->OnDblClickCell(BoardGrid, current.row() + HeaderRowsOf(*BoardGrid), current.column());
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

void TFormEasyBoard::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    // Aligning gives the panels and the grid their new sizes, which LayoutSetupPanel and
    // ArrangeView then read, so it has to come first.
    plat::AlignChildren(this);
    LayoutSetupPanel();
    ArrangeView();
}

void TFormEasyBoard::LayoutSetupPanel()
{
    // The size buttons keep to the right edge.
    const int right = PanelBoardSetup->width() - 4;
    // Each button takes 52 pixels counted from the right: with a panel 800 wide they stand at 588,
    // 640, 692 and 744.
    TColorBitBtn* buttons[] = {ButtonVenti, ButtonGrande, ButtonTall, ButtonShort};
    for (int i = 0; i < 4; ++i)
        buttons[i]->move(right - (4 - i) * 52, 2);
}

// ---- painting ----

void TFormEasyBoard::PaintCell(QPainter& painter, const QRect& rect, int column, int row)
{
    ++paintedCells_;
    if (mode_ == kListMode)
        DrawListCell(painter, column, row, rect);
    else
        DrawTile(painter, column, row, rect);
    // Reports a symbol once a repaint rather than once a cell: a list row has several cells, so
    // only the last-price column counts. Header and empty cells have no record.
    if (OnSymbolPainted && (mode_ != kListMode || column == 1))
        if (records::TQuoteSymbolRecord* record = GetSymbolAt(row, column))
            OnSymbolPainted(record);
}

void TFormEasyBoard::DrawTile(QPainter& painter, int column, int row, const QRect& rect)
{
    const int h = rect.height();
    const int w = rect.width();
    painter.fillRect(rect, Q(background_));
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF frame = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath tile;
    tile.addRoundedRect(frame, tileSize_, tileSize_);
    const int bandBottom = rect.top() + static_cast<int>(0.4 * h);
    // The header band: the tile's shape above the line.
    QPainterPath band;
    band.addRect(QRectF(rect.left(), rect.top(), w, bandBottom - rect.top()));
    painter.fillPath(tile.intersected(band), Q(kBandColor));
    painter.setPen(QPen(Q(kFrameColor), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tile);
    painter.drawLine(QPointF(rect.left(), bandBottom + 0.5), QPointF(rect.right(), bandBottom + 0.5));

    const int index = currentPage_ * tilesPerPage_ + row * tileColumns_ + column;
    records::TQuoteSymbolRecord* record = GetSymbolAt(row, column);
    if (!record)
        return;
    // The reader is shared by all cells, so it is attached anew for each one and must stay on this
    // record until the tile is drawn.
    TSymbol& symbol = *reader_;
    symbol.Attach(record);

    // Name and code.
    const TColor nameColor = MarketNameColor(symbol);
    const std::string nameBytes = symbol.GetText(fields::NAME).bytes;
    const QString name = QString::fromStdString(Shown(symbol.GetText(fields::NAME)));
    const QString code = QString::fromStdString(records::FieldString(symbol.GetKey().sno));
    const QRect bandRect(rect.left(), rect.top(), w, bandBottom - rect.top());
    painter.setPen(Q(nameColor));
    const QFont& font = BoardFont(tileSize_);
    // The limit counts stored bytes, not characters shown. Longer names get a line of their own
    // above the code and shrink a point at a time to fit the width, but not below 6; the code
    // keeps the full size.
    if (nameBytes.size() > 8) {
        int size = tileSize_;
        while (size > 6 && BoardMetrics(size).horizontalAdvance(name) > w)
            --size;
        const QFont& nameFont = BoardFont(size);
        const int nameHeight = BoardMetrics(size).height();
        const int codeHeight = BoardMetrics(tileSize_).height();
        const int top = bandRect.top() + (bandRect.height() - nameHeight - codeHeight) / 2;
        painter.setFont(nameFont);
        painter.drawText(QRect(rect.left(), top, w, nameHeight), Qt::AlignHCenter | Qt::AlignVCenter, name);
        painter.setFont(font);
        painter.drawText(QRect(rect.left(), top + nameHeight, w, codeHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                         code);
    } else {
        painter.setFont(font);
        painter.drawText(bandRect, Qt::AlignCenter | Qt::TextSingleLine, name + QStringLiteral(" ") + code);
    }

    // The lower area: flash, or the limit colours.
    const double net = symbol.GetValue(fields::NET);
    TColor textColor = ChangeColor(net);
    const QRect lower(rect.left(), bandBottom + 1, w, rect.bottom() - bandBottom);
    QPainterPath lowerPath;
    lowerPath.addRect(QRectF(lower));
    const std::uint32_t flash = SymbolFlashTick(index);
    const double last = symbol.GetValue(fields::LAST);
    // Fills the part below the band within the rounded shape and turns the text white, which
    // applies to price, change and percent alike.
    auto fillLower = [&](TColor color) {
        painter.fillPath(tile.intersected(lowerPath), Q(color));
        textColor = kUnchanged;
    };
    // A flash goes before the limit colours, which come back with the repaint after EndFlash
    // clears the tick.
    if (flash != 0) {
        fillLower(MatchBits(symbol) & 1 ? kFlashUpColor : kFlashDownColor);
    } else if (symbol.HasPriceLimits() && HasValue(last)) {
        if (last >= symbol.GetValue(fields::CEIL))
            fillLower(kLimitUpColor);
        else if (last <= symbol.GetValue(fields::FLOOR))
            fillLower(kLimitDownColor);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Last price, its bottom at 0.7 h.
    const QFont& priceFont = BoardFont(tileSize_ + 4);
    painter.setFont(priceFont);
    const int priceBottom = rect.top() + static_cast<int>(0.7 * h);
    const int priceHeight = BoardMetrics(tileSize_ + 4).height();
    DrawNumberText(painter, QRect(rect.left(), priceBottom - priceHeight, w, priceHeight),
                   AddThousandsSeparators(symbol.GetText(fields::LAST).bytes), textColor,
                   Qt::AlignHCenter | Qt::AlignBottom, true, tileSize_ + 4);

    // Change and change percent in the bottom band.
    painter.setFont(BoardFont(tileSize_ - 2));
    const QRect bottom(rect.left(), priceBottom, w, rect.bottom() - priceBottom);
    const QRect left(bottom.left(), bottom.top(), w / 2, bottom.height());
    const QRect right(bottom.left() + w / 2, bottom.top(), w - w / 2, bottom.height());
    DrawNumberText(painter, left, ArrowedChange(symbol.GetText(fields::NET).bytes), textColor, Qt::AlignCenter, true,
                   tileSize_ - 2);
    DrawNumberText(painter, right, EasyBoardPercentText(symbol.GetText(fields::NETPCT).bytes, false), textColor,
                   Qt::AlignCenter, true, tileSize_ - 2);
}

void TFormEasyBoard::DrawListCell(QPainter& painter, int column, int row, const QRect& rect)
{
    painter.fillRect(rect, Q(background_));
    // Horizontal grid lines only.
    painter.setPen(QPen(Q(kBandColor), 1));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    records::TQuoteSymbolRecord* record = GetSymbolAt(row, column);
    if (!record)
        return;
    TSymbol& symbol = *reader_;
    symbol.Attach(record);
    const int s = rect.height() / 2;
    // Half the font size serves as margin: numbers end that far from the right edge, while
    // upperHalf keeps the full width for the fills.
    const int m = listSize_ / 2;
    const QRect upper(rect.left(), rect.top(), rect.width() - m, s);
    const QRect lowerLine(rect.left(), rect.top() + s, rect.width() - m, rect.height() - s);
    const QFont& font = BoardFont(listSize_);
    painter.setFont(font);
    const int numberFlags = Qt::AlignRight | Qt::AlignVCenter;
    const double net = symbol.GetValue(fields::NET);
    const double last = symbol.GetValue(fields::LAST);
    const double prev = symbol.GetValue(fields::PREV);
    const QRect upperHalf(rect.left(), rect.top(), rect.width(), s);
    // Fills the upper half and turns the text white when the value reaches or passes a limit;
    // otherwise the caller's colour stays. The change column passes the last price, the bid and
    // ask columns their own price.
    auto limitFill = [&](double value, TColor& color) {
        if (!symbol.HasPriceLimits() || !HasValue(value))
            return;
        if (value >= symbol.GetValue(fields::CEIL)) {
            painter.fillRect(upperHalf, Q(kLimitUpColor));
            color = kUnchanged;
        } else if (value <= symbol.GetValue(fields::FLOOR)) {
            painter.fillRect(upperHalf, Q(kLimitDownColor));
            color = kUnchanged;
        }
    };
    switch (column) {
    case 0: {
        const std::uint32_t warn = WarnBits(symbol);
        const int match = MatchBits(symbol);
        const TColor nameColor = (warn & 0xF) || symbol.GetHaltState() != 0 ? kRising : MarketNameColor(symbol);
        const QString name = QString::fromStdString(Shown(symbol.GetText(fields::NAME)));
        QString marks;
        if (warn & 1)
            marks += QString::fromUtf8(" (警)");
        if (match & 4)
            marks += QString::fromUtf8(" (試)");
        int size = listSize_;
        // Name and marks are fitted together, down to 6 points. A shrunk name also gives up the
        // left margin below, which leaves it more room.
        while (size >= 7 && BoardMetrics(size).horizontalAdvance(name + marks) > rect.width())
            --size;
        const QFont& nameFont = BoardFont(size);
        painter.setFont(nameFont);
        const int left = rect.left() + (size == listSize_ ? m : 0);
        const QFontMetrics& metrics = BoardMetrics(size);
        painter.setPen(Q(nameColor));
        painter.drawText(QRect(left, upper.top(), rect.right() - left, s), Qt::AlignLeft | Qt::AlignVCenter, name);
        if (!marks.isEmpty()) {
            painter.setPen(Q(kUnchanged));
            painter.drawText(QRect(left + metrics.horizontalAdvance(name), upper.top(), rect.width(), s),
                             Qt::AlignLeft | Qt::AlignVCenter, marks);
        }
        // Lower line: hh:mm: in gray, the seconds in yellow, the sub-second part in white.
        const double time = symbol.GetValue(fields::TTIME);
        const int t = HasValue(time) && time >= 0 ? static_cast<int>(time) : 0;
        char head[16];
        char seconds[8];
        std::snprintf(head, sizeof head, "%02d:%02d:", t / 10000 % 100, t / 100 % 100);
        std::snprintf(seconds, sizeof seconds, "%02d", t % 100);
        const QFont& small = BoardFont(listSize_ - 2);
        const QFontMetrics& bigMetrics = BoardMetrics(listSize_);
        // Both font sizes share one baseline, that of the larger font centred in the line: a line
        // of 40 with ascent 16 and descent 4 has it (40 + 16 - 4) / 2 = 26 pixels down. Centring
        // each piece by itself would leave the digits uneven.
        const int baseline = lowerLine.top() + (lowerLine.height() + bigMetrics.ascent() - bigMetrics.descent()) / 2;
        int x = rect.left() + m;
        painter.setFont(small);
        painter.setPen(Q(kGray));
        painter.drawText(QPoint(x, baseline), QString::fromLatin1(head));
        x += BoardMetrics(listSize_ - 2).horizontalAdvance(QString::fromLatin1(head));
        painter.setFont(font);
        painter.setPen(Q(kYellow));
        painter.drawText(QPoint(x, baseline), QString::fromLatin1(seconds));
        x += bigMetrics.horizontalAdvance(QString::fromLatin1(seconds));
        painter.setPen(Q(kUnchanged));
        painter.drawText(QPoint(x, baseline), QString::fromStdString(FormatSubSecond(record, timeFormat_)));
        break;
    }
    case 1: {
        TColor color = ChangeColor(net);
        if (RowFlashTick(row) != 0) {
            painter.fillRect(upperHalf, Q(MatchBits(symbol) & 1 ? kFlashUpColor : kFlashDownColor));
            color = kUnchanged;
        }
        DrawNumberText(painter, upper, AddThousandsSeparators(symbol.GetText(fields::LAST).bytes), color, numberFlags,
                       true, listSize_);
        break;
    }
    case 2: {
        TColor color = ChangeColor(net);
        // The call may turn color white, which suits only the filled upper half; the percent below
        // lies on the plain background and takes the change colour anew.
        limitFill(last, color);
        DrawNumberText(painter, upper, ArrowedChange(symbol.GetText(fields::NET).bytes), color, numberFlags, true,
                       listSize_);
        DrawNumberText(painter, lowerLine, EasyBoardPercentText(symbol.GetText(fields::NETPCT).bytes, true),
                       ChangeColor(net), numberFlags, true, listSize_);
        break;
    }
    case 3:
    case 4: {
        const int price = column == 3 ? fields::BID : fields::ASK;
        const int size = column == 3 ? fields::BIDSIZE : fields::ASKSIZE;
        if (IsIndexSymbol(record)) {
            DrawNumberText(painter, upper, "--", kUnchanged, numberFlags, false, listSize_);
            DrawNumberText(painter, lowerLine, "--", kUnchanged, numberFlags, false, listSize_);
            break;
        }
        const double value = symbol.GetValue(price);
        TColor color = CompareColor(value, prev);
        // The bid or ask is tested against the limits by its own value, so it can be filled while
        // the last price is not.
        limitFill(value, color);
        DrawNumberText(painter, upper, AddThousandsSeparators(symbol.GetText(price).bytes), color, numberFlags, true,
                       listSize_);
        DrawNumberText(painter, lowerLine, AddThousandsSeparators(symbol.GetText(size).bytes), kUnchanged, numberFlags,
                       false, listSize_);
        break;
    }
    case 5:
    case 6: {
        std::string text = AddThousandsSeparators(symbol.GetText(column == 5 ? fields::SIZE : fields::VOLUME).bytes);
        // The unit is added after the grouping: its three UTF-8 bytes would be counted like
        // digits, and "1234億" would come out as "1,234,億".
        if (symbol.GetTypeCode() == 999)
            text += "億";
        DrawNumberText(painter, upper, text, kUnchanged, numberFlags, false, listSize_);
        break;
    }
    case 7:
        DrawNumberText(painter, upper, AddThousandsSeparators(symbol.GetText(fields::HIGH).bytes),
                       CompareColor(symbol.GetValue(fields::HIGH), prev), numberFlags, true, listSize_);
        DrawNumberText(painter, lowerLine, AddThousandsSeparators(symbol.GetText(fields::LOW).bytes),
                       CompareColor(symbol.GetValue(fields::LOW), prev), numberFlags, true, listSize_);
        break;
    case 8:
        DrawNumberText(painter, upper, symbol.GetText(fields::AMPLITUDE).bytes, kUnchanged, numberFlags, false,
                       listSize_);
        break;
    default:
        break;
    }
}
