// The tab rows of the order windows, one pool a market (stocks, futures, options, international
// futures), loaded from a market file of the tab folder (the settings folder or a host's
// sub-folder) and saved back to the settings folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TList;

// One extra key of a tab; allocated on its own and owned by the tab's list.
struct TTabExtra {
    char Key[30];
    char Value[30];
};

// One tab; texts are code page 950, NUL-terminated.
struct _TabSheet_ {
    char Name[30];
    char TabCode[30];
    char Url[128];
    char Encode[20];
    char Decode[20];
    std::int32_t Color;
    TList* Extras; // of TTabExtra*
};

using TTabPool = std::vector<_TabSheet_>;

class TTabLayouts {
public:
    static constexpr std::int32_t DefaultColor = 8388736;
    static constexpr std::int32_t SecondColor = 8421440;

    // TemplateName(grid): the grid's template name (empty when unknown); text: the owner's text
    // by index; failed: a pool that could not be saved.
    using TTemplateName = std::function<std::string(int grid)>;
    using TText = std::function<std::string(int index)>;
    using TFailureBox = std::function<void(const char* text)>;
    TTabLayouts(std::string settingsFolder, std::string rootFolder, TTemplateName templateName, TText text,
                TFailureBox failed = {});
    ~TTabLayouts();
    TTabLayouts(const TTabLayouts&) = delete;
    TTabLayouts& operator=(const TTabLayouts&) = delete;

    TTabPool* Stocks() { return &pools_[0]; }
    TTabPool* Futures() { return &pools_[1]; }
    TTabPool* Options() { return &pools_[2]; }
    TTabPool* IntFutures() { return &pools_[3]; }
    const std::string& HostFolder() const { return hostFolder_; }

    void vLoadTabList(const std::string& folder);
    void vClearTabList();
    bool bReloadTabList(std::int32_t mode);
    void SaveTabList();
    void SaveTabListEx(void* pool);

private:
    void LoadMarket(const std::string& path, char market, TTabPool& pool);
    void SavePool(int index);
    void WritePool(int index) const;

    std::string settings_;
    std::string root_;
    TTemplateName templateName_;
    TText text_;
    TFailureBox failed_;
    TTabPool pools_[4];
    std::string hostFolder_;
};
