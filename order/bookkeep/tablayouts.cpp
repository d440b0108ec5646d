#include "order/bookkeep/tablayouts.h"

#include "common/records/codepagetext.h"

#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

struct TMarket {
    const char* file;
    char letter;
    int secondText;
    int secondGrid;
};

constexpr std::array<TMarket, 4> Markets = {{
    {"Taiwan.ini", 'C', 55, 3},
    {"Future.ini", 'T', 56, 4},
    {"Option.ini", 'O', 56, 5},
    {"SGXFut.ini", 'S', 56, 7},
}};

bool IsOwnKey(const std::string& key)
{
    return key == "url" || key == "TabCode" || key == "color" || key == "Encode" || key == "Decode";
}

_TabSheet_ EmptyTab()
{
    _TabSheet_ tab;
    std::memset(&tab, 0, sizeof tab);
    tab.Extras = new TList;
    return tab;
}

} // namespace

TTabLayouts::TTabLayouts(std::string settingsFolder, std::string rootFolder, TTemplateName templateName, TText text,
                         TFailureBox failed)
    : settings_(std::move(settingsFolder)),
      root_(std::move(rootFolder)),
      templateName_(std::move(templateName)),
      text_(std::move(text)),
      failed_(std::move(failed))
{
}

TTabLayouts::~TTabLayouts()
{
    vClearTabList();
}

void TTabLayouts::LoadMarket(const std::string& path, char market, TTabPool& pool)
{
    auto text = [this](int index) { return text_ ? text_(index) : std::string(); };
    auto name = [this](int grid) { return templateName_ ? templateName_(grid) : std::string(); };
    if (!FileExists(path)) {
        const TMarket* m = nullptr;
        for (const TMarket& each : Markets)
            if (each.letter == market)
                m = &each;
        _TabSheet_ first = EmptyTab();
        records::PutField(first.Name, text(54));
        records::PutField(first.TabCode, name(0));
        first.Color = DefaultColor;
        pool.push_back(first);
        _TabSheet_ second = EmptyTab();
        records::PutField(second.Name, text(m ? m->secondText : 55));
        records::PutField(second.TabCode, name(m ? m->secondGrid : 3));
        second.Color = SecondColor;
        pool.push_back(second);
        return;
    }
    TMemIniFile ini(path);
    TStringList sections, keys;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        _TabSheet_ tab = EmptyTab();
        records::PutField(tab.Name, plat::Utf8ToCp950(section));
        records::PutField(tab.TabCode, plat::Utf8ToCp950(ini.ReadString(section, "TabCode", "")));
        records::PutField(tab.Url, plat::Utf8ToCp950(ini.ReadString(section, "url", "")));
        records::PutField(tab.Encode, plat::Utf8ToCp950(ini.ReadString(section, "Encode", "")));
        records::PutField(tab.Decode, plat::Utf8ToCp950(ini.ReadString(section, "Decode", "")));
        tab.Color = ini.ReadInteger(section, "color", DefaultColor);
        ini.ReadSection(section, &keys);
        for (int k = 0; k < keys.Count(); ++k) {
            const std::string key = keys[k];
            if (IsOwnKey(key))
                continue;
            auto* extra = new TTabExtra{};
            records::PutField(extra->Key, plat::Utf8ToCp950(key));
            records::PutField(extra->Value, plat::Utf8ToCp950(ini.ReadString(section, key, "")));
            tab.Extras->Add(extra);
        }
        pool.push_back(tab);
    }
}

void TTabLayouts::vLoadTabList(const std::string& folder)
{
    for (std::size_t i = 0; i < Markets.size(); ++i)
        LoadMarket(folder + "/" + Markets[i].file, Markets[i].letter, pools_[i]);
}

void TTabLayouts::vClearTabList()
{
    for (TTabPool& pool : pools_) {
        for (_TabSheet_& tab : pool) {
            if (tab.Extras) {
                for (void* item : tab.Extras->Items())
                    delete static_cast<TTabExtra*>(item);
                delete tab.Extras;
                tab.Extras = nullptr;
            }
        }
        pool.clear();
    }
}

bool TTabLayouts::bReloadTabList(std::int32_t mode)
{
    std::string wanted;
    if (mode == 1) {
        const std::string sync = root_ + "/Temp/OrderSyncInfo.ini";
        const std::string hosts = settings_ + "/HostSwitch.ini";
        if (FileExists(sync) && FileExists(hosts)) {
            const std::string host = TMemIniFile(sync).ReadString("ConnectedHost", "Host", "");
            if (!host.empty())
                wanted = TMemIniFile(hosts).ReadString(host, "TabPath", "");
        }
    } else {
        hostFolder_.clear();
    }
    if (wanted == hostFolder_ && !hostFolder_.empty())
        return false;
    hostFolder_ = wanted;
    std::string folder = settings_;
    if (!hostFolder_.empty()) {
        // The host's folder is a plain sub-folder of the settings folder.
        const bool plain = hostFolder_.find_first_of("/\\") == std::string::npos;
        const std::optional<std::string> joined = plain ? plat::SafeJoin(settings_, hostFolder_) : std::nullopt;
        if (joined && DirectoryExists(*joined))
            folder = *joined;
    }
    vClearTabList();
    vLoadTabList(folder);
    return true;
}

void TTabLayouts::SavePool(int index)
{
    try {
        WritePool(index);
    } catch (const Exception&) {
        if (failed_)
            failed_("Failed to load ini file!");
    }
}

void TTabLayouts::WritePool(int index) const
{
    TMemIniFile ini(settings_ + "/" + Markets[static_cast<std::size_t>(index)].file);
    ini.Clear();
    for (const _TabSheet_& tab : pools_[index]) {
        const std::string section = plat::Cp950ToUtf8(records::FieldView(tab.Name));
        ini.WriteString(section, "TabCode", plat::Cp950ToUtf8(records::FieldView(tab.TabCode)));
        ini.WriteString(section, "url", plat::Cp950ToUtf8(records::FieldView(tab.Url)));
        ini.WriteString(section, "Encode", plat::Cp950ToUtf8(records::FieldView(tab.Encode)));
        ini.WriteString(section, "Decode", plat::Cp950ToUtf8(records::FieldView(tab.Decode)));
        ini.WriteInteger(section, "color", tab.Color);
        if (tab.Extras)
            for (void* item : tab.Extras->Items()) {
                const auto* extra = static_cast<const TTabExtra*>(item);
                ini.WriteString(section, plat::Cp950ToUtf8(records::FieldView(extra->Key)),
                                plat::Cp950ToUtf8(records::FieldView(extra->Value)));
            }
    }
    ini.UpdateFile();
}

void TTabLayouts::SaveTabList()
{
    for (int i = 0; i < 4; ++i)
        SavePool(i);
}

void TTabLayouts::SaveTabListEx(void* pool)
{
    for (int i = 0; i < 4; ++i)
        if (pool == &pools_[i])
            SavePool(i);
}
