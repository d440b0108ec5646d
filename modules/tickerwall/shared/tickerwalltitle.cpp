/*
 * Reads the board titles from an ini file into a list of TBoardTitle objects that TTickerWallTitle
 * owns. Load collects the names, makes a title for each, widens the self-board name into one title
 * per board of the profile file, and last lets ApplyLanguageCaptions put translated captions over
 * the ones it read. A reload deletes the old titles, so pointers got from Title or ForEachTitle
 * end there. The free functions look up kinds and fill or empty TList objects that their callers
 * pass in.
 */
#include "modules/tickerwall/shared/tickerwalltitle.h"

#include "modules/tickerwall/shared/basicboardobj.h"
#include "modules/tickerwall/shared/loadfileobj.h"

#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/bindings/tongueboxinterface.h"

#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/ui/messagebox.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr const char* TitleFile = "ChildForms/TickerWall/QuoteSet.ini";
constexpr const char* ProfileFile = "ChildForms/TickerWall/AllBoard/PROFIL.ini";
constexpr const char* CaptionFile = "System/QuoteTilteName.ini";
constexpr const char* SelfBoardFile = "System/SelfBoardEdit.ini";
constexpr const char* SelfBoardName = "QJUSESELFBOARD";
constexpr int MaxTitleNames = 10000;

struct TKindName {
    const char* Name;
    std::int32_t Kind;
};
// GetDefineKind compares the full name with case, so "future" is Unknown; cWhichKind in the ini
// file must be spelled as here.
constexpr TKindName KindTable[] = {
    {"FUTURE", boardkind::FUTURE},
    {"OPTION", boardkind::OPTION},
    {"INTERNATIONAL", boardkind::INTERNATIONAL},
    {"POSITION", boardkind::POSITION},
    {"INDUSTRY", boardkind::INDUSTRY},
    {"POTENIALITY", boardkind::POTENIALITY},
    {"PROFILE", boardkind::PROFILE},
    {"WARN", boardkind::WARN},
    {"INVEST", boardkind::INVEST},
    {"FSPREAD", boardkind::FSPREAD},
    {"INDUSTRY2", boardkind::INDUSTRY2},
    {"CME", boardkind::CME},
    {"OPTIONCHANGE1", boardkind::OPTIONCHANGE1},
    {"TWFT", boardkind::TWFT},
    {"QJUSESELFBOARD", boardkind::QJUSESELFBOARD},
    {"TWGRP", boardkind::TWGRP},
    {"WARRANTBOARD", boardkind::WARRANTBOARD},
    {"NEWLOADFILE", boardkind::NEWLOADFILE},
    {"TWGRPFSPREAD", boardkind::TWGRPFSPREAD},
    {"TWOTC4", boardkind::TWOTC4},
    {"QuorOPTION", boardkind::QuorOPTION},
    {"QRXFUTQ", boardkind::QRXFUTQ},
    {"TWFXFUTDS", boardkind::TWFXFUTDS},
    {"EUREXOPTION", boardkind::EUREXOPTION},
    {"NEWFUTURE", boardkind::NEWFUTURE},
    {"INTFUTURE", boardkind::INTFUTURE},
    {"NEWPOSITION", boardkind::NEWPOSITION},
    {"SELECTION", boardkind::SELECTION},
    {"TECHLINE", boardkind::TECHLINE},
    {"FUTURE2018", boardkind::FUTURE2018},
    {"FUTSTK2018", boardkind::FUTSTK2018},
    {"OPTION2018", boardkind::OPTION2018},
    {"OPTSTK2018", boardkind::OPTSTK2018},
};

std::string Join(const std::string& root, const char* relative)
{
    std::string path = root;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + relative;
}

// A whole number with nothing after it, or nothing.
bool ReadNumber(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol skips leading blanks, but end must then reach the terminator: " 12" passes, "12 " and
    // "12a" fail. The value is written only on success.
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0')
        return false;
    value = static_cast<int>(v);
    return true;
}

// A reason may carry its own brackets to split into further trace fields, as the calls in Load do.
void Dropped(const std::string& reason)
{
    OutputDebugString(("<TickerWall><Title><" + reason + ">").c_str());
}

} // namespace

