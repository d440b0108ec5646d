// TFormCateData: the T boards (calls left, the strike column in the middle, puts right). The
// window of strikes around the at-the-money strike, the field columns that fit on each side and
// their paging, fitting the grid to the window, the link records that tell linked windows of the
// chain and of its at-the-money pair, the session buttons and the option set-up window.
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/boardloader.h"
#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/formcatedata_contents.h"
#include "modules/tickerwall/formcateview.h"
#include "modules/tickerwall/shared/futureobj.h"
#include "modules/tickerwall/shared/registerobj.h"
#include "modules/tickerwall/shared/syncfield.h"

#include "common/bindings/tongueboxinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "common/options/option.h"
#include "common/options/optionchain.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "platform/core/fileutils.h"
#include "platform/core/library.h"
#include "platform/core/list.h"
#include "platform/core/namedlock.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include <QtGui/QFont>

namespace bk = boardkind;

namespace {

// The library's file under the root, under the name given or the one the loader maps it to.
std::string PresentLibrary(const std::string& root, const char* relative)
{
    const std::string path = IncludeTrailingPathDelimiter(root) + relative;
    if (FileExists(path))
        return path;
    const std::string resolved = plat::ResolveLibraryPath(path);
    return !resolved.empty() && FileExists(resolved) ? path : std::string();
}

// The strike window's scroll bar sits at the form's right edge.
constexpr int kScrollBarWidth = 16;
constexpr int kStrikeCaptionId = 3879;

std::string StrikeCaption()
{
    if (tonguebox::GetString) {
        const char* text = tonguebox::GetString(kStrikeCaptionId, 0);
        if (text && *text)
            return text;
    }
    return "履約價";
}

std::string CaptionOf(const records::TSymbolFieldDef* field)
{
    if (!field)
        return {};
    if (tonguebox::GetString) {
        const char* text = tonguebox::GetString(field->Key, 0);
        if (text && *text)
            return text;
    }
    return plat::Cp950ToUtf8(records::FieldView(field->Caption));
}

TBoardColumn* ColumnAt(TList* set, int i)
{
    return set && i >= 0 && i < set->Count() ? static_cast<TBoardColumn*>(set->Items(i)) : nullptr;
}

} // namespace

// ---- the field columns ----

void TFormCateData::InitOptionColumnWidths(TList* columnSet)
{
    ColumnWidths.fill(0);
    if (!columnSet)
        return;
    for (int i = 0; i < columnSet->Count() && i < int(ColumnWidths.size()); ++i) {
        const TBoardColumn* column = ColumnAt(columnSet, i);
        const std::string caption =
            column && column->Field ? plat::Cp950ToUtf8(records::FieldView(column->Field->Caption)) : std::string();
        ColumnWidths[std::size_t(i)] = AdvColumnGrid1->TextWidth(caption) + ColumnSpacing;
    }
}

void TFormCateData::LayoutOptionColumns(TList* columnSet, int order, bool recount)
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    const std::string strikeText = StrikeCaption();
    const int strikeWidth = grid->TextWidth(strikeText);
    const int half = (strikeWidth + 12) / 2;
    const int room = (width() - kScrollBarWidth) / 2;

    for (int id = 0; id < kColumnMapSize; ++id) {
        ColumnMapEntry& entry = *ColumnMap[std::size_t(id)];
        entry.Shown = 0;
        entry.Column = entry.Column2 = -1;
        entry.DependentCount = 0;
        std::fill(std::begin(entry.Dependents), std::end(entry.Dependents), std::int16_t(0));
        TSyncOptionField dependents(id);
        const auto& list = dependents.Dependents();
        entry.DependentCount = static_cast<std::uint8_t>(std::min<std::size_t>(list.size(), 20));
        std::copy_n(list.begin(), entry.DependentCount, entry.Dependents);
    }
    if (!columnSet)
        return;
    const int fields = std::min(columnSet->Count(), int(ColumnWidths.size()));

    if (recount) {
        ColumnCount = SideColumnCount = -1;
        FirstFieldColumn = std::max(FirstFieldColumn, 0);
        int total = half;
        for (int i = FirstFieldColumn; i < fields; ++i) {
            total += ColumnWidths[std::size_t(i)];
            if (total > room) {
                ColumnCount = SideColumnCount = i - FirstFieldColumn + 1;
                break;
            }
        }
        if (ColumnCount == -1) {
            for (int i = FirstFieldColumn - 1; i >= 0; --i) {
                total += ColumnWidths[std::size_t(i)];
                if (total > room) {
                    FirstFieldColumn = i + 1;
                    ColumnCount = SideColumnCount = fields - FirstFieldColumn;
                    break;
                }
            }
        }
        if (ColumnCount == -1) {
            ColumnCount = SideColumnCount = fields;
            FirstFieldColumn = 0;
        }
    }
    // Paging past the last field keeps the last full set.
    if (FirstFieldColumn + SideColumnCount > fields) {
        FirstFieldColumn = fields - SideColumnCount;
        ColumnCount = SideColumnCount;
    }

    grid->SetColCount(2 * std::max(SideColumnCount, 0) + 1);
    for (int i = 0; i < grid->ColCount(); ++i) {
        grid->SetObjects(i, 0, nullptr);
        grid->SetCells(i, 0, "");
        grid->SetColumnBorder(i, false);
    }
    for (int i = 0; i < fields; ++i)
        if (const TBoardColumn* column = ColumnAt(columnSet, i);
            column && column->Field && column->Field->Id >= 0 && column->Field->Id < kColumnMapSize)
            ColumnMap[std::size_t(column->Field->Id)]->Shown = 0;
    if (FirstFieldColumn < 0)
        return;

    auto place = [&](int fieldIndex, int callColumn, int putColumn) {
        TBoardColumn* column = ColumnAt(columnSet, fieldIndex);
        // A hidden field leaves its pair of columns empty.
        if (!column || column->Index < 0 || !column->Field)
            return;
        const std::string caption = CaptionOf(column->Field);
        const int w = ColumnWidths[std::size_t(fieldIndex)];
        for (int c : {callColumn, putColumn}) {
            grid->SetObjects(c, 0, column);
            grid->SetCells(c, 0, caption);
            grid->SetColumnBorder(c, true, clBlack);
            grid->SetColWidths(c, w);
        }
        const int id = column->Field->Id;
        if (id < 0 || id >= kColumnMapSize)
            return;
        ColumnMapEntry& entry = *ColumnMap[std::size_t(id)];
        entry.Shown = 1;
        entry.FieldId = id;
        entry.Column = callColumn;
        entry.Column2 = putColumn;
        std::memset(entry.Key, 0, sizeof entry.Key);
        std::memcpy(entry.Key, column->Field->Name, std::min(sizeof entry.Key - 1, sizeof column->Field->Name));
    };
    if (order == 2) {
        for (int k = 1; k <= SideColumnCount; ++k)
            place(FirstFieldColumn + k - 1, ColumnCount - k, ColumnCount + k);
    } else {
        for (int k = 0; k < SideColumnCount; ++k)
            place(FirstFieldColumn + k, k, ColumnCount + 1 + k);
    }

    grid->SetCells(ColumnCount, 0, strikeText);
    grid->SetColumnBorder(ColumnCount, false);
    grid->SetColWidths(ColumnCount, 2 * half);

    AutoSizeGrid(grid, ColumnSpacing);
    int gridWidth = strikeWidth + 12;
    for (int c = 0; c < grid->ColCount(); ++c)
        gridWidth += grid->ColWidths(c);
    grid->setFixedWidth(std::max(gridWidth, 1));
    grid->move(std::max(0, room - gridWidth / 2), grid->y());
    for (int k = 1; k <= SideColumnCount; ++k)
        if (FirstFieldColumn + k - 1 < int(ColumnWidths.size()) && ColumnCount + k < grid->ColCount())
            ColumnWidths[std::size_t(FirstFieldColumn + k - 1)] = grid->ColWidths(ColumnCount + k);
    CenterOptionHeader();
    ArrangeOptionBar();
    if (grid->RowCount() > 1)
        grid->ScrollInView(0, 1);
}

