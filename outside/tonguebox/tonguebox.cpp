// TongueBox: the user-visible texts of the system by number, in the language the user chose,
// and the notices to registered windows when that language changes.
//
// Texts come from Language/<id>.txt (see texttable.h); a number the current language lacks
// falls back to Traditional Chinese (0x404), the default language, and then to an empty text.
// Loaded languages stay in memory, so a text pointer handed out stays valid after a switch.
// The chosen language is kept in Config/TongueBox.ini.
#include "outside/tonguebox/texttable.h"

#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#define VN_LIST "common/bindings/tonguebox_exports.def"
#define VN_EACH VN_DECLARE_EXPORT
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST

namespace tonguebox {
namespace {

constexpr int DefaultLanguage = 0x404;

struct Registration {
    void* Owner; // null for OpenTongueBox registrations
    TLanguageNotice Callback;
    void* Data;
};

class Library {
public:
    static Library& Instance()
    {
        static Library library;
        return library;
    }

    // The libraries that registered let go of their registrations as they are unloaded or torn
    // down, which can come after this library's static object went at the process's exit: such
    // a late call finds it gone and does nothing.
    static bool Gone() { return gone_.load(std::memory_order_acquire); }
    ~Library() { gone_.store(true, std::memory_order_release); }

    void Initialise()
    {
        std::lock_guard<std::mutex> lock(FLock);
        InitialiseLocked();
    }

    const char* Text(std::int32_t id)
    {
        std::lock_guard<std::mutex> lock(FLock);
        InitialiseLocked();
        const TextEntry* entry = FindLocked(id);
        return entry ? entry->Text.c_str() : "";
    }

    const char* Sector(std::int32_t id)
    {
        std::lock_guard<std::mutex> lock(FLock);
        InitialiseLocked();
        const TextEntry* entry = FindLocked(id);
        return entry ? entry->Sector.c_str() : nullptr;
    }

    void Info(TLanguageInfo* info)
    {
        std::lock_guard<std::mutex> lock(FLock);
        InitialiseLocked();
        std::memset(info, 0, sizeof *info);
        const TextTable* table = FCurrent;
        CopyText(info->LanguageName, table->Setting("Name"));
        CopyText(info->EnglishName, table->Setting("EnglishName"));
        CopyText(info->FileName, FCurrentFile);
        CopyText(info->FontName, table->Setting("FontName"));
        info->LanguageId = static_cast<WORD>(FLanguage);
        info->CodePage = static_cast<WORD>(table->IntSetting("CodePage", 950));
        info->Charset = table->IntSetting("Charset", CharsetOf(FLanguage));
        info->TextCount = static_cast<std::int32_t>(table->Count());
        info->LocaleId = table->IntSetting("LocaleId", FLanguage);
    }

    // Switches to a language that has a text file; the callbacks run once each, outside the lock.
    bool Change(int languageId)
    {
        std::vector<Registration> notify;
        {
            std::lock_guard<std::mutex> lock(FLock);
            InitialiseLocked();
            if (languageId == FLanguage)
                return true;
            if (!SelectLocked(languageId, std::string()))
                return false;
            SaveChoiceLocked();
            notify = FRegistrations;
        }
        for (const Registration& r : notify)
            if (r.Callback)
                r.Callback(r.Data);
        return true;
    }

    bool UseFile(const std::string& path)
    {
        std::vector<Registration> notify;
        {
            std::lock_guard<std::mutex> lock(FLock);
            InitialiseLocked();
            if (!SelectLocked(FLanguage, path))
                return false;
            notify = FRegistrations;
        }
        for (const Registration& r : notify)
            if (r.Callback)
                r.Callback(r.Data);
        return true;
    }

    bool Register(void* owner, TLanguageNotice callback, void* data)
    {
        if (!callback)
            return false;
        std::lock_guard<std::mutex> lock(FLock);
        for (Registration& r : FRegistrations) {
            // One entry per owner, or per callback for registrations without owner.
            if (owner ? r.Owner == owner : (!r.Owner && r.Callback == callback)) {
                r.Callback = callback;
                r.Data = data;
                return true;
            }
        }
        FRegistrations.push_back(Registration{owner, callback, data});
        return true;
    }

    bool Unregister(void* owner, TLanguageNotice callback)
    {
        std::lock_guard<std::mutex> lock(FLock);
        const auto before = FRegistrations.size();
        FRegistrations.erase(std::remove_if(FRegistrations.begin(), FRegistrations.end(),
                                            [&](const Registration& r) {
                                                return owner ? r.Owner == owner : (!r.Owner && r.Callback == callback);
                                            }),
                             FRegistrations.end());
        return FRegistrations.size() != before;
    }

private:
    static inline std::atomic<bool> gone_{false}; // trivially destroyed: readable to the end
    static int CharsetOf(int languageId)
    {
        switch (languageId) {
        case 0x404:
            return 136; // Big5
        case 0x804:
            return 134; // GB2312
        default:
            return 1;
        }
    }

    template <std::size_t N>
    static void CopyText(char (&field)[N], const std::string& text)
    {
        const std::size_t n = std::min(text.size(), N - 1);
        std::memcpy(field, text.data(), n);
        field[n] = '\0';
    }

