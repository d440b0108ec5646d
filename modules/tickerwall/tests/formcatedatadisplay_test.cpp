// The display settings of the board grid form: TileBank's change codes and the update-mark items.
#include "modules/tickerwall/tests/boardgridfixture.h"

#include "modules/tickerwall/fontrecord.h"
#include "modules/tickerwall/tests/fakepricelink.h"

#include "common/bindings/quoteinterface.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"

#include <QtGui/QImage>

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

namespace formcatedatadisplay_test {

// Puts the form's display settings through change codes, menu clicks, font presets and group
// glyphs, and checks the state each one leaves. The optional library functions are set to lambdas
// or to null, which shows both the shared and the local way of changing a setting. The second
// argument of OnTileBankChange is a number or the address of a board name, depending on the code.
// Settings carry over from step to step within a test, so the order of the steps matters.
TEST(CateDataDisplay, TileBankCodesAndTheUpdateMarkItems)
{
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    boardgrid::GridForm grid;
    TFormCateData* form = grid.Create(640, 300);
    TBoardTitle* title = grid.AddTitle("INDUSTRY", "INDUSTRY", 4);
    form->CurrentTitle = title;
    form->BoardKind = 4;
    const std::uint8_t cue = form->FieldCue;
    form->OnTileBankChange(1, 0);
    EXPECT_EQ(cue, form->FieldCue) << "value 0 keeps the cue";
    form->N11.Tag = 0;
    // The name is compared by case, so "industry" is not this board's "INDUSTRY" and Tag stays 0.
    form->OnTileBankChange(5, reinterpret_cast<std::intptr_t>("industry"));
    EXPECT_EQ(0, form->N11.Tag) << "another (case-different) board name changes nothing";
    // Tag 1 hides the page bar, and the caption then offers to show it.
    form->N11.Tag = 1;
    form->UpdatePageSwitchBar();
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_EQ("顯示換頁", form->N11.Caption);
    // Two-tone rows of this board's name; without TileBank the item changes only this board.
    form->GetOneQuoteDbColor = [](const char* name) { return std::string(name) == "INDUSTRY"; };
    form->N18.Checked = false;
    // A form that looked up its own title whatever name arrived would turn the mark on here, as
    // the lambda answers true for "INDUSTRY".
    form->OnTileBankChange(4, reinterpret_cast<std::intptr_t>("OTHER"));
    EXPECT_FALSE(form->N18.Checked);
    form->OnTileBankChange(4, reinterpret_cast<std::intptr_t>("INDUSTRY"));
    EXPECT_TRUE(form->N18.Checked);
    form->GetOneQuoteDbColor = nullptr;
    // With no function to store the setting, the click just flips the form's own mark, from true
    // to false.
    form->SetOneQuoteDbColor = nullptr;
    form->N18Click();
    EXPECT_FALSE(form->N18.Checked);
    // 11 and 12: the DDE name built again from the account texts.
    static records::TQuoteLoginRecord login{};
    std::strcpy(login.Software, "vt");
    std::strcpy(login.Company, "9a95");
    // The binding is shared by the whole process, so the old one is kept and put back for later
    // tests.
    auto accountInfo = pricelink::QuoteAccountInfo;
    pricelink::QuoteAccountInfo = []() -> records::TQuoteLoginRecord* { return &login; };
    form->IsDDEStart = [] { return false; };
    // "vt" and "9a95" are joined and upper-cased to "VT9A95". With one of the two empty the name
    // is empty, not the half that is left.
    form->OnTileBankChange(11, 0);
    EXPECT_STREQ("VT9A95", form->DdeName);
    std::strcpy(login.Company, "");
    form->OnTileBankChange(12, 0);
    EXPECT_STREQ("", form->DdeName);
    form->IsDDEStart = nullptr;
    pricelink::QuoteAccountInfo = accountInfo;
    // Column spacing without TileBank: stored here.
    form->N01Click(&form->N41);
    EXPECT_EQ(3, form->ColumnSpacing);
    EXPECT_TRUE(form->N41.Checked);
    EXPECT_FALSE(form->N110.Checked);

    // The expected frames alternate between on and off, so each pass has to change the grid and
    // cannot succeed on what the last one left.
    for (auto [style, frames] : {std::pair{4, true}, std::pair{2, false}, std::pair{5, true}, std::pair{3, false}}) {
        form->PickFieldCue(style);
        EXPECT_EQ(style, form->FieldCue);
        EXPECT_EQ(frames, form->AdvColumnGrid1->showGrid()) << style;
        // Listed by style from 1 up: style 4 is index 3, so N24 alone is marked.
        const TBoardMenuItem* items[] = {&form->N26, &form->N22, &form->N23, &form->N24, &form->N25};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(i == style - 1, items[i]->Checked) << style << " " << i;
    }
}

TEST(CateDataDisplay, SignedChangesLargeFontPresetAndGroupGlyphs)
{
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    // Fixture icons: the six glyphs and the pressed fourth one.
    QImage icon(8, 8, QImage::Format_RGB32);
    icon.fill(Qt::red);
    for (const char* name : {"1.bmp", "2.bmp", "3.bmp", "4.bmp", "5.bmp", "6.bmp", "p4.bmp"}) {
        // Puts an empty file in place, and with it the folder, because QImage::save does not
        // create folders.
        root.Write(std::string("Icons/") + name, "");
        ASSERT_TRUE(icon.save(QString::fromStdString(root.Path() + "Icons/" + name), "BMP"));
    }
    FontRecord font{};
    // The same tag is given to the grid below; the preset changes the font record that carries it.
    font.Tag = 4;
    font.Size = 9;
    SetFontRecordName(font, "Sans");
    root.Write("ChildForms/TickerWall/dFont.cfg", FontFileBytes({font}));
    boardgrid::GridForm grid;
    TFormCateData* form = grid.Create(640, 300);
    form->AppRootDir = root.Path();

    // "▲"/"▼" before the unsigned text; 0 plain; no value "--".
    records::TQuoteSymbolRecord record;
    boardtest::InitSymbol(record, 1, "2330");
    TSymbol reader(&record);
    // Style 2 gives the change without its sign, the text to which the form adds its mark.
    reader.SignStyle = 2;
    struct Case {
        double net;
        const char* mark;
    } cases[] = {{-0.5, "▼"}, {0.5, "▲"}, {0, ""}};
    for (const Case& c : cases) {
        record.NET = c.net;
        reader.Attach(&record);
        const std::string unsignedText = plat::Cp950ToUtf8(reader.GetText(fields::NET).bytes);
        // Without this check a text that kept its minus would still match below, and "▼-" would go
        // unnoticed.
        EXPECT_EQ(std::string::npos, unsignedText.find('-')) << unsignedText;
        EXPECT_EQ(c.mark + unsignedText, form->SignedChangeText(&record, fields::NET)) << c.net;
    }
    record.NET = std::nan("");
    EXPECT_EQ("--", form->SignedChangeText(&record, fields::NET));
    EXPECT_EQ("--", form->SignedChangeText(nullptr, fields::NET));

    // The large-font preset on a grid 242 pixels high: 22-pixel rows, height 12 gives 9, so 11.
    form->AdvColumnGrid1->SetTag(4);
    form->AdvColumnGrid1->setFixedHeight(242);
    form->ApplyLargeFontPreset();
    EXPECT_EQ(11, form->AdvColumnGrid1->RowCount());
    EXPECT_EQ(22, form->AdvColumnGrid1->DefaultRowHeight());
    ASSERT_EQ(1u, form->Fonts.size());
    EXPECT_EQ(11, form->Fonts[0].Size);
    EXPECT_EQ("Arial", FontRecordName(form->Fonts[0]));
    EXPECT_EQ(static_cast<std::int32_t>(clAqua), form->Fonts[0].Color);
    EXPECT_EQ(1, form->Fonts[0].Bold);

    // Group buttons: the fourth group picked shows the pressed glyph on its button.
    for (const char* group : {"一", "二", "三", "四", "五", "六"})
        form->ComboBox1->AddItem(group, nullptr);
    // Index 3 is the fourth group, so slot 3 of GroupGlyphs takes "p4.bmp" and the other five keep
    // their plain names.
    form->ComboBox1->SetItemIndex(3);
    form->LoadCategoryGlyphs();
    EXPECT_EQ((std::array<std::string, 6>{"1.bmp", "2.bmp", "3.bmp", "p4.bmp", "5.bmp", "6.bmp"}), form->GroupGlyphs);
    EXPECT_FALSE(form->SpeedButton33->icon().isNull());
    // SpeedButton33 on a PROFILE board in the tool-bar layout: the fourth group, through the
    // category change, with "p4.bmp" on its button.
    form->BoardKind = 6;
    form->Global2 = 1;
    form->ComboBox1->SetItemIndex(0);
    // Emptied so that the names checked below come from the click and not from the load before it.
    form->GroupGlyphs = {};
    form->SpeedButton30Click(form->SpeedButton33);
    EXPECT_EQ(3, form->ComboBox1->ItemIndex());
    EXPECT_EQ("p4.bmp", form->GroupGlyphs[3]);
    EXPECT_EQ("1.bmp", form->GroupGlyphs[0]);
    // A missing pressed glyph leaves the plain one.
    form->ComboBox1->SetItemIndex(0);
    form->LoadCategoryGlyphs();
    EXPECT_EQ("1.bmp", form->GroupGlyphs[0]);
}

} // namespace formcatedatadisplay_test