namespace {

int RightOf(const QWidget* w)
{
    return w->x() + w->width();
}

// The stretch of the bar over the grid's columns first..last as they show now (scrolled, and
// clipped to the grid's view and the bar); empty when none of them shows.
std::pair<int, int> BarStretchOver(const TAdvColumnGrid* grid, const QWidget* bar, int first, int last)
{
    if (first < 0 || last < first || last >= grid->ColCount() || grid->isHidden())
        return {0, 0};
    const QWidget* view = grid->viewport();
    const int left = std::max(grid->columnViewportPosition(first), 0);
    const int right = std::min(grid->columnViewportPosition(last) + grid->columnWidth(last), view->width());
    if (right <= left)
        return {0, 0};
    const int origin = bar->mapFromGlobal(view->mapToGlobal(QPoint(0, 0))).x();
    return {std::max(origin + left, 0), std::min(origin + right, bar->width())};
}

constexpr int kBarLine = 25;
constexpr int kOptionLabelTop = 5;

} // namespace

bool TFormCateData::PlaceOptionLabels(bool arranged)
{
    if (arranged)
        optionLabelLefts_ = {LabelOptionCall->x(), LabelOptionPut->x()};
    // Only the strike board's: a T board's boxes stand over its strike column with the captions
    // just beside them, over its innermost field columns, and a wrap of its bar would lay its
    // strike window out anew.
    TAdvColumnGrid* grid = AdvColumnGrid1;
    const int centre = static_cast<int>(RowStamps[kRowStampCount - 1]);
    const bool sides = BoardKind == bk::OPTIONCHANGE1 && centre > 0 && centre < grid->ColCount() - 1;
    bool moved = false;
    const auto place = [&](TLabel* label, int barLeft, int first, int last) {
        const auto [left, right] = sides ? BarStretchOver(grid, Panel4, first, last) : std::pair<int, int>{0, 0};
        QPoint at(barLeft, kOptionLabelTop);
        // Beside the boxes and over none of its columns: on the second line, over their middle
        // (right of the set-up button, which stands at that line's left end).
        if (right > left && (barLeft + label->width() <= left || barLeft >= right)) {
            int x = left + (right - left - label->width()) / 2;
            if (!ButtonStrikeTune->isHidden())
                x = std::max(x, ButtonStrikeTune->width() + 4);
            at = QPoint(std::clamp(x, 0, std::max(0, Panel4->Width() - label->width())), kBarLine + kOptionLabelTop);
        }
        if (label->pos() != at) {
            label->move(at);
            moved = true;
        }
    };
    place(LabelOptionCall, optionLabelLefts_[0], 0, centre - 1);
    place(LabelOptionPut, optionLabelLefts_[1], centre + 1, grid->ColCount() - 1);
    return moved;
}

void TFormCateData::OptionColumnsMoved()
{
    // Many columns change in one fill: the captions are placed once, when the fill is done.
    if (optionColumnsMoved_ || BoardKind != bk::OPTIONCHANGE1)
        return;
    optionColumnsMoved_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            optionColumnsMoved_ = false;
            if (BoardKind == bk::OPTIONCHANGE1 && !Panel4->isHidden() && PlaceOptionLabels(false))
                Panel4Resize();
        },
        Qt::QueuedConnection);
}

