// Instruments for the ticker's tests: a host that answers the chart's events as a quote window
// would (each symbol's trading sections, its minutes counted over its own sections, its ticks
// in time order, tick steps of a fixed size), and a shown ticker on a form. Each test file
// derives its own fixture from TickerRig.
#pragma once

#include "components/controls/ticker.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tickerkit {

struct Tick {
    unsigned trade;
    unsigned calendar;
    unsigned time; // hhmmss
    double price;
    unsigned volume;
};

struct Section {
    unsigned open; // hhmmss
    unsigned close;
    bool t1 = false;
};

// What a quote window answers for each symbol, by symbol code.
class TickerHost {
public:
    struct Book {
        std::vector<Section> sections;
        std::vector<Tick> ticks;
        std::size_t delivered = 0;
        TSwapInfo minutes; // the symbol's own trading minutes
    };

    // The tick step of the price events; 0 leaves the price events unset.
    double tickSize = 1;

    Book& Define(const std::string& symbol, std::vector<Section> sections)
    {
        Book& b = books_[symbol];
        b.sections = std::move(sections);
        b.minutes.Clear();
        for (const Section& s : b.sections)
            b.minutes.AddSection(s.open / 100, s.close / 100, s.t1);
        return b;
    }
    Book& Of(const std::string& symbol) { return books_[symbol]; }

    void Attach(TTicker& t)
    {
        t.OnSectionCount = [this](TTicker*, TSymbolItem* item, int& n) {
            n = static_cast<int>(Of(item->Symbol()).sections.size());
        };
        t.OnTradeSection = [this](TTicker*, TSymbolItem* item, int i, unsigned& open, unsigned& close, bool& t1) {
            const Section& s = Of(item->Symbol()).sections.at(static_cast<std::size_t>(i));
            open = s.open;
            close = s.close;
            t1 = s.t1;
        };
        t.OnTotalMinutes = [this](TSymbolItem* item, unsigned& total) {
            total = static_cast<unsigned>(Of(item->Symbol()).minutes.TotalMinutes());
        };
        t.OnTimeToMinutes = [this](TSymbolItem* item, unsigned time, unsigned& minutes) {
            minutes = static_cast<unsigned>(Of(item->Symbol()).minutes.TimeToIndex(time));
        };
        t.OnMinutesToTime = [this](TSymbolItem* item, unsigned& time, unsigned minutes) {
            const TSwapInfo& m = Of(item->Symbol()).minutes;
            time = m.TotalMinutes() > 0 ? m.IndexToTime(static_cast<int>(minutes % m.TotalMinutes())) : 0;
        };
        t.OnTradeSectionByTime = [this](TSymbolItem* item, unsigned time, unsigned& open, unsigned& close, bool& t1) {
            for (const Section& s : Of(item->Symbol()).sections)
                if (s.open <= time && time <= s.close + 59) {
                    open = s.open;
                    close = s.close;
                    t1 = s.t1;
                    return true;
                }
            return false;
        };
        t.OnRequestTick = [this](TSymbolItem* item, TAssignTick assign, LPARAM lParam) {
            Book& b = Of(item->Symbol());
            for (const Tick& k : b.ticks)
                assign(k.trade, k.calendar, k.time, k.price, k.volume, lParam);
            b.delivered = b.ticks.size();
        };
        t.OnAppendTick = [this](TSymbolItem* item, TAssignTick assign, LPARAM lParam) {
            Book& b = Of(item->Symbol());
            for (std::size_t i = b.delivered; i < b.ticks.size(); ++i) {
                const Tick& k = b.ticks[i];
                assign(k.trade, k.calendar, k.time, k.price, k.volume, lParam);
            }
            b.delivered = b.ticks.size();
        };
        if (tickSize > 0) {
            t.OnGetNextPrice = [this](TTicker*, TSymbolItem*, double& price, double& next) {
                next = std::floor(price / tickSize + 1e-9) * tickSize + tickSize;
            };
            t.OnGetBerorePrice = [this](TTicker*, TSymbolItem*, double& price, double& before) {
                before = std::ceil(price / tickSize - 1e-9) * tickSize - tickSize;
            };
        }
    }

private:
    std::map<std::string, Book> books_;
};

