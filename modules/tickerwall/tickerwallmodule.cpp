#include "modules/tickerwall/tickerwallmodule.h"

#include "modules/tickerwall/formcateview.h"
#include "modules/tickerwall/shared/holdledgerinterface.h"
#include "modules/tickerwall/setuptickerwall.h"
#include "modules/tickerwall/shared/histvola.h"

#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/moduleframe.h"

#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/folders.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace tickerwall {
namespace {

constexpr const char* EasyBoardsSection = "EasyBoards";
constexpr const char* SettingsFile = "TickerWall.ini";

struct TModuleState {
    bool Attached = false;
    std::unique_ptr<THoldLedgerInterface> HoldLedger;
    std::unique_ptr<TTongueBoxInterface> Tongue;
    std::unique_ptr<TList> BoardViews;
    std::unique_ptr<TStringList> EasyBoards;
    std::unique_ptr<TSVCache> Volatilities;

    // Reached when the library is unloaded (or the process ends) without a Detach; made after the
    // common module state, so it goes first and the bindings it undoes are still whole.
    ~TModuleState() { Teardown(); }

    void Teardown()
    {
        if (!Attached)
            return;
        Attached = false;
        // The dialog's code goes with the library.
        if (_SetupTickerWall) {
            TSetupTickerWall* dialog = _SetupTickerWall;
            _SetupTickerWall = nullptr;
            dialog->Free();
        }
        Volatilities.reset();
        EasyBoards.reset();
        BoardViews.reset();
        Tongue.reset();
        HoldLedger.reset();
    }
};

TModuleState& State()
{
    static TModuleState state;
    return state;
}

std::string ConfigFile()
{
    std::string folder = PlatformFolder(3);
    if (folder.empty())
        folder = plat::AppFolder(3);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + SettingsFile;
}

std::vector<std::string> SplitAtCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        const std::string::size_type comma = text.find(',', from);
        parts.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos)
            return parts;
        from = comma + 1;
    }
}

std::int32_t ToIntDef(const std::string& text, std::int32_t defaultValue)
{
    if (text.empty())
        return defaultValue;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && *end == '\0' ? static_cast<std::int32_t>(value) : defaultValue;
}

} // namespace

void Attach()
{
    moduleframe::Attach();
    TModuleState& s = State();
    if (s.Attached)
        return;
    s.Attached = true;
    s.HoldLedger = std::make_unique<THoldLedgerInterface>();
    s.Tongue = std::make_unique<TTongueBoxInterface>(PlatformFolder(12));
    s.BoardViews = std::make_unique<TList>();
    s.EasyBoards = std::make_unique<TStringList>();
    s.Volatilities = std::make_unique<TSVCache>();
    TMemIniFile ini(ConfigFile());
    ini.ReadSectionValues(EasyBoardsSection, s.EasyBoards.get());
}

void Detach()
{
    State().Teardown();
    moduleframe::Detach();
}

THoldLedgerInterface* HoldLedgerBinding()
{
    return State().HoldLedger.get();
}

TTongueBoxInterface* TongueBinding()
{
    return State().Tongue.get();
}

TSVCache* Volatilities()
{
    return State().Volatilities.get();
}

TList* BoardViews()
{
    return State().BoardViews.get();
}

void AddBoardView(TFormCateView* frame)
{
    TList* views = BoardViews();
    if (views && frame && views->IndexOf(frame) < 0)
        views->Add(frame);
}

void RemoveBoardView(TFormCateView* frame)
{
    if (TList* views = BoardViews())
        views->Remove(frame);
}

TStringList* EasyBoards()
{
    return State().EasyBoards.get();
}

bool GetEasyBoard(const std::string& boardName, std::string& mode, std::int32_t& first, std::int32_t& second)
{
    if (boardName.empty())
        return false;
    mode = "Normal";
    first = 1;
    second = 2;
    TStringList* list = EasyBoards();
    if (!list || list->IndexOfName(boardName) < 0)
        return true;
    const std::vector<std::string> parts = SplitAtCommas(list->Values(boardName));
    if (parts.size() > 2) {
        mode = parts[0];
        first = ToIntDef(parts[1], 1);
        second = ToIntDef(parts[2], 2);
    }
    return true;
}

bool SetEasyBoard(TFormCateData* source, const std::string& boardName, const std::string& mode, std::int32_t first,
                  std::int32_t second)
{
    if (boardName.empty())
        return false;
    TStringList* list = EasyBoards();
    if (!list)
        return false;
    const std::string value = mode + "," + std::to_string(first) + "," + std::to_string(second);
    const int at = list->IndexOfName(boardName);
    if (at >= 0 && list->ValueFromIndex(at) == value)
        return true;
    list->SetValues(boardName, value);
    try {
        TMemIniFile ini(ConfigFile());
        for (int i = 0; i < list->Count(); ++i)
            ini.WriteString(EasyBoardsSection, list->Names(i), list->ValueFromIndex(i));
        ini.UpdateFile();
    } catch (const Exception& error) {
        // The setting stays in effect for this session; the file keeps its last good content.
        OutputDebugString(("<TickerWall><EasyBoards><" + std::string(error.what()) + ">").c_str());
    }
    if (source)
        PostToBoardViews(WM_USER + 17, reinterpret_cast<WPARAM>(source), 0);
    return true;
}

void PostToBoardViews(UINT msg, WPARAM wParam, LPARAM lParam)
{
    TList* views = BoardViews();
    if (!views)
        return;
    for (void* view : views->Items())
        ::PostMessage(static_cast<TFormCateView*>(view)->Handle(), msg, wParam, lParam);
}

} // namespace tickerwall