void TFormCateData::ArrangeOptionBar()
{
    const bool strikeBoard = BoardKind == bk::OPTIONCHANGE1;
    // The strike board has no field columns to page; its paging buttons keep their places.
    SpeedButton8->SetVisible(!strikeBoard);
    SpeedButton9->SetVisible(!strikeBoard);
    if (!strikeBoard) {
        SpeedButton9->SetLeft(Panel4->Width() - SpeedButton9->Width() - 5);
        SpeedButton8->SetLeft(SpeedButton9->Left() - SpeedButton8->Width());
    }
    const bool level = !ComboBoxLevel1->isHidden();
    const int gap = SpeedButton17->isHidden() ? 0 : SpeedButton17->Width();
    int callEnd = 0;
    if (strikeBoard) {
        // The boxes meet over the centre column of field captions.
        ComboBox1->SetLeft(width() / 2 - gap - ComboBox1->Width());
        callEnd = ComboBox1->Left();
    } else {
        const int total = ComboBox1->Width() + ComboBox2->Width() + (level ? ComboBoxLevel1->Width() : 0);
        const int start = static_cast<int>((Panel4->Width() - total) * 0.5 - gap);
        if (level) {
            ComboBoxLevel1->SetLeft(start);
            ComboBox1->SetLeft(RightOf(ComboBoxLevel1));
        } else {
            ComboBox1->SetLeft(start);
        }
        callEnd = start;
    }
    ComboBox2->SetLeft(RightOf(ComboBox1) + gap);
    SpeedButton17->SetLeft(RightOf(ComboBox1));
    LabelOptionCall->adjustSize();
    LabelOptionPut->adjustSize();
    LabelOptionCall->SetLeft(callEnd - LabelOptionCall->Width());
    LabelOptionPut->SetLeft(RightOf(ComboBox2));
    // The foreign option boards have no option parameters to set.
    ButtonStrikeTune->SetVisible(StrikeTuneExecute != nullptr && BoardKind != bk::QuorOPTION &&
                                 BoardKind != bk::EUREXOPTION);
    ButtonStrikeTune->SetLeft(std::max(0, LabelOptionCall->Left() - 10 - ButtonStrikeTune->Width()));
    PlaceOptionLabels(true);
    // The session pair ends 5 pixels left of the paging buttons; only the TAIFEX option board
    // and its 2018 twin have a night session.
    // The 2018 option board shows the pair only while its underlying has both sessions.
    const bool sessions = BoardKind == bk::OPTION || (BoardKind == bk::OPTION2018 && BoardPair2);
    PanelDayNight_O->SetVisible(sessions);
    PanelDayNight_O->SetLeft(SpeedButton8->Left() - 5 - PanelDayNight_O->Width());
    PaintSessionPair(cbtDay_O, cbtNight_O, NightSession != 0);
    Panel4Resize();
}

void TFormCateData::Panel4Resize()
{
    if (wrappingBars_ || !Panel4)
        return;
    wrappingBars_ = true;
    // The strike board hides its paging buttons: then nothing stands right of the put caption.
    const QWidget* reference = PanelDayNight_O->isHidden() ? static_cast<QWidget*>(SpeedButton8) : PanelDayNight_O;
    // A side caption on the second line wraps the bar too.
    const bool captionsBelow = LabelOptionCall->y() >= kBarLine || LabelOptionPut->y() >= kBarLine;
    const bool wrap = captionsBelow || (!reference->isHidden() && reference->x() < RightOf(LabelOptionPut));
    const int offset = wrap ? 25 : 0;
    const int barHeight = wrap ? 50 : 25;
    PanelDayNight_O->move(PanelDayNight_O->x(), offset);
    ButtonStrikeTune->move(0, offset + 3);
    if (Panel4->Height() != barHeight) {
        Panel4->SetHeight(barHeight);
        // The grid starts below the bar (it keeps its left edge: the option boards centre it).
        if (!Panel4->isHidden()) {
            TAdvColumnGrid* grid = AdvColumnGrid1;
            const int top = Panel4->y() + barHeight;
            grid->move(grid->x(), top);
            if (IsTBoard() && (!CallSymbols.empty() || !PutSymbols.empty()))
                LayoutOptionChain();
            else
                grid->setFixedHeight(std::max(1, height() - top));
        }
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cbtDay_O, cbtNight_O, ButtonStrikeTune})
        w->update();
    wrappingBars_ = false;
}

void TFormCateData::Panel7Resize()
{
    if (wrappingBars_ || !Panel7)
        return;
    wrappingBars_ = true;
    // The page counter sits left of the page button, sized to its text, and never over the
    // month box: the button moves right for it.
    Label11->adjustSize();
    SpeedButton7->SetLeft(
        std::max(Panel7->Width() - SpeedButton7->Width() - 5, RightOf(ComboBox4) + 4 + Label11->Width()));
    Label11->SetLeft(SpeedButton7->Left() - Label11->Width());
    const bool onBar = PanelDayNight_F->parentWidget() == Panel7;
    const QWidget* reference = onBar && !PanelDayNight_F->isHidden() ? static_cast<QWidget*>(PanelDayNight_F) : Label11;
    const bool wrap = reference->x() < RightOf(ComboBox4);
    const int offset = wrap ? 25 : 0;
    // A bar's new height lays the form's aligned controls out again: only when it changes.
    if (Panel7->Height() != (wrap ? 50 : 25))
        Panel7->SetHeight(wrap ? 50 : 25);
    if (onBar)
        PanelDayNight_F->move(SpeedButton7->Left() - PanelDayNight_F->Width() - 47, offset);
    for (QWidget* w : std::initializer_list<QWidget*>{cbtDay_F, cbtNight_F})
        w->update();
    wrappingBars_ = false;
}

