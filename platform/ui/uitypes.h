// Small value types of the window layer: points and rectangles as Windows lays them out, the
// shift state of key and mouse events, modal results and close actions.
#pragma once

#include <cstdint>

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom are exclusive, as in a Windows RECT.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(const TPoint& p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int left, int top, int right, int bottom)
{
    return TRect{left, top, right, bottom};
}
inline TRect Bounds(int left, int top, int width, int height)
{
    return TRect{left, top, left + width, top + height};
}

enum TShiftStateFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};

// The set of modifier keys and mouse buttons held during an event.
class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(TShiftStateFlag flag) : bits_(flag) { }
    static constexpr TShiftState FromBits(unsigned bits)
    {
        TShiftState s;
        s.bits_ = bits;
        return s;
    }

    constexpr bool Contains(TShiftStateFlag flag) const { return (bits_ & flag) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr unsigned Bits() const { return bits_; }
    constexpr TShiftState& operator<<(TShiftStateFlag flag)
    {
        bits_ |= flag;
        return *this;
    }
    constexpr TShiftState& operator>>(TShiftStateFlag flag)
    {
        bits_ &= ~static_cast<unsigned>(flag);
        return *this;
    }
    friend constexpr TShiftState operator|(TShiftState a, TShiftState b) { return FromBits(a.bits_ | b.bits_); }
    friend constexpr bool operator==(TShiftState a, TShiftState b) { return a.bits_ == b.bits_; }

private:
    unsigned bits_ = 0;
};

constexpr TShiftState operator|(TShiftStateFlag a, TShiftStateFlag b)
{
    return TShiftState(a) | TShiftState(b);
}

// The result of a modal form: 0 while it runs; the button numbers match the message boxes'.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrClose = 11;

// What closing a form does, as its OnClose handler decides.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// Horizontal placement of text in a control or cell, and its vertical layout.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
