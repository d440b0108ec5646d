/*
 * Reads a band's tool bar layout from INI data and writes it back. The "Property" section holds
 * the class name, version, active name and bar count, and each bar has a numbered section of its
 * own. Read fills Positions with the usable bars, while Write saves the bars its caller passes and
 * leaves Positions out.
 */
#include "modules/commandstrip/menuconfig.h"

#include "platform/core/meminifile.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* PropertySection = "Property";

} // namespace

// Read and Write both take section names from here, so they agree. The number has at least two
// digits: 3 gives "ToolBarItem03".
std::string ToolBarSection(int index)
{
    char section[32];
    std::snprintf(section, sizeof section, "ToolBarItem%02d", index);
    return section;
}

void TMenuConfig::Read(const TMemIniFile& ini)
{
    // Everything is reset first, so data for another class leaves the defaults and not the
    // previous layout.
    Version = LayoutVersion;
    ToolBarCount = DefaultToolBarCount;
    ActiveName.clear();
    Positions.clear();
    if (ini.ReadString(PropertySection, "ClassName", "") != ClassName)
        return;
    // Whatever version a layout was saved with, it is written back as the current one.
    ini.ReadInteger(PropertySection, "Version", LayoutVersion);
    Version = LayoutVersion;
    ActiveName = ini.ReadString(PropertySection, "ActiveName", "");
    ToolBarCount = ini.ReadInteger(PropertySection, "ToolBarCount", DefaultToolBarCount);
    // Bounds the loop whatever the file says: -1 reads no sections. ToolBarCount itself keeps the
    // file's number.
    const int count = std::clamp(ToolBarCount, 0, MaxToolBarSections);
    for (int i = 0; i < count; ++i) {
        const std::string section = ToolBarSection(i);
        // Skipped sections leave no gap, so an index in Positions need not equal the section
        // number.
        if (!ini.SectionExists(section))
            continue;
        tagToolBarPosition position;
        position.Name = ini.ReadString(section, "Name", "");
        const int left = ini.ReadInteger(section, "Left", 0);
        const int top = ini.ReadInteger(section, "Top", 0);
        const int width = ini.ReadInteger(section, "Width", 0);
        const int height = ini.ReadInteger(section, "Height", 0);
        if (position.Name.empty() || width == 0 || height == 0)
            continue;
        // Bounds far outside any screen come from a damaged file: keep them on the bar.
        constexpr int limit = 1 << 15;
        // Right and Bottom are built on the clamped corner: left 100000 becomes 32768, and width
        // 200 then gives a right edge of 32968. The limits also keep the sums from overflowing.
        position.Left = std::clamp(left, -limit, limit);
        position.Top = std::clamp(top, -limit, limit);
        position.Right = position.Left + std::clamp(width, -limit, limit);
        position.Bottom = position.Top + std::clamp(height, -limit, limit);
        position.Visible = ini.ReadBool(section, "Visible", true);
        Positions.push_back(position);
    }
}

void TMenuConfig::Write(TMemIniFile& ini, const std::vector<TToolBarState>& bars) const
{
    ini.WriteString(PropertySection, "ClassName", ClassName);
    ini.WriteInteger(PropertySection, "Version", LayoutVersion);
    ini.WriteString(PropertySection, "ActiveName", ActiveName);
    // Counts the bars passed in, not ToolBarCount. Higher-numbered sections already in the file
    // are not erased, but Read stops at this count.
    ini.WriteInteger(PropertySection, "ToolBarCount", static_cast<int>(bars.size()));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const std::string section = ToolBarSection(static_cast<int>(i));
        ini.WriteString(section, "Name", bars[i].Name);
        ini.WriteInteger(section, "Left", bars[i].Left);
        ini.WriteInteger(section, "Top", bars[i].Top);
        ini.WriteInteger(section, "Width", bars[i].Width);
        ini.WriteInteger(section, "Height", bars[i].Height);
        ini.WriteBool(section, "Visible", bars[i].Visible);
    }
}

// The first match wins. The pointer refers into Positions and is valid only until that vector
// changes, as in the next Read.
tagToolBarPosition* TMenuConfig::Find(const std::string& name)
{
    for (auto& position : Positions)
        if (position.Name == name)
            return &position;
    return nullptr;
}