void TFormCateData::PaintSessionPair(TSpeedButton* day, TSpeedButton* night, bool nightActive)
{
    // The pressed button is dark with a light caption (its glyph in the design), the other raised.
    TSpeedButton* active = nightActive ? night : day;
    TSpeedButton* other = nightActive ? day : night;
    active->SetDown(true);
    active->SetColor(clBlack);
    active->SetFontColor(clWhite);
    other->SetDown(false);
    other->SetColor(clBtnFace);
    other->SetFontColor(clBtnText);
}

void TFormCateData::PlaceFuturesPairOnCategoryBar()
{
    if (PanelDayNight_F->parentWidget() != Panel1 || PanelDayNight_F->isHidden())
        return;
    // The 47 pixels before the page buttons hold the counter; a longer counter pushes the pair
    // further left, never over it.
    const int width = PanelDayNight_F->Width();
    const int right = std::min(SpeedButton4->Left() - 47, Label1->Left());
    int leftmost = 0;
    for (const QWidget* w : std::initializer_list<const QWidget*>{ComboBox1, ComboBox2})
        if (w->parentWidget() == Panel1 && !w->isHidden())
            leftmost = std::max(leftmost, RightOf(w));
    const bool room = right - width >= leftmost;
    // Without room for both the pair keeps its place by the page buttons and the counter goes.
    PanelDayNight_F->move(room ? right - width : std::max(leftmost, SpeedButton4->Left() - width), 0);
    Label1->SetVisible(room);
}

void TFormCateData::PlaceSessionPanels()
{
    if (BoardKind == bk::FUTURE || BoardKind == bk::NEWFUTURE) {
        PanelDayNight_F->SetParent(Panel1);
        PanelDayNight_F->Show();
        PlaceFuturesPairOnCategoryBar();
        // Pressed again: the contents follow the session the board was on.
        if (FutNightSession)
            cbtNight_FClick(cbtNight_F);
        else
            cbtDay_FClick(cbtDay_F);
    } else if (BoardKind == bk::FUTURE2018) {
        PanelDayNight_F->SetParent(Panel7);
        // Shown only while the underlying has a board of the other session.
        PanelDayNight_F->SetVisible(BoardPair1 != nullptr);
        PanelDayNight_F->SetLeft(SpeedButton7->Left() - PanelDayNight_F->Width() - 47);
    } else {
        PanelDayNight_F->Hide();
    }
    Panel7Resize();
    // The 2018 option board shows the pair only while its underlying has both sessions.
    const bool sessions = BoardKind == bk::OPTION || (BoardKind == bk::OPTION2018 && BoardPair2);
    PanelDayNight_O->SetVisible(sessions);
    if (sessions)
        PanelDayNight_O->move(SpeedButton8->Left() - 5 - PanelDayNight_O->Width(), 0);
    Panel4Resize();
}

void TFormCateData::ApplyOptionLabels()
{
    auto text = [](int id, const char* design) {
        const char* t = tonguebox::GetString ? tonguebox::GetString(id, 0) : nullptr;
        return std::string(t && *t ? t : design);
    };
    LabelOptionCall->SetCaption(text(3877, " 買權 Call "));
    LabelOptionPut->SetCaption(text(3878, " 賣權 Put "));
    LabelOptionCall->adjustSize();
    LabelOptionPut->adjustSize();
    if (CurrentTitle)
        BuildBoard(CurrentTitle);
}

// What the fills of one chain keep: each option's strike, found once a chain (the option's
// symbol loaded once, not twice a fill), and the widths of the texts the fills measure.
struct TOptionFillCache {
    // The chain the strikes were found for: its calls, puts and strike texts as they were.
    TSymbolList Calls, Puts;
    std::vector<std::pair<std::string, records::TQuoteSymbolRecord*>> Strikes;
    // Each call's and put's strike: the first StrikeTexts entry of its strike text (-1: none);
    // each StrikeTexts entry's likewise, and its strike cell's text.
    std::vector<int> CallStrike, PutStrike, StrikeFirst;
    std::vector<std::string> StrikeCells;
    // The row each strike shows in, for one fill.
    std::vector<int> RowOfStrike;
    // Texts' widths in the grid's font they were measured in, and a count of the fonts seen.
    QFont Font;
    std::unordered_map<std::string, int> Widths;
    std::uint32_t FontTurn = 0;
    // Each strike cell's width (-1: not measured yet) in the font of that turn.
    std::vector<int> StrikeWidths;
    std::uint32_t StrikeWidthsTurn = 0;
    // Each shown option's row side as its quote cells were last written (calls' rows first,
    // then puts'): the record's bytes then, the working symbol's number format, and each
    // column's field and text. A refresh finds most options' quotes as they were.
    struct QuoteRow {
        records::TQuoteSymbolRecord* Record = nullptr;
        bool Valid = false;
        std::uint64_t Format = 0;
        std::vector<std::pair<int, std::string>> Cells;
        unsigned char Bytes[sizeof(records::TQuoteSymbolRecord)];
    };
    std::vector<std::unique_ptr<QuoteRow>> QuoteRows;
};

void TOptionFillCacheDeleter::operator()(TOptionFillCache* cache) const
{
    delete cache;
}

TOptionFillCache& TFormCateData::OptionFill()
{
    if (!optionFill_)
        optionFill_.reset(new TOptionFillCache);
    return *optionFill_;
}

namespace {

// The text's width in the grid's font, measured once a text and font.
int CachedTextWidth(TOptionFillCache& cache, TAdvStringGrid* grid, const std::string& text)
{
    if (cache.Font != grid->font()) {
        cache.Font = grid->font();
        cache.Widths.clear();
        ++cache.FontTurn;
    }
    const auto found = cache.Widths.find(text);
    if (found != cache.Widths.end())
        return found->second;
    if (cache.Widths.size() >= 4096)
        cache.Widths.clear();
    const int width = grid->TextWidth(text);
    cache.Widths.emplace(text, width);
    return width;
}

// The same strikes in the same order, looked at each fill: the records first, then the short
// texts compared in place (a call of the library's compare a strike would cost more).
bool SameStrikes(const std::vector<std::pair<std::string, records::TQuoteSymbolRecord*>>& a,
                 const std::vector<std::pair<std::string, records::TQuoteSymbolRecord*>>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].second != b[i].second || a[i].first.size() != b[i].first.size())
            return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t k = 0; k < a[i].first.size(); ++k)
            if (a[i].first[k] != b[i].first[k])
                return false;
    return true;
}

} // namespace

