// The drawing tools of the owner-drawn controls as the class library has them: a font that
// carries its colour and character set, a brush whose colour makes a clear brush solid, and the
// text placement kinds. Sizes are in points at 96 pixels an inch, as the controls were laid out.
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/colors.h"
#include "platform/ui/uitypes.h"

#include <functional>
#include <string>

class QFont;
class TComponent;
struct TComponentClass;

inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE CHINESEBIG5_CHARSET = 136;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(TFontStyle style) : bits_(1u << style) { }
    static constexpr TFontStyles FromBits(unsigned bits)
    {
        TFontStyles s;
        s.bits_ = bits & 0xF;
        return s;
    }
    constexpr bool Contains(TFontStyle style) const { return (bits_ & (1u << style)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr unsigned Bits() const { return bits_; }
    constexpr TFontStyles& operator<<(TFontStyle style)
    {
        bits_ |= 1u << style;
        return *this;
    }
    friend constexpr bool operator==(TFontStyles a, TFontStyles b) { return a.bits_ == b.bits_; }

private:
    unsigned bits_ = 0;
};

class TFont {
public:
    TFont() = default;
    TFont(const TFont&) = default;
    TFont& operator=(const TFont&) = default;

    // Copies every attribute of source.
    void Assign(const TFont& source) { *this = source; }

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    // Negative: the character height without internal leading, in pixels.
    int Height() const { return height_; }
    void SetHeight(int height) { height_ = height; }
    // Points; stored as the height they give at 96 pixels an inch.
    int Size() const;
    void SetSize(int points);
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    BYTE Charset() const { return charset_; }
    void SetCharset(BYTE charset) { charset_ = charset; }
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style) { style_ = style; }

    // The Qt font to draw with (the character set is left to the font matching).
    QFont ToQFont() const;

    friend bool operator==(const TFont&, const TFont&) = default;

private:
    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TColor color_ = clWindowText;
    BYTE charset_ = DEFAULT_CHARSET;
    TFontStyles style_;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush {
public:
    TColor Color() const { return color_; }
    // A colour makes a clear brush solid, as the class library's brush does.
    void SetColor(TColor color)
    {
        color_ = color;
        if (style_ == bsClear)
            style_ = bsSolid;
    }
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style) { style_ = style; }

    friend bool operator==(const TBrush&, const TBrush&) = default;

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

// Adds the streamed attributes of a font that a component holds, as "<prefix>.Charset",
// "<prefix>.Color", "<prefix>.Height", "<prefix>.Name" and "<prefix>.Style"; each is written
// only when it differs from defaults.
void AddFontStreamProperties(TComponentClass& cls, const std::string& prefix, std::function<TFont*(TComponent*)> font,
                             const TFont& defaults);
