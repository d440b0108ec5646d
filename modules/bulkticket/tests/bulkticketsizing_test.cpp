// The batch window in a tile of a frame's client that differs from its design size: it fills its
// tile, the grid taking what is left between the top rows and the bottom row, so the bottom row
// (上一頁 ... 批次下單) stays in sight; a tile shorter than those rows gets the window's minimum.
#include "modules/bulkticket/tests/bulkticketwindow.h"

#include "platform/ui/buttons.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

namespace bulkticketsizing_test {

namespace {

class BulkTicketSizing : public bulkticketwindow::BulkTicketWindow { };

TEST_F(BulkTicketSizing, InATileOfTheFrameTheBottomRowStaysInSight)
{
    QMdiArea client;
    client.resize(1280, 960);
    client.show();
    Open();
    QMdiSubWindow* sub = client.addSubWindow(form_);
    sub->show();
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{640, 400}, Case{1280, 900}, Case{640, 120}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        sub->setGeometry(0, 0, c.width, c.height);
        plat::test::PumpEvents();
        const QRect inside = sub->contentsRect();
        EXPECT_EQ(form_->width(), std::max(inside.width(), form_->minimumWidth()));
        EXPECT_EQ(form_->height(), std::max(inside.height(), form_->minimumHeight()));
        const QRect grid = form_->advGridBatch->geometry();
        const QRect bottom = form_->panelButton->geometry();
        EXPECT_EQ(bottom.bottom(), form_->height() - 1);
        EXPECT_EQ(bottom.width(), form_->width());
        EXPECT_LE(grid.bottom(), bottom.top());
        EXPECT_GT(grid.height(), 0);
        const QRect send = form_->btnBulkTicket->geometry().translated(bottom.topLeft());
        EXPECT_TRUE(form_->rect().contains(send)) << send.x() << "," << send.y();
    }
    Close(); // before the client, which would take its subwindow's window with it
}

} // namespace

} // namespace bulkticketsizing_test
