// The bitmap holder and its links: a change reaches every link once in registration order, a
// link stands in one holder's list at most, links and holders may go in either order (the
// AddressSanitizer build runs these too), and the drawing operations keep their rectangle
// conventions.
#include "components/controls/bitmapholder.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace bitmapholder_test {

namespace {

// Column x gives the red byte and row y the green one. 23 and 41 are odd, so neither repeats
// within 256 steps and a misplaced pixel shows by its colour: (1, 1) is 23, 41, 25.
QImage Numbered(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 23 % 256, y * 41 % 256, (x * 7 + y * 13 + 5) % 256));
    return img;
}

QImage White(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Links that write their name to a shared log when called.
struct Listeners {
    // Each call appends to both vectors, but a test may clear the log alone, so after that the two
    // no longer match entry by entry.
    std::vector<std::string> log;
    std::vector<TBitmapHolder*> senders;
    // The caller owns the link. Its callback keeps a pointer to this object, so the Listeners must
    // outlive the last call; the tests declare it before the links, which therefore go first.
    std::unique_ptr<TLinkChange> Make(const std::string& name)
    {
        auto link = std::make_unique<TLinkChange>();
        link->OnChange = [this, name](TBitmapHolder* sender) {
            log.push_back(name);
            senders.push_back(sender);
        };
        return link;
    }
};

TEST(BitmapHolderLinks, ANewPictureReachesEachLinkOnceInRegistrationOrder)
{
    TBitmapHolder holder;
    EXPECT_TRUE(holder.isEmpty());
    Listeners l;
    auto a = l.Make("a"), b = l.Make("b"), c = l.Make("c");
    // Registered as b, a, c, so that neither the order of creation nor the alphabet can pass for
    // the order of registration.
    holder.RegisterChanges(b.get());
    holder.RegisterChanges(a.get());
    holder.RegisterChanges(c.get());
    EXPECT_EQ(a->Holder(), &holder);

    holder.SetBitmap(Numbered(4, 3));
    EXPECT_FALSE(holder.isEmpty());
    EXPECT_EQ(l.log, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(l.senders, (std::vector<TBitmapHolder*>(3, &holder)));

    l.log.clear();
    // The callback changes the picture in place, and the holder reports the whole edit as one
    // change, however many pixels were set.
    holder.EditBitmap([](QImage& img) { img.setPixel(0, 0, qRgb(1, 2, 3)); });
    EXPECT_EQ(l.log, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(holder.Bitmap().pixel(0, 0), qRgb(1, 2, 3));
}

TEST(BitmapHolderLinks, UnregisteringAndDestroyingLinks)
{
    TBitmapHolder holder;
    Listeners l;
    auto a = l.Make("a"), b = l.Make("b"), stranger = l.Make("stranger");
    holder.RegisterChanges(a.get());
    holder.RegisterChanges(b.get());

    // A link that was never registered changes nothing.
    holder.UnRegisterChanges(stranger.get());
    // The count shows that the list is intact after a stranger is taken out; the null holder shows
    // that the stranger was not attached by the attempt.
    EXPECT_EQ(holder.LinkCount(), 2);
    EXPECT_EQ(stranger->Holder(), nullptr);

    // A registered link that goes leaves the list; the next change does not reach it.
    b.reset();
    EXPECT_EQ(holder.LinkCount(), 1);
    // This holder has no picture: Change reports to the links all the same.
    holder.Change();
    EXPECT_EQ(l.log, (std::vector<std::string>{"a"}));

    holder.UnRegisterChanges(a.get());
    EXPECT_EQ(a->Holder(), nullptr);
    holder.Change();
    // The log was not cleared, so the one entry is from the earlier change; a call to the removed
    // link would show as a second "a".
    EXPECT_EQ(l.log, (std::vector<std::string>{"a"}));
}

TEST(BitmapHolderLinks, ALinkStandsInOneListOnce)
{
    TBitmapHolder first, second;
    Listeners l;
    auto a = l.Make("a");
    first.RegisterChanges(a.get());
    first.RegisterChanges(a.get());
    EXPECT_EQ(first.LinkCount(), 1) << "registered twice, it would be called twice and outlive its entry";
    // Registering with another holder moves the link: it leaves the first list before it counts in
    // the second, and Holder() names the new one.
    second.RegisterChanges(a.get());
    EXPECT_EQ(first.LinkCount(), 0);
    EXPECT_EQ(second.LinkCount(), 1);
    EXPECT_EQ(a->Holder(), &second);
    a.reset();
    EXPECT_EQ(second.LinkCount(), 0);
    // Both lists are empty by now. An entry left behind in either would point to the destroyed
    // link and be called here.
    first.Change();
    second.Change();
    EXPECT_TRUE(l.log.empty());
}

TEST(BitmapHolderLinks, AHolderThatGoesLetsGoOfEveryLinkAndTellsItsClients)
{
    struct Client : THolderClient {
        TBitmapHolder* removed = nullptr;
        void HolderRemoved(TBitmapHolder* holder) override { removed = holder; }
    };
    Listeners l;
    auto a = l.Make("a"), b = l.Make("b");
    Client client, quiet;
    auto holder = std::make_unique<TBitmapHolder>();
    // Kept for comparing addresses only; after the reset it must not be dereferenced.
    TBitmapHolder* gone = holder.get();
    holder->RegisterChanges(a.get());
    holder->RegisterChanges(b.get());
    holder->FreeNotification(&client);
    holder->FreeNotification(&quiet);
    // A client that withdraws is not told, so its pointer stays null while the other client
    // receives the address of the holder.
    holder->RemoveFreeNotification(&quiet);
    holder.reset();
    EXPECT_EQ(a->Holder(), nullptr);
    EXPECT_EQ(b->Holder(), nullptr);
    EXPECT_EQ(client.removed, gone);
    EXPECT_EQ(quiet.removed, nullptr);
    // The links go afterwards without touching the holder.
    a.reset();
    b.reset();
}

TEST(BitmapHolderLinks, ALinkMayLeaveWhileItIsCalled)
{
    TBitmapHolder holder;
    std::vector<std::string> log;
    auto a = std::make_unique<TLinkChange>();
    auto b = std::make_unique<TLinkChange>();
    // The link takes itself out of the list that the holder is walking through, so the walk has to
    // cope with an entry that disappears under it.
    a->OnChange = [&](TBitmapHolder* sender) {
        log.push_back("a");
        sender->UnRegisterChanges(a.get());
    };
    b->OnChange = [&](TBitmapHolder*) { log.push_back("b"); };
    holder.RegisterChanges(a.get());
    holder.RegisterChanges(b.get());
    holder.Change();
    // In this second round a is gone, so b has the last entry. The link count is what proves that
    // a left, since a log of a, b, a, b would pass the front and back checks too.
    holder.Change();
    EXPECT_EQ(log.front(), "a");
    EXPECT_EQ(log.back(), "b");
    EXPECT_EQ(holder.LinkCount(), 1);
}

TEST(BitmapHolderDrawing, RightAndBottomAreTheCopysSize)
{
    TBitmapHolder holder;
    holder.SetBitmap(Numbered(8, 8));
    QImage img = White(20, 20);
    {
        QPainter p(&img);
        // From (1, 1) of the picture to (2, 3): 4 wide and 5 high.
        holder.DrawOnH(Rect(2, 3, 4, 5), p, 1, 1);
    }
    EXPECT_EQ(img.pixel(2, 3), holder.Bitmap().pixel(1, 1));
    // The last pixel copied: 2 + 4 - 1 = 5 across and 3 + 5 - 1 = 7 down, taken from 1 + 3 = 4 and
    // 1 + 4 = 5. With 4 and 5 read as edges, this pixel would stay white.
    EXPECT_EQ(img.pixel(5, 7), holder.Bitmap().pixel(4, 5));
    EXPECT_EQ(img.pixel(6, 3), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(2, 8), qRgb(255, 255, 255));

    // The canvas form opens its own painter on the device.
    QImage other = White(20, 20);
    holder.DrawOn(Rect(2, 3, 4, 5), other, 1, 1);
    EXPECT_EQ(other, img);
}

TEST(BitmapHolderDrawing, StretchLeavesOutTheLastColumnAndRow)
{
    TBitmapHolder holder;
    QImage pic(3, 3, QImage::Format_RGB32);
    pic.fill(Qt::blue);
    // The last column and the last row become red, which leaves a blue block of 2 by 2 in the top
    // left corner.
    for (int i = 0; i < 3; ++i) {
        pic.setPixel(2, i, qRgb(255, 0, 0));
        pic.setPixel(i, 2, qRgb(255, 0, 0));
    }
    holder.SetBitmap(pic);
    QImage img = White(10, 10);
    holder.StretchOn(Rect(1, 1, 6, 6), img);
    int red = 0, blue = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // A comparison adds 1 when it holds, so these lines count the pixels of each colour.
            red += img.pixel(x, y) == qRgb(255, 0, 0);
            blue += img.pixel(x, y) == qRgb(0, 0, 255);
        }
    EXPECT_EQ(red, 0);
    // The 2 by 2 blue pixels fill 6 by 6 = 36, from (1, 1) to (6, 6): here too the last two
    // numbers of the rectangle are a size.
    EXPECT_EQ(blue, 36);
    EXPECT_EQ(img.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(6, 6), qRgb(0, 0, 255));
}

TEST(BitmapHolderDrawing, TilingCutsTheLastTilesAndSetsNoClip)
{
    TBitmapHolder holder;
    holder.SetBitmap(Numbered(10, 10));
    QImage img = White(40, 30);
    {
        QPainter p(&img);
        holder.TiledOnH(Rect(0, 0, 25, 15), p);
        // Asked while the painter is still active, as the clip belongs to the painter and not to
        // the image.
        EXPECT_FALSE(p.hasClipping());
    }
    // The third column of tiles starts at 20 and the second row at 10, so (24, 14) is pixel (4, 4)
    // of its tile.
    EXPECT_EQ(img.pixel(24, 14), holder.Bitmap().pixel(4, 4));
    EXPECT_EQ(img.pixel(25, 14), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(24, 15), qRgb(255, 255, 255));

    // Nothing to tile: nothing painted, no division by a zero size.
    TBitmapHolder empty;
    QImage blank = White(10, 10);
    empty.TiledOn(Rect(0, 0, 10, 10), blank);
    empty.DrawOn(Rect(0, 0, 10, 10), blank, 0, 0);
    empty.StretchOn(Rect(0, 0, 10, 10), blank);
    EXPECT_EQ(blank, White(10, 10));
}

} // namespace

} // namespace bitmapholder_test
