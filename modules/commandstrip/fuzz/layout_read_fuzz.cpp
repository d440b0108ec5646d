// Fuzz target: the band's layout as a saved stream or layout file brings it. What is kept has a
// name and a size, no more positions than sections named, the current version, and writes back
// to a text that reads the same positions again.
#include "modules/commandstrip/menuconfig.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

TMenuConfig ReadText(const std::string& text)
{
    TStringList lines;
    lines.SetText(text);
    TMemIniFile ini{std::string()};
    ini.SetStrings(&lines);
    TMenuConfig config("TFormCommandStrip");
    config.Read(ini);
    return config;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 8192)
        return 0;
    const TMenuConfig config = ReadText(std::string(reinterpret_cast<const char*>(data), size));
    if (config.Version != TMenuConfig::LayoutVersion ||
        config.Positions.size() > static_cast<std::size_t>(TMenuConfig::MaxToolBarSections))
        std::abort();
    std::vector<TToolBarState> bars;
    for (const tagToolBarPosition& p : config.Positions) {
        if (p.Name.empty() || p.Width() == 0 || p.Height() == 0)
            std::abort();
        bars.push_back({p.Name, p.Left, p.Top, p.Width(), p.Height(), p.Visible});
    }
    // Names that break an INI line cannot come back; everything else must.
    for (const TToolBarState& bar : bars)
        if (bar.Name.find_first_of("\r\n") != std::string::npos || bar.Name.front() == '[' || bar.Name.front() == ';' ||
            bar.Name != std::string(bar.Name.c_str()))
            return 0;
    TMemIniFile out{std::string()};
    config.Write(out, bars);
    TStringList lines;
    out.GetStrings(&lines);
    const TMenuConfig again = ReadText(lines.Text());
    if (again.Positions.size() != config.Positions.size())
        std::abort();
    for (std::size_t i = 0; i < again.Positions.size(); ++i) {
        const tagToolBarPosition& a = again.Positions[i];
        const tagToolBarPosition& b = config.Positions[i];
        if (a.Left != b.Left || a.Top != b.Top || a.Right != b.Right || a.Bottom != b.Bottom || a.Visible != b.Visible)
            std::abort();
    }
    return 0;
}
