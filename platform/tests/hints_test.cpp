// The application's hint timing: the pause before a tool tip shows and the time it stays.
#include "platform/ui/hints.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include <gtest/gtest.h>

namespace hints_test {

TEST(HintPauses, TheStyleAnswersThePauseAndTheHidePauseIsKept)
{
    plat::SetHintPauses(0, 20000);
    EXPECT_EQ(plat::HintPause(), 0);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
    EXPECT_EQ(plat::HintHidePause(), 20000);
    const QString style = QApplication::style()->name();
    plat::SetHintPauses(-1, 5000); // a negative value keeps the pause; the style is not stacked
    EXPECT_EQ(plat::HintPause(), 0);
    EXPECT_EQ(plat::HintHidePause(), 5000);
    EXPECT_EQ(QApplication::style()->name(), style);
}

} // namespace hints_test