void CopyBoardText(char* field, std::size_t width, const std::string& text)
{
    if (width == 0)
        return;
    // One byte is kept for the terminator. With three 3-byte characters and a width of 8, n starts
    // at 7, text[7] is a continuation byte, so n steps back to 6 and two whole characters stay.
    std::size_t n = text.size() < width - 1 ? text.size() : width - 1;
    if (n < text.size()) {
        // Step back over continuation bytes to the start of the character that does not fit.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(field, text.data(), n);
    // Zeroes the whole rest of the field, so a shorter text leaves no bytes of an earlier one.
    std::memset(field + n, 0, width - n);
}

std::int32_t GetDefineKind(const char* kindName)
{
    if (!kindName)
        return boardkind::Unknown;
    for (const TKindName& entry : KindTable)
        if (std::strcmp(entry.Name, kindName) == 0)
            return entry.Kind;
    return boardkind::Unknown;
}

// Appends without clearing the list; a negative limit means no cap, and a missing file adds
// nothing. The entries are made with new and the list holds bare pointers, so freeing them is left
// to the caller. A missing key reads as 0, so HaveCate and not the keys present decides how many
// entries come out.
void LoadCategoryDefines(TList* list, const std::string& filePath, const std::string& section, int limit)
{
    if (!list || !FileExists(filePath))
        return;
    TMemIniFile ini(filePath);
    int count = ini.ReadInteger(section, "HaveCate", 0);
    if (limit >= 0 && count > limit)
        count = limit;
    char key[32];
    for (int i = 0; i < count; ++i) {
        auto* entry = new TCategoryDefine{};
        std::snprintf(key, sizeof key, "YmExch%03d", i);
        entry->YmExch = ini.ReadInteger(section, key, 0);
        std::snprintf(key, sizeof key, "YsExch%03d", i);
        entry->YsExch = ini.ReadInteger(section, key, 0);
        std::snprintf(key, sizeof key, "YCate%03d", i);
        entry->YCate = ini.ReadInteger(section, key, 0);
        std::snprintf(key, sizeof key, "Count%03d", i);
        entry->Count = ini.ReadInteger(section, key, 0);
        list->Add(entry);
    }
}

// The list stores untyped pointers, so delete needs the cast, and the list must hold only
// tagQBDefineStruct objects made with new.
void FreeDefineItems(TList* list)
{
    if (!list)
        return;
    for (int i = list->Count() - 1; i >= 0; --i)
        delete static_cast<tagQBDefineStruct*>(list->Items(i));
    list->Clear();
}

std::int32_t GetSelfBoardSymbolCount(const std::string& rootFolder)
{
    const std::string path = Join(rootFolder, SelfBoardFile);
    if (!FileExists(path))
        return 30;
    TMemIniFile ini(path);
    return ini.ReadInteger("SelfBoardSet", "SymbolCount", 30);
}

int AddItemToList(void* item, TList* list)
{
    return list ? list->Add(item) : -1;
}

// A failed lookup adds a null entry, so the list gets one entry per call and stays in step with
// the keys; readers must accept null.
void AddFoundSymbolToList(const records::TSymbolKey* key, TList* list)
{
    if (!list)
        return;
    records::TQuoteSymbolRecord* record = nullptr;
    if (pricelink::FindSymbol && key)
        record = pricelink::FindSymbol(key);
    list->Add(record);
}

TTickerWallTitle::TTickerWallTitle(const std::string& rootFolder) : FTitles(new TList), FRootFolder(rootFolder)
{
    Load();
}

TTickerWallTitle::~TTickerWallTitle()
{
    // The list holds untyped pointers, so the titles must be deleted before the list itself goes.
    Clear();
    delete FTitles;
}

void TTickerWallTitle::Clear()
{
    for (void* title : FTitles->Items())
        delete static_cast<TBoardTitle*>(title);
    FTitles->Clear();
}

int TTickerWallTitle::Count() const
{
    return FTitles->Count();
}

TBoardTitle* TTickerWallTitle::Title(int index) const
{
    return static_cast<TBoardTitle*>(FTitles->Items(index));
}

// False means there are no titles; a null callback still returns true. The callback must not
// reload the titles, since the loop would go on over deleted ones.
bool TTickerWallTitle::ForEachTitle(TTitleCallback callback, TList* list) const
{
    if (FTitles->Count() == 0)
        return false;
    for (void* title : FTitles->Items())
        if (callback)
            callback(static_cast<TBoardTitle*>(title), list);
    return true;
}

void TTickerWallTitle::Load()
{
    // A path found earlier is used again while its file exists, otherwise it is rebuilt from the
    // root folder. Without a file the titles already loaded stay.
    if (FPath.empty() || !FileExists(FPath)) {
        FPath = Join(FRootFolder, TitleFile);
        if (!FileExists(FPath))
            return;
    }
    TMemIniFile ini(FPath);
    const int quoteCount = ini.ReadInteger("TickerWall", "QuoteCount", 0);
    FPageIsButton = ini.ReadInteger("SELFBOARDDEFINE", "PAGEISBUTTON", 0);
    // Tested before Clear, so a file with no count leaves the present titles in place.
    if (quoteCount == 0) {
        ::MessageBox(0, "看盤無法執行，請加入看盤參數檔", "", MB_OK);
        return;
    }
    Clear();

    std::vector<std::string> names;
    char key[40];
    // A count far beyond what the grid form can hold is not read key by key.
    const int nameCount = quoteCount < MaxTitleNames ? quoteCount : MaxTitleNames;
    for (int i = 0; i < nameCount; ++i) {
        std::snprintf(key, sizeof key, "BoardName_%d", i);
        // A missing key gives an empty name that still takes its place, which matters because page
        // numbers below can come from the position j.
        names.push_back(ini.ReadString("TickerWall", key, ""));
    }

    // The grid form keeps per-page state for page indexes 0..99 and at most 100 titles: a title
    // outside that would write past those arrays, so it is left out.
    auto keep = [this](TBoardTitle* title) {
        if (title->iIndex < 0 || title->iIndex >= MaxBoardPages) {
            // Traced before the delete because it reads the title. The title belongs to keep from
            // the call on, so Load must not touch it afterwards.
            Dropped(std::string("page index out of range><") + title->BoardName + "><" + std::to_string(title->iIndex));
            delete title;
            return;
        }
        FTitles->Add(title);
    };
    // Once the list is full the rest of the file is not read.
    auto full = [this](const std::string& name) {
        if (FTitles->Count() < MaxBoardPages)
            return false;
        Dropped("too many titles><" + name);
        return true;
    };

    const std::string profilePath = Join(FRootFolder, ProfileFile);
    bool expanded = false;
    int selfCount = 0;
    for (std::size_t j = 0; j < names.size(); ++j) {
        const std::string& name = names[j];
        if (full(name))
            break;
        if (name == SelfBoardName) {
            // Without the profile file expanded stays false, and the later titles keep the iIndex
            // of the ini file.
            if (!FileExists(profilePath))
                continue;
            TMemIniFile profile(profilePath);
            selfCount = boardfile::HeadCount(profile, 4).value_or(0);
            expanded = true;
            for (int k = 0; k < selfCount && !full(name); ++k) {
                auto* title = new TBoardTitle;
                std::snprintf(key, sizeof key, "cName_%d", k);
                const std::string selfName = profile.ReadString("Head", key, "");
                CopyBoardText(title->BoardName, selfName);
                CopyBoardText(title->cName, profile.ReadString(selfName, "cName", ""));
                CopyBoardText(title->cWhichKind, SelfBoardName);
                // One name becomes selfCount pages: at j = 2 with 3 boards they take pages 2, 3
                // and 4.
                title->iIndex = static_cast<std::int32_t>(j) + k;
                title->bTag = 1;
                title->bHaveChild = false;
                title->iComboBoxCount = 0;
                title->cFileName[0] = '\0';
                title->SelfBoardIndex = k;
                title->Kind = boardkind::QJUSESELFBOARD;
                title->ImageIndex = -1;
                keep(title);
            }
            continue;
        }
        auto* title = new TBoardTitle;
        CopyBoardText(title->BoardName, name);
        CopyBoardText(title->cName, ini.ReadString(name, "cName", ""));
        CopyBoardText(title->cWhichKind, ini.ReadString(name, "cWhichKind", ""));
        // After the self boards the page follows the position: with 3 boards at j = 2, the name at
        // j = 3 gets 3 + 3 - 1 = 5, right behind them. With 0 boards it gets 2, closing the gap.
        title->iIndex = expanded ? static_cast<std::int32_t>(j) + selfCount - 1 : ini.ReadInteger(name, "iIndex", 0);
        title->ImageIndex = ini.ReadInteger(name, "ImageIndex", -1);
        title->bTag = ini.ReadInteger(name, "bTag", 0);
        title->bHaveChild = ini.ReadBool(name, "bHaveChild", false);
        title->iComboBoxCount = ini.ReadInteger(name, "iComboBoxCount", 0);
        // The default is the text NULL, not a null pointer; self boards get an empty file name
        // instead.
        CopyBoardText(title->cFileName, ini.ReadString(name, "cFileName", "NULL"));
        title->SelfBoardIndex = -1;
        title->Kind = GetDefineKind(title->cWhichKind);
        keep(title);
    }
    ApplyLanguageCaptions();
}

void TTickerWallTitle::ApplyLanguageCaptions()
{
    // Used when the application's root folder is not available, either because the entry point is
    // unbound or because it returns null.
    std::string root = FRootFolder;
    if (deskapi::GetAppRootDir) {
        if (const char* dir = deskapi::GetAppRootDir())
            root = dir;
    }
    const std::string path = Join(root, CaptionFile);
    if (!FileExists(path))
        return;
    TMemIniFile ini(path);
    for (void* item : FTitles->Items()) {
        auto* title = static_cast<TBoardTitle*>(item);
        const std::string value = ini.ReadString("System", title->BoardName, "");
        if (value.empty())
            continue;
        int text = -1;
        int second = -1;
        // The value holds one number or two: "120" gives text 120 and second 0, "120,3" gives
        // both, and "120,x" leaves second at -1, which skips the title.
        const std::size_t comma = value.find(',');
        if (comma == std::string::npos) {
            if (!ReadNumber(value, text))
                text = -1;
            second = 0;
        } else {
            if (!ReadNumber(value.substr(0, comma), text))
                text = -1;
            if (!ReadNumber(value.substr(comma + 1), second))
                second = -1;
        }
        // A title skipped here, or one for which no caption comes back, keeps the cName that Load
        // gave it.
        if (text < 0 || second < 0 || !tonguebox::GetString)
            continue;
        if (const char* caption = tonguebox::GetString(text, second))
            CopyBoardText(title->cName, caption);
    }
}
