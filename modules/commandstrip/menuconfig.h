// TMenuConfig: the band's tool-bar layout as its param stream and its layout files keep it
// (INI text: a [Property] section and one "ToolBarItem%02d" section per bar). Reading is
// defensive, because the text comes from saved streams and files the user may have edited:
// a foreign ClassName is ignored whole, positions without a name or with no size are dropped,
// and the count is bounded by the sections that exist.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TMemIniFile;

struct tagToolBarPosition {
    std::string Name;
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Visible = true;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

// One bar as the band writes it: name, bounds in the control bar, visibility.
struct TToolBarState {
    std::string Name;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;
};

class TMenuConfig {
public:
    static constexpr std::int32_t LayoutVersion = 20080115;
    static constexpr std::int32_t DefaultToolBarCount = 2;
    // A layout never names more bars than this; a larger count is bounded by the sections found.
    static constexpr int MaxToolBarSections = 256;

    explicit TMenuConfig(std::string className) : ClassName(std::move(className)) { }

    // Reads [Property] and the bar sections; a layout of another class leaves the defaults and
    // no positions.
    void Read(const TMemIniFile& ini);
    // Writes [Property] and one section per bar, in the given order.
    void Write(TMemIniFile& ini, const std::vector<TToolBarState>& bars) const;
    // The saved position of that bar, or null.
    tagToolBarPosition* Find(const std::string& name);

    std::vector<tagToolBarPosition> Positions;
    std::string ClassName;
    std::int32_t Version = LayoutVersion;
    std::int32_t ToolBarCount = DefaultToolBarCount;
    std::string ActiveName;
};

// "ToolBarItem%02d".
std::string ToolBarSection(int index);
