#include "order/bookkeep/systemcolors.h"

#include "common/base/userfiles.h"
#include "common/records/codepagetext.h"

#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

struct TColorDefault {
    std::string_view key;
    std::int32_t font;
    std::int32_t back;
};

constexpr TColorDefault ColorDefaults[] = {
    {"Buy", 255, 7434751},
    {"Sell", 8388608, 16754253},
    {"Fixed", 16744448, 16777088},
    {"Bits", 33023, 65535},
    {"RTBits", 0, 16761024},
    {"Call", 16744448, 16744448},
    {"Put", 4227327, 2518271},
    {"Ceil", 16777215, 255},
    {"Floor", 16777215, 65280},
    {"Market", 16777215, 48127},
    {"Positive", 11010216, 255},
    {"Negative", 13986304, 65408},
    {"Zero", 0, 0},
    {"Other", 0, 16777215},
    {"OrdWaitToSend", 8421631, 0},
    {"TruWaitToSend", 8421631, 0},
    {"BehindTimeNoBack", 4227327, 0},
    {"TruError", 33023, 0},
    {"TruErrorWaitToCheck", 128, 0},
    {"TruWaitForBack", 8421631, 0},
    {"TruSuccess", 16744448, 0},
    {"MatchPart", 16744576, 0},
    {"MatchAll", 10485760, 0},
    {"TruDelError", 33023, 0},
    {"TruDelErrorWaitToCheck", 16744703, 0},
    {"TruDelWaitForBack", 16744703, 0},
    {"TruDelSuccess", 16711935, 0},
    {"DeleteSuccess", 16744703, 0},
    {"FOKCancel", 12615808, 0},
    {"IOCCancel", 16711935, 0},
    {"TruModError", 33023, 0},
    {"TruModErrorWaitToCheck", 16744448, 0},
    {"TruModWaitForBack", 12615680, 0},
    {"TruModSuccess", 16744576, 0},
    {"ModSuccess", 10485760, 0},
    {"UnknownStatus", 0, 0},
    {"Window", 10485760, 16752029},
    {"ComboBoxEdit", 0, 11796479},
    {"FuncButton", 32896, 0},
    {"ActiveTabSheet", 16711680, 16755967},
    {"DeactiveTabSheet", 8404992, 16752029},
    {"GridFixedRow", 8404992, 16777215},
    {"GridFreeRowOdd", 0, 12189695},
    {"GridFreeRowEven", 0, 11206655},
    {"GridButtonDelMod", 0, 0},
    {"OrdStatus", 0, 11191807},
};

struct TBuiltInLine {
    std::string_view section, key, value;
};

constexpr std::string_view General = "一般設定";
constexpr std::string_view States = "委託狀態";
constexpr std::string_view Window = "下單畫面";

constexpr std::array<TBuiltInLine, 44> BuiltInSet = {{
    {General, "Buy", "買進,,,"},
    {General, "Sell", "賣出,,,"},
    {General, "Fixed", "定價,,,"},
    {General, "Bits", "零股,,,"},
    {General, "Call", "買權,,,"},
    {General, "Put", "賣權,,,"},
    {General, "Positive", "正值,,,"},
    {General, "Negative", "負值,,,"},
    {General, "Zero", "零值,,,"},
    {General, "Other", "其他,,,"},
    {General, "Ceil", "漲停價,,,"},
    {General, "Floor", "跌停價,,,"},
    {General, "Market", "市價,,,"},
    {States, "OrdWaitToSend", "預約待傳,,,"},
    {States, "TruWaitToSend", "委託待傳,,,"},
    {States, "BehindTimeNoBack", "逾時未回,,,"},
    {States, "TruError", "委託錯誤,,,"},
    {States, "TruErrorWaitToCheck", "委錯待查,,,"},
    {States, "TruWaitForBack", "委託待回,,,"},
    {States, "TruSuccess", "委託成功,,,"},
    {States, "MatchPart", "部分成交,,,"},
    {States, "MatchAll", "全部成交,,,"},
    {States, "TruDelError", "刪單錯誤,,,"},
    {States, "TruDelErrorWaitToCheck", "刪錯待查,,,"},
    {States, "TruDelWaitForBack", "刪單待回,,,"},
    {States, "TruDelSuccess", "委刪成功,,,"},
    {States, "DeleteSuccess", "刪單成功,,,"},
    {States, "FOKCancel", "FOK取消,,,"},
    {States, "IOCCancel", "IOC取消,,,"},
    {States, "TruModError", "改量錯誤,,,"},
    {States, "TruModErrorWaitToCheck", "改錯待查,,,"},
    {States, "TruModWaitForBack", "改量待回,,,"},
    {States, "TruModSuccess", "委改成功,,,"},
    {States, "ModSuccess", "改量成功,,,"},
    {States, "UnknownStatus", "狀態未知,,,"},
    {Window, "Window", "視窗,,,"},
    {Window, "ComboBoxEdit", "下拉選單/文字編輯,,,"},
    {Window, "FuncButton", "功能按鈕,,,"},
    {Window, "ActiveTabSheet", "使用中書籤,,,"},
    {Window, "DeactiveTabSheet", "非使用中書籤,,,"},
    {Window, "GridFixedRow", "表格固定列,,,"},
    {Window, "GridFreeRowOdd", "表格非固定單數列,,,"},
    {Window, "GridFreeRowEven", "表格非固定偶數列,,,"},
    {Window, "GridButtonDelMod", "表格按鈕_刪改,,,"},
}};