void TFormCateData::FitHeaderWidths(TAdvStringGrid* grid, int spacing)
{
    if (!grid || grid->RowCount() < 1)
        return;
    for (int c = 0; c < grid->ColCount(); ++c) {
        const std::string text = grid->Cells(c, 0);
        // The open-interest caption is drawn with a wider glyph run than it measures.
        const int need = CachedTextWidth(OptionFill(), grid, text) + spacing + (text == "未平倉" ? 6 : 0);
        const int have = grid->ColWidths(c);
        if (have < need) {
            grid->setFixedWidth(grid->width() + need - have);
            grid->SetColWidths(c, need);
        }
    }
}

void TFormCateData::FitOptionBoard(bool relayout)
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    if (relayout) {
        LayoutOptionColumns(ShownColumns(), OptionSort, true);
        LayoutOptionChain();
    }
    auto storePutWidths = [&] {
        for (int k = 1; k <= SideColumnCount; ++k)
            if (FirstFieldColumn + k - 1 >= 0 && FirstFieldColumn + k - 1 < int(ColumnWidths.size()) &&
                ColumnCount + k < grid->ColCount())
                ColumnWidths[std::size_t(FirstFieldColumn + k - 1)] = grid->ColWidths(ColumnCount + k);
    };
    auto sumWidths = [&] {
        int sum = 0;
        for (int c = 0; c < grid->ColCount(); ++c)
            sum += grid->ColWidths(c);
        return sum;
    };
    FitHeaderWidths(grid, ColumnSpacing);
    storePutWidths();
    if (sumWidths() > width() - kScrollBarWidth && SideColumnCount > 1) {
        --ColumnCount;
        --SideColumnCount;
        LayoutOptionColumns(ShownColumns(), OptionSort, false);
        LayoutOptionChain();
        FitHeaderWidths(grid, ColumnSpacing);
        FitHeaderWidths(grid, ColumnSpacing);
    }
    const int gridWidth = sumWidths();
    grid->setFixedWidth(std::max(gridWidth, 1));
    grid->move(std::max(0, (width() - gridWidth - kScrollBarWidth) / 2), grid->y());
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBoxLevel1, ComboBox1, ComboBox2})
        if (!w->isHidden())
            w->update();
}

void TFormCateData::SpeedButton9Click()
{
    if (!IsTBoard())
        return;
    ++FirstFieldColumn;
    LayoutOptionColumns(ShownColumns(), OptionSort, true);
    LayoutOptionChain();
}

void TFormCateData::SpeedButton8Click()
{
    if (!IsTBoard() || FirstFieldColumn <= 0)
        return;
    --FirstFieldColumn;
    LayoutOptionColumns(ShownColumns(), OptionSort, true);
    LayoutOptionChain();
}

void TFormCateData::N28Click()
{
    if (SetOptionSortValue)
        SetOptionSortValue(this, 2);
    if (IsTBoard())
        FitOptionBoard(true);
}

void TFormCateData::N29Click()
{
    if (SetOptionSortValue)
        SetOptionSortValue(this, 1);
    if (IsTBoard())
        FitOptionBoard(true);
}

// ---- the strike window ----

std::int64_t TFormCateData::StrikeSortKey(const std::string& text)
{
    // Thousandths of the strike in 64 bits (a strike of millions does not wrap); a text that is
    // not a number sorts as 0.
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(value) || std::fabs(value) > 9.0e15)
        return 0;
    return static_cast<std::int64_t>(value * 1000);
}

void TFormCateData::SortStrikeTexts()
{
    std::stable_sort(StrikeTexts.begin(), StrikeTexts.end(),
                     [](const auto& a, const auto& b) { return StrikeSortKey(a.first) < StrikeSortKey(b.first); });
}

