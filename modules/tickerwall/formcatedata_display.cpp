// TFormCateData: the display settings of the pop-up menu (two-tone rows, fixed decimals, update
// marks, column spacing), the shared values TileBank calls back with, the page-switch bar, the
// large-font preset of a first run, the group buttons' glyphs and the signed change texts.
#include "modules/tickerwall/formcatedata.h"

#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "platform/core/fileutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"

#include <QtGui/QIcon>
#include <QtGui/QPixmap>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace bk = boardkind;

namespace {

bool IsOptionBoardKind(int kind)
{
    return kind == bk::OPTION || kind == bk::OPTIONCHANGE1 || kind == bk::QuorOPTION || kind == bk::EUREXOPTION ||
        kind == bk::OPTION2018 || kind == bk::OPTSTK2018;
}

// No title gives an empty name, so callers can compare without a null check.
std::string TitleName(const TBoardTitle* title)
{
    return title ? records::FieldString(title->BoardName) : std::string();
}

} // namespace

// The new state is stored under the board's name, not the page number. Without a title or the
// binding, only the menu mark and the repaint change.
void TFormCateData::N18Click()
{
    N18.Checked = !N18.Checked;
    if (SetOneQuoteDbColor && CurrentTitle)
        SetOneQuoteDbColor(this, CurrentTitle->BoardName, N18.Checked);
    AdvColumnGrid1->viewport()->update();
}

// FloatZero keeps the choice per page. The cells hold finished texts, so the board is laid out
// again by the routine of its kind; a repaint alone would show the old decimals.
void TFormCateData::N19Click()
{
    N19.Checked = !N19.Checked;
    if (PageIndex >= 0 && PageIndex < MaxBoardPages)
        FloatZero[std::size_t(PageIndex)] = N19.Checked ? 1 : 0;
    if (IsTBoard())
        LayoutOptionChain();
    else if (BoardKind == bk::OPTIONCHANGE1)
        BuildStrikeBoard();
    else
        LayoutRows(false);
}

// Common path of the five style items. Styles outside 1 to 5 are ignored, and TileBank is told
// only of a real change.
void TFormCateData::PickFieldCue(int style)
{
    if (style < 1 || style > 5)
        return;
    // Compared before SetFieldCue runs, since FieldCue is to hold the new style afterwards. Style
    // 1 leaves the grid lines below as they are.
    const bool changed = style != FieldCue;
    SetFieldCue(style);
    if (changed && SetFieldCueValue)
        SetFieldCueValue(this, style);
    // Frame styles draw a frame round every cell; underline styles draw only their lines.
    if (style == 4 || style == 5)
        AdvColumnGrid1->setShowGrid(true);
    else if (style == 2 || style == 3)
        AdvColumnGrid1->setShowGrid(false);
    AdvColumnGrid1->viewport()->update();
    if (IsTBoard())
        FitOptionBoard(true);
}

void TFormCateData::N22Click()
{
    PickFieldCue(2);
}
void TFormCateData::N23Click()
{
    PickFieldCue(3);
}
void TFormCateData::N24Click()
{
    PickFieldCue(4);
}
void TFormCateData::N25Click()
{
    PickFieldCue(5);
}
// The items do not follow the style numbers: N22 to N25 pick 2 to 5, and this one picks 1.
void TFormCateData::N26Click()
{
    PickFieldCue(1);
}

// The item's Tag is itself the spacing value, so a further menu entry needs only its tag.
void TFormCateData::N01Click(TBoardMenuItem* item)
{
    if (!item)
        return;
    ColumnSpacing = static_cast<std::int32_t>(item->Tag);
    if (SetGridLineWidthValue)
        SetGridLineWidthValue(this, ColumnSpacing);
    ApplyColumnSpacingMenu();
}

// Takes over values that changed in TileBank. It writes the members and menus directly and does
// not call the setters, so a notice is not sent back. The meaning of value depends on the code: a
// number, or the address of a board name.
void TFormCateData::OnTileBankChange(std::int32_t code, std::intptr_t value)
{
    switch (code) {
    case tilebank::NoticeFieldCue: {
        // Only the low byte counts; a style of 0 is ignored and the present one stays.
        const auto style = static_cast<std::uint8_t>(value);
        if (style > 0) {
            FieldCue = style;
            ApplyFieldCueMenu();
        }
        break;
    }
    case tilebank::NoticeOptionSort:
        OptionSort = static_cast<std::uint8_t>(value);
        ApplyOptionSortMenu();
        break;
    case tilebank::NoticeColumnSpacing:
        ColumnSpacing = static_cast<std::int32_t>(value);
        ApplyColumnSpacingMenu();
        break;
    case tilebank::NoticeTwoToneRows:
    case tilebank::NoticePageSwitchBar: {
        // The notice names a board by its text. A form whose current title has another name
        // ignores it.
        const char* name = reinterpret_cast<const char*>(value);
        if (!name || !CurrentTitle || TitleName(CurrentTitle) != name)
            return;
        if (code == tilebank::NoticeTwoToneRows) {
            if (GetOneQuoteDbColor)
                N18.Checked = GetOneQuoteDbColor(CurrentTitle->BoardName);
            AdvColumnGrid1->viewport()->update();
        } else {
            N11.Tag = GetOneQuotePageControl && GetOneQuotePageControl(CurrentTitle->BoardName) ? 1 : 0;
            UpdatePageSwitchBar();
        }
        break;
    }
    case tilebank::NoticeDdeStarted:
    case tilebank::NoticeDdeStopped:
        // With the form itself as sender, MIDDEClick only refreshes name, caption and colours; it
        // neither starts nor stops the service.
        MIDDEClick(this);
        break;
    default:
        break;
    }
}