// The decimal number at the start of a colour part; a part without one reads as 0.
std::int32_t LeadingNumber(const std::string& part)
{
    return static_cast<std::int32_t>(std::strtol(part.c_str(), nullptr, 10));
}

} // namespace

TSystemColors::TSystemColors(std::string folder, TFailureBox failed)
    : folder_(std::move(folder)), failed_(std::move(failed))
{
}

std::int32_t TSystemColors::DefaultColor(const std::string& key, char kind)
{
    for (const TColorDefault& d : ColorDefaults)
        if (d.key == key)
            return kind == 'F' ? d.font : d.back;
    return -1;
}

void TSystemColors::ReadLine(const std::string& section, const std::string& key, const std::string& value)
{
    // caption, font colour, background colour, each followed by ","
    std::string parts[3];
    std::size_t start = 0;
    for (int i = 0; i < 3 && start <= value.size(); ++i) {
        const std::size_t comma = value.find(',', start);
        parts[i] = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (parts[0].empty())
        return;
    _kmClientPalette_ entry{};
    const std::string cpKey = plat::Utf8ToCp950(key);
    records::PutField(entry.section, plat::Utf8ToCp950(section));
    records::PutField(entry.key, cpKey);
    records::PutField(entry.caption, plat::Utf8ToCp950(parts[0]));
    entry.fontColor = parts[1].empty() ? DefaultColor(key, 'F') : LeadingNumber(parts[1]);
    entry.backColor = parts[2].empty() ? DefaultColor(key, 'B') : LeadingNumber(parts[2]);
    // The collection key is the name as the entry holds it.
    colors_[std::string(records::FieldView(entry.key))] = entry;
}

void TSystemColors::ReadFile(const std::string& path)
{
    TMemIniFile ini(path);
    TStringList sections;
    TStringList lines;
    ini.ReadSections(&sections);
    for (int s = 0; s < sections.Count(); ++s) {
        ini.ReadSectionValues(sections[s], &lines);
        for (int i = 0; i < lines.Count(); ++i)
            ReadLine(sections[s], lines.Names(i), lines.ValueFromIndex(i));
    }
}

bool TSystemColors::StartupLoad()
{
    const std::string working = folder_ + "/SysColor.ini";
    const std::string defaults = folder_ + "/SysColor_d.ini";
    if (!FileExists(working) && FileExists(defaults))
        CopyFile(defaults, working, false);
    if (FileExists(working) && FileExists(defaults))
        MergeIniDefaults(defaults, working, nullptr);
    if (!FileExists(working)) {
        bDefaultLoadSystemColor();
        return false;
    }
    ReadFile(working);
    return true;
}

bool TSystemColors::bLoadSystemColor(const char* path)
{
    if (!path || !*path || !FileExists(path))
        return false;
    ReadFile(path);
    return true;
}

bool TSystemColors::bDefaultLoadSystemColor()
{
    for (const TBuiltInLine& line : BuiltInSet)
        ReadLine(std::string(line.section), std::string(line.key), std::string(line.value));
    return true;
}

void TSystemColors::vSaveSystemColor()
{
    try {
        WriteCollection();
    } catch (const Exception&) {
        if (failed_)
            failed_("Failed to open SysColor.ini !");
    }
}

void TSystemColors::WriteCollection() const
{
    TMemIniFile ini(folder_ + "/SysColor.ini");
    for (const auto& [key, entry] : colors_) {
        const std::string value = plat::Cp950ToUtf8(records::FieldView(entry.caption)) + "," +
            std::to_string(entry.fontColor) + "," + std::to_string(entry.backColor) + ",";
        ini.WriteString(plat::Cp950ToUtf8(records::FieldView(entry.section)),
                        plat::Cp950ToUtf8(records::FieldView(entry.key)), value);
    }
    ini.UpdateFile();
}

std::int32_t TSystemColors::GetSystemColor(const char* name, char kind) const
{
    if (!name)
        return -1;
    auto it = colors_.find(name);
    if (it == colors_.end())
        return -1;
    return kind == 'F' ? it->second.fontColor : it->second.backColor;
}