void TFormCateData::LayoutOptionChain()
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    const int barBottom = Panel4->isHidden() ? 0 : Panel4->y() + Panel4->Height();
    const int clientHeight = std::max(1, height() - barBottom);
    grid->move(grid->x(), barBottom);
    grid->setFixedHeight(clientHeight);

    if (CallSymbols.empty() && PutSymbols.empty()) {
        grid->SetRowCount(1);
        ScrollBar1Visible = false;
        ScrollBar1Position = ScrollBar1Max = 0;
        VisibleStrikeRows = 0;
        StrikeTexts2.clear();
        CenterOptionHeader();
        ArrangeOptionBar();
        ComboBox2->SetHint("");
        return;
    }

    auto fitRows = [&] {
        const int rowHeight = grid->RowHeights(0);
        return rowHeight < 1 ? 1 : GridClientHeight() / rowHeight;
    };
    int fit = fitRows();
    grid->AutoSizeRows(true, ColumnSpacing);
    fit = fitRows();
    if (fit != grid->RowCount())
        grid->SetRowCount(std::max(fit, 1));
    if (grid->RowCount() > 1)
        grid->SetFixedRows(1);
    grid->AutoSizeRows(true, ColumnSpacing);

    if (StrikeTexts.empty())
        return;

    WorkOption->Attach(StrikeTexts.front().second);
    std::string hint;
    char part[160];
    std::snprintf(part, sizeof part, "到期天數：%0.f天 \n", WorkOption->GetRemainDays());
    hint += part;
    if (const int v = WorkOption->GetContractMultiplier()) {
        std::snprintf(part, sizeof part, "契約乘數 = %d", v);
        hint += part;
    }
    if (const int v = WorkOption->GetRiskMarginA()) {
        std::snprintf(part, sizeof part, " , 選擇權風險保證金(A值) = %d \n", v);
        hint += part;
    }
    if (const int v = WorkOption->GetFuturesClearingMargin()) {
        std::snprintf(part, sizeof part, "期貨結算保證金 = %d", v);
        hint += part;
    }
    if (const int v = WorkOption->GetRiskMarginB()) {
        std::snprintf(part, sizeof part, " , 選擇權風險保證金最低值(B值) = %d", v);
        hint += part;
    }
    if (!hint.empty())
        ComboBox2->SetHint(hint);

    WorkSymbol->Attach(WorkOption->GetUnderlyingRecord());
    ScrollBar1Visible = true;
    const double price = WorkOption->GetUnderlyingRecord() ? WorkSymbol->GetValue(fields::LAST) : std::nan("");

    // The first strike strictly above the price. A price at or above every strike, or none at
    // all, has no at-the-money index: the window starts at the top (and a price at or above the
    // highest strike still names that strike at-the-money).
    int atmIndex = -1;
    const int strikes = int(StrikeTexts.size());
    if (!std::isnan(price)) {
        for (int i = 0; i < strikes; ++i) {
            WorkOptSym->Attach(StrikeTexts[std::size_t(i)].second);
            if (WorkOptSym->GetStrike() > price) {
                atmIndex = i;
                AtmStrike = static_cast<std::int32_t>(WorkOptSym->GetStrike());
                break;
            }
        }
        if (atmIndex < 0) {
            WorkOptSym->Attach(StrikeTexts.back().second);
            AtmStrike = static_cast<std::int32_t>(WorkOptSym->GetStrike());
        }
    } else {
        AtmStrike = 0;
    }

    VisibleStrikeRows = grid->RowCount() - 1;
    const int halfRows = VisibleStrikeRows / 2;
    const int below = (VisibleStrikeRows % 2) ? halfRows - 1 : halfRows;
    if (atmIndex < 0 || atmIndex < halfRows)
        ScrollPosition = 0;
    else if (strikes < atmIndex + below + 1)
        ScrollPosition = strikes - VisibleStrikeRows - 1;
    else
        ScrollPosition = atmIndex - halfRows;

    if (VisibleStrikeRows < strikes) {
        ScrollBar1Max = strikes - VisibleStrikeRows;
        ScrollPosition = std::clamp(ScrollPosition, 0, ScrollBar1Max);
        ScrollBar1Position = ScrollPosition;
    } else {
        ScrollBar1Visible = false;
        ScrollBar1Position = ScrollBar1Max = 0;
        if (grid->RowCount() != strikes + 1)
            grid->SetRowCount(strikes + 1);
        VisibleStrikeRows = strikes;
    }
    FillOptionChain();
}

void TFormCateData::ScrollBar1Change()
{
    ScrollPosition = std::clamp(ScrollBar1Position, 0, std::max(ScrollBar1Max, 0));
    ScrollBar1Position = ScrollPosition;
    FillOptionChain();
}