    static std::string SettingsFile() { return plat::AppFolder(plat::kFolderConfig) + "TongueBox.ini"; }

    const TextEntry* FindLocked(std::int32_t id) const
    {
        if (const TextEntry* entry = FCurrent->Find(id))
            return entry;
        if (FDefault && FDefault != FCurrent)
            return FDefault->Find(id);
        return nullptr;
    }

    // Loads (once) the table of a language from its file in the Language folder, or from
    // the given file; nullptr when the file cannot be read.
    const TextTable* TableFor(int languageId, const std::string& path)
    {
        const std::string file = path.empty()
            ? plat::ResolvePath(plat::AppFolder(plat::kFolderLanguage) + LanguageFileName(languageId))
            : plat::ResolvePath(path);
        auto it = FTables.find(file);
        if (it != FTables.end())
            return it->second.get();
        auto table = std::make_unique<TextTable>();
        if (!table->LoadFromFile(file))
            return nullptr;
        const TextTable* loaded = table.get();
        FTables.emplace(file, std::move(table));
        return loaded;
    }

    bool SelectLocked(int languageId, const std::string& path)
    {
        const TextTable* table = TableFor(languageId, path);
        if (!table)
            return false;
        FCurrent = table;
        FLanguage = languageId;
        FCurrentFile = path.empty() ? LanguageFileName(languageId) : path;
        return true;
    }

    void InitialiseLocked()
    {
        if (FCurrent)
            return;
        FDefault = TableFor(DefaultLanguage, std::string());
        int chosen = DefaultLanguage;
        {
            TMemIniFile ini(SettingsFile());
            chosen = ini.ReadInteger("Language", "LanguageID", DefaultLanguage);
        }
        if (chosen == DefaultLanguage || !SelectLocked(chosen, std::string())) {
            if (!SelectLocked(DefaultLanguage, std::string())) {
                // No text file at all: an empty table, every number answers an empty text.
                FTables.emplace(std::string(), std::make_unique<TextTable>());
                FCurrent = FTables[std::string()].get();
                FLanguage = DefaultLanguage;
            }
        }
    }

    void SaveChoiceLocked()
    {
        try {
            TMemIniFile ini(SettingsFile());
            ini.WriteInteger("Language", "LanguageID", FLanguage);
            ini.UpdateFile();
        } catch (...) {
            // The switch itself has happened; only the next start forgets it.
        }
    }

    std::mutex FLock;
    std::map<std::string, std::unique_ptr<TextTable>> FTables;
    const TextTable* FDefault = nullptr;
    const TextTable* FCurrent = nullptr;
    std::string FCurrentFile;
    int FLanguage = DefaultLanguage;
    std::vector<Registration> FRegistrations;
};

} // namespace
} // namespace tonguebox

using tonguebox::Library;

extern "C" {

BOOL OpenTongueBox(TLanguageNotice callback, void* data)
{
    return Library::Instance().Register(nullptr, callback, data) ? TRUE : FALSE;
}

BOOL CloseTongueBox(TLanguageNotice callback)
{
    if (Library::Gone())
        return FALSE;
    return Library::Instance().Unregister(nullptr, callback) ? TRUE : FALSE;
}

BOOL OpenTongueBoxEx(void* owner, TLanguageNotice callback, void* data)
{
    if (!owner)
        return FALSE;
    return Library::Instance().Register(owner, callback, data) ? TRUE : FALSE;
}

BOOL CloseTongueBoxEx(void* owner)
{
    if (!owner || Library::Gone())
        return FALSE;
    return Library::Instance().Unregister(owner, nullptr) ? TRUE : FALSE;
}

BOOL GetLanguageInfo(TLanguageInfo* info)
{
    if (!info)
        return FALSE;
    Library::Instance().Info(info);
    return TRUE;
}

BOOL LanguageChange(std::int32_t languageId)
{
    return Library::Instance().Change(languageId) ? TRUE : FALSE;
}

std::int32_t _QueryString(std::int32_t id, char* buffer, std::int32_t size)
{
    const char* text = Library::Instance().Text(id);
    const std::size_t length = std::strlen(text);
    if (buffer && size > 0) {
        const std::size_t n = std::min(length, static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, text, n);
        buffer[n] = '\0';
    }
    return static_cast<std::int32_t>(length);
}

const char* GetString(std::int32_t id, std::int32_t)
{
    return Library::Instance().Text(id);
}

const char* GetSector(std::int32_t id)
{
    return Library::Instance().Sector(id);
}

BOOL CreateTongueBox(HINSTANCE, std::int32_t, WORD)
{
    // The language is the one last chosen, else Traditional Chinese; the system locale is not
    // used, since the texts are written for that audience.
    Library::Instance().Initialise();
    return TRUE;
}

void SetLangInstance(HINSTANCE) { }

BOOL SetLangFileName(const char* fileName)
{
    if (!fileName || !*fileName)
        return FALSE;
    return Library::Instance().UseFile(fileName) ? TRUE : FALSE;
}

BOOL SetLanguageID(WORD languageId)
{
    return Library::Instance().Change(languageId) ? TRUE : FALSE;
}

} // extern "C"