// A symbol item as the host hands it to the chart.
inline std::unique_ptr<TSymbolItem> MakeItem(const std::string& symbol, const std::string& name, double prev,
                                             unsigned date, int decimals = 0)
{
    auto item = std::make_unique<TSymbolItem>();
    item->SetSymbol(symbol);
    item->SetName(name);
    item->SetdtDate(date);
    item->SetvdDate(date);
    item->SetdcPoint(static_cast<std::uint16_t>(decimals));
    item->SetPrev(prev);
    item->SetpHigh(prev * 1.01);
    item->SetpLow(prev * 0.99);
    item->SetCeil(prev * 1.1);
    item->SetFloor(prev * 0.9);
    return item;
}

inline QRgb Rgb(TColor c)
{
    const TColor v = ColorToRGB(c);
    return qRgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

inline void Drain()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        plat::test::PumpEvents();
    }
}

inline std::string ShotPath(const std::string& name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

// Pixels of a colour in a rectangle of an image.
inline int CountColor(const QImage& img, const QRect& r, QRgb color)
{
    int n = 0;
    const QRect box = r.intersected(img.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF))
                ++n;
    return n;
}

// Whether the colour lies within `slack` pixels of (x, y).
inline bool ColorNear(const QImage& img, int x, int y, QRgb color, int slack = 1)
{
    return CountColor(img, QRect(x - slack, y - slack, 2 * slack + 1, 2 * slack + 1), color) > 0;
}

// A ticker on a shown form, with the driven clock and the host wired in.
class TickerRig : public ::testing::Test {
protected:
    void Build(int width, int height)
    {
        form = std::make_unique<TForm>();
        form->resize(width, height);
        ticker = new TTicker(form.get(), form.get());
        ticker->setGeometry(0, 0, width, height);
        host.Attach(*ticker);
        form->show();
        ASSERT_TRUE(plat::test::PumpUntil([&] { return form->windowHandle() && form->windowHandle()->isExposed(); }));
        Drain();
    }

    void TearDown() override { form.reset(); }

    // Hands the host's items to the chart (the first becomes the main symbol) and loads them.
    void Load(std::vector<TSymbolItem*> items)
    {
        for (TSymbolItem* item : items)
            ticker->AddSymbolItem(item);
        ticker->SetTickData(nullptr);
    }

    // The control as a person sees it.
    QImage Shown()
    {
        Drain();
        return ticker->grab().toImage();
    }

    // The slot of a time of the day (day 0 or 1 of a two-day view).
    int Slot(unsigned time, int day = 0) const
    {
        const TSwapInfo& t = ticker->Slots().SwapInfo();
        return t.TimeToIndex(time) + day * t.TotalMinutes();
    }
    int Y(double price) const { return static_cast<int>(ticker->PriceY(price) + 0.5); }
    // A mouse point whose slot (rounded as the time strip rounds it) is slot.
    int XAtSlot(int slot) const
    {
        return ticker->PlotLeft() +
            static_cast<int>(
                   std::lround((slot - ticker->Slots().FirstVisibleSlot()) * ticker->Slots().PixelsPerSlot()));
    }
    // A mouse point inside a slot's column (for the cursor, which truncates).
    int XInSlot(int slot) const
    {
        return ticker->PlotLeft() +
            static_cast<int>(
                   std::ceil((slot - ticker->Slots().FirstVisibleSlot() + 0.3) * ticker->Slots().PixelsPerSlot()));
    }

    plat::test::DrivenClock clock;
    TickerHost host;
    std::unique_ptr<TForm> form;
    TTicker* ticker = nullptr;
};

} // namespace tickerkit