namespace {

// A quote field whose cell text is made from its record's own fields and the working symbol's
// number format alone (no other record, no clock, no outside table).
bool RecordOnlyField(int id)
{
    switch (id) {
    case 1:
    case 2:
    case 3:
    case fields::LAST:
    case 5:
    case fields::BID:
    case fields::ASK:
    case fields::VOLUME:
    case 9:
    case fields::SIZE:
    case 11:
    case 12:
    case 24:
    case 40:
    case 41:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
    case 53:
    case 55:
    case 56:
        return true;
    default:
        return false;
    }
}

// Two cell texts compared in place: a cell's text is a few characters.
bool SameShortText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

void TFormCateData::FillChainRowCells(records::TQuoteSymbolRecord* record, int firstColumn, int row)
{
    // As UpdateRowCells writes a row's side, but a quote cell whose record holds the bytes it was
    // written from, and which holds that text still, is left as it is (its flash mark is set).
    TAdvColumnGrid* grid = AdvColumnGrid1;
    grid->SetObjects(firstColumn, row, record);
    const CellsOfRecord cellsOf(*this, record);
    TOptionFillCache& cache = OptionFill();
    const std::size_t at = std::size_t(row) * 2 + (firstColumn == 0 ? 0 : 1);
    if (cache.QuoteRows.size() <= at)
        cache.QuoteRows.resize(at + 1);
    if (!cache.QuoteRows[at])
        cache.QuoteRows[at] = std::make_unique<TOptionFillCache::QuoteRow>();
    TOptionFillCache::QuoteRow& memo = *cache.QuoteRows[at];
    const TSymbol& symbol = *WorkSymbol;
    const std::uint64_t format = std::uint64_t(symbol.GetDecimalPoint()) |
        std::uint64_t(symbol.GetDisplayShift()) << 16 | std::uint64_t(symbol.GetDenominator()) << 24 |
        std::uint64_t(symbol.GetNumeratorDP()) << 32 | std::uint64_t(symbol.IsDisplayScalingActive()) << 40 |
        std::uint64_t(!N19.Checked) << 41;
    bool same = false;
    if (record) {
        TLockGuard fields(SymbolRecordFieldsLock());
        same = memo.Valid && memo.Record == record && memo.Format == format &&
            std::memcmp(memo.Bytes, record, sizeof memo.Bytes) == 0;
        if (!same)
            std::memcpy(memo.Bytes, record, sizeof memo.Bytes);
    }
    memo.Record = record;
    memo.Format = format;
    bool readRecord = false; // a quote cell's text made again from the record as it is now
    const int from = firstColumn == 0 ? 0 : ColumnCount + 1;
    const int to = firstColumn == 0 ? ColumnCount : grid->ColCount();
    if (memo.Cells.size() < std::size_t(std::max(to - from, 0)))
        memo.Cells.resize(std::size_t(to - from));
    for (int c = from; c < to && c < grid->ColCount(); ++c) {
        const TBoardColumn* def = static_cast<TBoardColumn*>(grid->Objects(c, 0));
        if (!def || def->Index < 0 || !def->Field)
            continue;
        const int id = def->Field->Id;
        std::pair<int, std::string>& kept = memo.Cells[std::size_t(c - from)];
        if (same && kept.first == id && SameShortText(grid->Cells(c, row), kept.second)) {
            if (FieldCue != 1)
                grid->SetFlashedCell(c, row, 2);
            continue;
        }
        std::string text = GetCellText(record, id);
        // A text the cell already holds was measured when it was written.
        const bool changed = grid->SetCells(c, row, text);
        if (changed && grid->TextWiderThan(text, grid->ColWidths(c) - 5))
            grid->SetColWidths(c, grid->TextWidth(text) + 5);
        if (FieldCue != 1)
            grid->SetFlashedCell(c, row, 2);
        if (record && RecordOnlyField(id)) {
            kept.first = id;
            kept.second = std::move(text);
            readRecord = true;
        } else {
            kept.first = -1;
        }
    }
    // Texts made again stand for the bytes kept only if nothing was written to the record
    // meanwhile.
    if (!record) {
        memo.Valid = false;
    } else if (!same || readRecord) {
        TLockGuard fields(SymbolRecordFieldsLock());
        memo.Valid = std::memcmp(memo.Bytes, record, sizeof memo.Bytes) == 0;
    }
}

void TFormCateData::FillOptionChain()
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    const TAdvStringGrid::UpdateScope batch(grid);
    AtmCall = AtmPut = nullptr;
    StrikeTexts2.clear();
    ScrollPosition = std::max(ScrollPosition, 0);
    TOptionFillCache& cache = OptionFill();
    if (cache.Calls != CallSymbols || cache.Puts != PutSymbols || !SameStrikes(cache.Strikes, StrikeTexts)) {
        // A new chain: each option's strike text, as its symbol reads it, to the strikes'.
        cache.Calls = CallSymbols;
        cache.Puts = PutSymbols;
        cache.Strikes = StrikeTexts;
        std::unordered_map<std::string, int> firstOf;
        cache.StrikeFirst.clear();
        cache.StrikeCells.clear();
        cache.StrikeWidths.clear();
        for (std::size_t i = 0; i < StrikeTexts.size(); ++i) {
            cache.StrikeFirst.push_back(firstOf.emplace(StrikeTexts[i].first, int(i)).first->second);
            WorkOptSym->Attach(StrikeTexts[i].second);
            cache.StrikeCells.push_back(plat::Cp950ToUtf8(WorkOptSym->GetStrikeText().bytes));
        }
        for (const bool call : {true, false}) {
            std::vector<int>& strikes = call ? cache.CallStrike : cache.PutStrike;
            strikes.clear();
            for (records::TQuoteSymbolRecord* record : call ? CallSymbols : PutSymbols) {
                WorkOptSym->Attach(record);
                const auto found = firstOf.find(WorkOptSym->GetStrikeText().bytes);
                strikes.push_back(found == firstOf.end() ? -1 : found->second);
            }
        }
    }
    cache.RowOfStrike.assign(StrikeTexts.size(), -1);
    const int strikeColumn = ColumnCount;
    for (int r = 1; r <= VisibleStrikeRows && r < grid->RowCount(); ++r) {
        const std::size_t at = std::size_t(ScrollPosition + r - 1);
        if (at >= StrikeTexts.size())
            break;
        grid->SetObjects(0, r, nullptr);
        grid->SetObjects(strikeColumn, r, nullptr);
        StrikeTexts2.push_back(StrikeTexts[at]);
        // Row r shows the strike; a text shown twice is the first row's.
        if (int& row = cache.RowOfStrike[std::size_t(cache.StrikeFirst[at])]; row < 0)
            row = r;
        grid->SetCells(strikeColumn, r, cache.StrikeCells[at]);
    }
    // Rows past the chain's end show nothing.
    for (int r = int(StrikeTexts2.size()) + 1; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c)
            grid->SetCells(c, r, "");
    // The strike column as wide as its widest text: the caption, the strikes shown (each measured
    // once a chain and font) and, past the chain's end, the empty cells.
    int strikeWidth = grid->ColWidths(strikeColumn);
    if (grid->RowCount() > 0)
        strikeWidth =
            std::max(strikeWidth, CachedTextWidth(cache, grid, grid->Cells(strikeColumn, 0)) + ColumnSpacing + 4);
    if (cache.StrikeWidths.size() != cache.StrikeCells.size() || cache.StrikeWidthsTurn != cache.FontTurn) {
        cache.StrikeWidths.assign(cache.StrikeCells.size(), -1);
        cache.StrikeWidthsTurn = cache.FontTurn;
    }
    for (std::size_t i = 0; i < StrikeTexts2.size(); ++i) {
        int& width = cache.StrikeWidths[std::size_t(ScrollPosition) + i];
        if (width < 0)
            width = CachedTextWidth(cache, grid, cache.StrikeCells[std::size_t(ScrollPosition) + i]);
        strikeWidth = std::max(strikeWidth, width + ColumnSpacing + 4);
    }
    if (int(StrikeTexts2.size()) + 1 < grid->RowCount())
        strikeWidth = std::max(strikeWidth, CachedTextWidth(cache, grid, std::string()) + ColumnSpacing + 4);
    grid->SetColWidths(strikeColumn, strikeWidth);

