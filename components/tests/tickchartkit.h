// Instruments for the tick chart's tests: a quote record with its own tick list, fed one trade
// at a time, and a chart on a real paint box in a form.
#pragma once

#include "components/paintboxex.h"
#include "components/plottick.h"
#include "components/tickrecords.h"
#include "platform/ui/form.h"

#include <QtGui/QImage>

#include <cmath>

#include <memory>
#include <string>

namespace tickkit {

struct Instrument {
    rec_symbol0 rec;
    TTickList list;
    int total = 0;

    Instrument(DEXCH exchange, const std::string& code, const std::string& name, float refPrice, int market = 1,
               int decimals = 2)
    {
        rec.exchange = exchange;
        rec.market = market;
        rec.decimals = decimals;
        rec.refPrice = refPrice;
        SetFieldText(rec.code, code);
        SetFieldText(rec.name, name);
        rec.ticks = &list;
    }
    // A trade at hhmmss; the day's high and low follow it.
    void Trade(int time, float price, int volume)
    {
        total += volume;
        rec_tick t;
        t.time = time;
        t.price = price;
        t.volume = volume;
        t.totalVolume = total;
        list.Add(t);
        rec.quoteTime = time;
        if (rec.high == 0 || price > rec.high)
            rec.high = price;
        if (rec.low == 0 || price < rec.low)
            rec.low = price;
    }
    SymbolPointer ptr() const { return &rec; }
};

// A chart drawing on a paint box that fills a shown form.
struct ChartOnForm {
    std::unique_ptr<TForm> form;
    TPaintBoxEx* box = nullptr;
    std::unique_ptr<Tplot_tick> chart;

    explicit ChartOnForm(int width = 640, int height = 400)
    {
        form = std::make_unique<TForm>();
        form->resize(width, height);
        box = new TPaintBoxEx(form.get(), form.get());
        box->setGeometry(0, 0, width, height);
        chart = std::make_unique<Tplot_tick>();
        chart->SetLocalHourSource([] { return 9; });
        chart->SetPaintBox(box);
        form->Show();
    }
    ~ChartOnForm()
    {
        chart.reset();
        form.reset();
    }
    // What the paint box shows, as a person would see it.
    // (No format conversion: Qt would hand a large one to its thread pool.)
    QImage Shown() const { return box->grab().toImage(); }
};

inline bool IsColor(const QImage& image, int x, int y, int r, int g, int b)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return false;
    const QRgb c = image.pixel(x, y);
    return qRed(c) == r && qGreen(c) == g && qBlue(c) == b;
}

inline int CountColor(const QImage& image, const QRect& area, int r, int g, int b)
{
    int n = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            n += IsColor(image, x, y, r, g, b) ? 1 : 0;
    return n;
}

} // namespace tickkit

namespace tickkit {

// A day of trades from 09:00 on: a slow wave with some noise, one trade every 20 seconds.
inline void FillDay(Instrument& s, int minutes, double start, double swing, int volume, unsigned seed = 1)
{
    unsigned state = seed;
    auto noise = [&] {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % 1000) / 1000.0 - 0.5;
    };
    for (int m = 0; m < minutes; ++m) {
        const int hhmm = (9 + m / 60) * 100 + m % 60;
        for (int k = 0; k < 3; ++k) {
            const double wave = std::sin((m * 3 + k) / 40.0) * swing + noise() * swing * 0.2;
            const float price = static_cast<float>(std::round((start + wave) * 100) / 100);
            s.Trade(hhmm * 100 + k * 20, price, volume + static_cast<int>((noise() + 0.5) * volume));
        }
    }
}

} // namespace tickkit
