// The display settings of the board grid form: TileBank's change codes and the update-mark items.
#include "modules/tickerwall/tests/boardgridfixture.h"

#include "platform/ui/panel.h"

#include <gtest/gtest.h>

namespace formcatedatadisplay_test {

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
    form->OnTileBankChange(5, reinterpret_cast<std::intptr_t>("industry"));
    EXPECT_EQ(0, form->N11.Tag) << "another (case-different) board name changes nothing";
    form->N11.Tag = 1;
    form->UpdatePageSwitchBar();
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_EQ("顯示換頁", form->N11.Caption);
    for (auto [style, frames] : {std::pair{4, true}, std::pair{2, false}, std::pair{5, true}, std::pair{3, false}}) {
        form->PickFieldCue(style);
        EXPECT_EQ(style, form->FieldCue);
        EXPECT_EQ(frames, form->AdvColumnGrid1->showGrid()) << style;
        const TBoardMenuItem* items[] = {&form->N26, &form->N22, &form->N23, &form->N24, &form->N25};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(i == style - 1, items[i]->Checked) << style << " " << i;
    }
}

} // namespace formcatedatadisplay_test