// Option boards show neither bar. For the others a nonzero N11.Tag means hidden, and the caption
// names what the next click will do, not the present state.
void TFormCateData::UpdatePageSwitchBar()
{
    if (IsOptionBoardKind(BoardKind)) {
        Panel1->Hide();
        Panel3->Hide();
    } else {
        TPanel* bar = BoardKind == bk::PROFILE && PageIsButton != 0 ? Panel3 : Panel1;
        if (N11.Tag) {
            bar->Hide();
            N11.Caption = "顯示換頁";
        } else {
            bar->Show();
            N11.Caption = "隱藏換頁";
        }
    }
    plat::AlignChildren(this);
    MDIChildResize();
}

// Sizes the font so that eleven rows fill the grid. A client height of 330 gives rows of 30, 20
// pixels of text and 15 points.
void TFormCateData::ApplyLargeFontPreset()
{
    LoadFonts();
    TAdvColumnGrid* grid = AdvColumnGrid1;
    grid->SetRowCount(11);
    const int rowHeight = GridClientHeight() / 11;
    grid->SetDefaultRowHeight(rowHeight);
    // A font height in pixels as a point size at the screen's 96 dpi.
    const int pixelHeight = rowHeight - 10;
    // Limits the result to 11 to 25 points: a row of 60 gives 50 pixels, 37.5 points, rounded to
    // 38 and cut to 25.
    int size = std::abs(static_cast<int>(std::lround(pixelHeight * 72.0 / 96.0)));
    if (size > 25)
        size = 25;
    else if (size <= 10)
        size = 11;
    for (FontRecord& font : Fonts) {
        SetFontRecordName(font, "Arial");
        font.Size = size;
        font.Color = static_cast<std::int32_t>(clAqua);
        font.Bold = 1;
        font.Italic = 0;
        font.Underline = 0;
        font.StrikeOut = 0;
    }
    ApplyGridFont(grid, false);
}

// Loads the six normal glyphs first, then the selected group's "p" glyph over its own. Item 2 puts
// "p3.bmp" on the third button; if that file is missing, "3.bmp" stays.
void TFormCateData::LoadCategoryGlyphs()
{
    TSpeedButton* buttons[] = {SpeedButton30, SpeedButton31, SpeedButton32,
                               SpeedButton33, SpeedButton34, SpeedButton35};
    const std::string folder = IncludeTrailingPathDelimiter(AppRootDir) + "Icons/";
    // A missing file leaves the button's glyph as it was.
    auto load = [&](int index, const std::string& name) {
        const std::string path = folder + name;
        if (!FileExists(path))
            return;
        QPixmap glyph(QString::fromStdString(path));
        if (glyph.isNull())
            return;
        buttons[index]->setIcon(QIcon(glyph));
        GroupGlyphs[std::size_t(index)] = name;
    };
    for (int i = 0; i < 6; ++i)
        load(i, std::to_string(i + 1) + ".bmp");
    const int selected = ComboBox1->ItemIndex();
    if (selected >= 0 && selected < 6)
        load(selected, "p" + std::to_string(selected + 1) + ".bmp");
}

// Text of a change with an arrow for its direction; zero gets none. A null record or a NaN value
// gives "--". NaN must be caught first, because it fails both comparisons and would pass for zero.
std::string TFormCateData::SignedChangeText(records::TQuoteSymbolRecord* record, int fieldId)
{
    if (!record)
        return "--";
    WorkSymbol3->Attach(record);
    const double value = WorkSymbol3->GetValue(fieldId);
    if (std::isnan(value))
        return "--";
    const std::uint8_t style = WorkSymbol3->SignStyle;
    // WorkSymbol3 is a shared member, so its SignStyle is changed for this one text and put back.
    WorkSymbol3->SignStyle = 2;
    const std::string text = plat::Cp950ToUtf8(WorkSymbol3->GetText(fieldId).bytes);
    WorkSymbol3->SignStyle = style;
    if (value > 0)
        return "▲" + text;
    if (value < 0)
        return "▼" + text;
    return text;
}