    RegListOld = RegList;
    RegList.clear();
    for (int r = 1; r < grid->RowCount(); ++r) {
        grid->SetObjects(0, r, nullptr);
        if (ColumnCount + 1 < grid->ColCount())
            grid->SetObjects(ColumnCount + 1, r, nullptr);
    }
    // The rows shown, calls then puts; the chain they make is priced in one pass before the
    // cells read it.
    std::vector<std::pair<records::TQuoteSymbolRecord*, int>> shown[2];
    std::vector<records::TQuoteSymbolRecord*> priced;
    for (const bool call : {true, false}) {
        const TSymbolList& list = call ? CallSymbols : PutSymbols;
        const std::vector<int>& strikes = call ? cache.CallStrike : cache.PutStrike;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (const int row = strikes[i] < 0 ? -1 : cache.RowOfStrike[std::size_t(strikes[i])]; row >= 0) {
                shown[call ? 0 : 1].emplace_back(list[i], row);
                priced.push_back(list[i]);
            }
    }
    // The rows' update counters, read under one hold of the fields' lock.
    std::vector<std::uint32_t> counters(priced.size());
    {
        TLockGuard fields(SymbolRecordFieldsLock());
        for (std::size_t i = 0; i < priced.size(); ++i)
            counters[i] = priced[i] ? priced[i]->UpdateCount : 0;
    }
    const TOptionChain::Refresh refresh(*OptionChain, priced.data(), priced.size());
    std::size_t next = 0;
    auto fillSide = [&](const std::vector<std::pair<records::TQuoteSymbolRecord*, int>>& list, bool call) {
        const int firstColumn = call ? 0 : ColumnCount + 1;
        for (const auto& [record, row] : list) {
            if (!FirstShow) {
                WorkOptSym->Attach(record);
                if (static_cast<std::int32_t>(WorkOptSym->GetStrike()) == AtmStrike)
                    (call ? AtmCall : AtmPut) = record;
            }
            if (std::uint32_t* stamp =
                    RowStamp(call ? std::size_t(row) : std::size_t(ColumnCount) * 100 + 100 + std::size_t(row)))
                *stamp = counters[next];
            ++next;
            if (firstColumn < grid->ColCount())
                FillChainRowCells(record, firstColumn, row);
            RegList.push_back(record);
        }
    };
    fillSide(shown[0], true);
    fillSide(shown[1], false);
    if (!FirstShow) {
        LinkAtmPair();
        FirstShow = true;
    }
    // The same rows keep their registrations: only a changed window registers and releases.
    if (Register && RegList != RegListOld)
        Register->ReplaceList(&RegListOld, &RegList);
    FitOptionBoard(false);
}

// ---- link records ----

void TFormCateData::LinkOptionChain()
{
    TSyncCtrl* sync = SyncLink();
    if (!sync || ChainSymbols.empty())
        return;
    TSyncOptionChain chain;
    chain.First = ChainSymbols.front();
    sync->ClearData();
    sync->AddData(VNTR_SYNCOPTIONCHAIN, sizeof chain, &chain);
    sync->Broadcast();
}

void TFormCateData::LinkAtmPair()
{
    TSyncCtrl* sync = SyncLink();
    if (!sync)
        return;
    TSyncOptionPair pair;
    pair.Call = AtmCall;
    pair.Put = AtmPut;
    sync->ClearData();
    sync->AddData(VNTR_SYNCOPTIONPAIR, sizeof pair, &pair);
    sync->Broadcast();
}

// ---- sessions ----

void TFormCateData::cbtDay_FClick(TComponent* sender)
{
    const std::uint32_t previous = FutNightSession;
    DayGlyph_F = 1;
    NightGlyph_F = 2;
    PaintSessionPair(cbtDay_F, cbtNight_F, false);
    FutNightSession = 0;
    Loader().FuturesSessionChanged(sender != nullptr && previous != FutNightSession);
}

void TFormCateData::cbtNight_FClick(TComponent* sender)
{
    const std::uint32_t previous = FutNightSession;
    DayGlyph_F = 0;
    NightGlyph_F = 3;
    PaintSessionPair(cbtDay_F, cbtNight_F, true);
    FutNightSession = 1;
    Loader().FuturesSessionChanged(sender != nullptr && previous != FutNightSession);
}

void TFormCateData::cbtDay_OClick(TComponent* sender)
{
    const std::uint32_t previous = NightSession;
    DayGlyph_O = 1;
    NightGlyph_O = 2;
    PaintSessionPair(cbtDay_O, cbtNight_O, false);
    NightSession = 0;
    Loader().OptionSessionChanged(sender != nullptr && previous != NightSession);
}

void TFormCateData::cbtNight_OClick(TComponent* sender)
{
    const std::uint32_t previous = NightSession;
    DayGlyph_O = 0;
    NightGlyph_O = 3;
    PaintSessionPair(cbtDay_O, cbtNight_O, true);
    NightSession = 1;
    Loader().OptionSessionChanged(sender != nullptr && previous != NightSession);
}

// ---- the option set-up window ----

void TFormCateData::BindStrikeTune()
{
    const std::string path = PresentLibrary(AppRootDir, "CustomLib/StrikeTune.dll");
    if (path.empty())
        return;
    StrikeTuneModule = LoadLibrary(path.c_str());
    if (StrikeTuneModule)
        StrikeTuneExecute = GetProcAddress(StrikeTuneModule, "Execute");
}

void TFormCateData::ButtonStrikeTuneClick()
{
    if (!StrikeTuneExecute)
        return;
    // The window frees itself when the user closes it; the guarded pointer is then null and
    // nothing is deleted twice.
    if (StrikeTuneForm)
        delete StrikeTuneForm.data();
    using TExecute = TForm* (*)(TComponent*, void*, const char*, const char*);
    TForm* form = reinterpret_cast<TExecute>(StrikeTuneExecute)(Application, this, nullptr, nullptr);
    StrikeTuneForm = form;
    if (form)
        form->Show();
}
