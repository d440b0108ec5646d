/*
 * Converts font sizes between points and pixel heights, builds the Qt font to draw with, and
 * describes a font's attributes to component streaming. AddFontStreamProperties appends five
 * properties to a class; each keeps an accessor that finds the font from the component on every
 * call, and a default to compare with. Loading changes the font in place through plain setters
 * that notify nobody, so a caller that must hear of changes has to wrap the set functions, as the
 * drawing options do.
 */
#include "components/controls/canvastools.h"

#include "components/componentstreams.h"

#include <QtGui/QFont>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kPixelsPerInch = 96;

// Rounds a * b / c to the nearest integer, halves away from zero, as MulDiv does.
int MulDiv(int a, int b, int c)
{
    // Widened before multiplying so that a * b cannot overflow an int. The rounding below needs c
    // to be positive.
    const long long n = static_cast<long long>(a) * b;
    // Adds half of c, with everything doubled to stay in integers: 10 points give 960 / 72, so
    // (1920 + 72) / 144 = 13.
    const long long q = (std::llabs(n) * 2 + c) / (2LL * c);
    return static_cast<int>(n < 0 ? -q : q);
}

struct NamedCharset {
    const char* name;
    BYTE value;
};

const NamedCharset kCharsets[] = {
    {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},  {"SYMBOL_CHARSET", 2},        {"SHIFTJIS_CHARSET", 128},
    {"HANGEUL_CHARSET", 129}, {"GB2312_CHARSET", 134}, {"CHINESEBIG5_CHARSET", 136}, {"OEM_CHARSET", 255},
};

// Indexed by TFontStyle, so the order must follow the enum; the loops below that count to 4 depend
// on the length.
const char* const kStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// A character set without a name in the table is written as its number, which CharsetFromValue
// reads back.
TStreamValue CharsetValue(BYTE charset)
{
    for (const NamedCharset& c : kCharsets)
        if (c.value == charset)
            return TStreamValue::Id(c.name);
    return TStreamValue::Int(charset);
}

// Takes a number from 0 to 255 or a name from the table, matched exactly, case included.
BYTE CharsetFromValue(const TStreamValue& v)
{
    if (v.kind == TStreamValue::Integer) {
        if (v.integer < 0 || v.integer > 255)
            throw EReadError("Invalid property value");
        return static_cast<BYTE>(v.integer);
    }
    const std::string id = streamprops::AsIdent(v);
    for (const NamedCharset& c : kCharsets)
        if (id == c.name)
            return c.value;
    throw EReadError("Invalid property value");
}

} // namespace

int TFont::Size() const
{
    // The inner result carries the height's sign, so it is negated: -13 gives 936 / 96 = 9.75,
    // rounded to 10 points.
    return -MulDiv(height_, 72, kPixelsPerInch);
}

void TFont::SetSize(int points)
{
    height_ = -MulDiv(points, kPixelsPerInch, 72);
}

QFont TFont::ToQFont() const
{
    QFont f(QString::fromStdString(name_));
    // The sign is dropped, and 1 is the least because Qt does not accept a pixel size of 0.
    f.setPixelSize(std::max(1, std::abs(height_)));
    f.setBold(style_.Contains(fsBold));
    f.setItalic(style_.Contains(fsItalic));
    f.setUnderline(style_.Contains(fsUnderline));
    f.setStrikeOut(style_.Contains(fsStrikeOut));
    return f;
}

void AddFontStreamProperties(TComponentClass& cls, const std::string& prefix, std::function<TFont*(TComponent*)> font,
                             const TFont& defaults)
{
    namespace sp = streamprops;
    {
        TPropertyInfo p;
        p.name = prefix + ".Charset";
        // The default is copied into the function, which outlives the defaults reference.
        p.get = [font, d = defaults.Charset()](TComponent* c) -> std::optional<TStreamValue> {
            const BYTE v = font(c)->Charset();
            if (v == d)
                return std::nullopt;
            return CharsetValue(v);
        };
        p.set = [font](TComponent* c, const TStreamValue& v) { font(c)->SetCharset(CharsetFromValue(v)); };
        cls.properties.push_back(std::move(p));
    }
    cls.properties.push_back(sp::Color<TComponent>(
        prefix + ".Color", [font](TComponent* c) { return font(c)->Color(); },
        [font](TComponent* c, std::int32_t v) { font(c)->SetColor(v); }, defaults.Color()));
    cls.properties.push_back(sp::Integer<TComponent>(
        prefix + ".Height", [font](TComponent* c) { return font(c)->Height(); },
        [font](TComponent* c, std::int64_t v) {
            // Checked while still 64 bits wide, before the cast could cut the value.
            if (v < -32768 || v > 32767)
                throw EReadError("Invalid property value");
            font(c)->SetHeight(static_cast<int>(v));
        },
        defaults.Height()));
    {
        TPropertyInfo p;
        p.name = prefix + ".Name";
        p.get = [font, d = defaults.Name()](TComponent* c) -> std::optional<TStreamValue> {
            const std::string& v = font(c)->Name();
            if (v == d)
                return std::nullopt;
            return TStreamValue::Str(v);
        };
        p.set = [font](TComponent* c, const TStreamValue& v) { font(c)->SetName(sp::AsString(v)); };
        cls.properties.push_back(std::move(p));
    }
    {
        TPropertyInfo p;
        p.name = prefix + ".Style";
        p.get = [font, d = defaults.Style()](TComponent* c) -> std::optional<TStreamValue> {
            const TFontStyles v = font(c)->Style();
            if (v == d)
                return std::nullopt;
            std::vector<std::string> items;
            for (int i = 0; i < 4; ++i)
                if (v.Contains(static_cast<TFontStyle>(i)))
                    items.emplace_back(kStyleNames[i]);
            return TStreamValue::SetOf(std::move(items));
        };
        p.set = [font](TComponent* c, const TStreamValue& v) {
            if (v.kind != TStreamValue::Set)
                throw EReadError("Invalid property value");
            // Collected apart from the font, so an unknown name throws before the style is
            // touched. A repeated name sets the same bit again, and an empty set clears all four
            // styles.
            TFontStyles s;
            for (const std::string& item : v.items) {
                int found = -1;
                for (int i = 0; i < 4; ++i)
                    if (item == kStyleNames[i])
                        found = i;
                if (found < 0)
                    throw EReadError("Invalid property value");
                s << static_cast<TFontStyle>(found);
            }
            font(c)->SetStyle(s);
        };
        cls.properties.push_back(std::move(p));
    }
}
