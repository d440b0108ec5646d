// Our stand-in for the board-exchange library TileBank: CustomBoardNotify copies what a board
// notice carries (its texts, numbers and the keys of its listed quote records) into a log during
// the call and never keeps the list address; TileBankNoticeLog hands the log to tests, one notice
// a line: section|source|kind|board|flag|list section|exchange,sub-exchange,code;...
#include "common/contracts/quotenotices.h"
#include "common/records/boardnotice.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"

#include "platform/core/debugoutput.h"
#include "platform/core/folders.h"
#include "platform/core/textcodec.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"

#include <QtGui/QCursor>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::mutex g_mutex;
std::string g_log;
std::string g_last;

} // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t CustomBoardNotify(TBoardNotice* notice)
{
    if (!notice)
        return 0;
    std::string line = records::FieldString(notice->SectionName) + "|" + records::FieldString(notice->SourceTag) + "|" +
        records::FieldString(notice->KindName) + "|" + std::to_string(notice->BoardNo) + "|" +
        std::to_string(notice->Flag) + "|" + records::FieldString(notice->ListSection) + "|";
    if (notice->List) {
        for (int i = 0; i < notice->List->Count(); ++i) {
            const auto* record = static_cast<const records::TQuoteSymbolRecord*>(notice->List->Items(i));
            if (!record)
                continue;
            char key[64];
            std::snprintf(key, sizeof key, "%s%u,%u,%s", i ? ";" : "", unsigned{record->Key.exc},
                          unsigned{record->Key.sexc}, records::FieldString(record->Key.sno).c_str());
            line += key;
        }
    }
    {
        std::lock_guard lock(g_mutex);
        g_log += line + "\n";
    }
    // Traced for the tests that watch the host's output, the board name as the user reads it.
    ::OutputDebugString(("[TileBank] CustomBoardNotify(" + records::FieldString(notice->SectionName) + "|" +
                         plat::Cp950ToUtf8(records::FieldString(notice->SourceTag)) + "|" +
                         records::FieldString(notice->KindName) + "|" + std::to_string(notice->BoardNo) + "|" +
                         line.substr(line.rfind('|') + 1) + ")")
                            .c_str());
    return 1;
}

// The notices logged so far, one a line (valid until the next call); with clear the log is emptied.
extern "C" __attribute__((visibility("default"))) const char* TileBankNoticeLog(bool clear)
{
    std::lock_guard lock(g_mutex);
    g_last = g_log;
    if (clear)
        g_log.clear();
    return g_last.c_str();
}

// The board-file and cloud-profile calls keep nothing: each is copied into the notice log, so that tests see
// which were made and in what order, and traced for the tests that watch the host's output.
static void LogCall(const std::string& line)
{
    {
        std::lock_guard lock(g_mutex);
        g_log += line + "\n";
    }
    ::OutputDebugString(("[TileBank] " + line).c_str());
}

// ---- the shared board settings and the board registrations ----
// Every board of the process reads the same three values; a board that sets one has every
// registered board called back (itself included), as the boards apply a change in one place.
// Per-board-name flags (two-tone rows, hidden page-switch bar) work the same way. The DDE service
// is kept as its state only; a self-edited board handed to SaveBoardToFile is written to its
// board file.

#include "common/contracts/tilebankentries.h"

#include <deque>
#include <fstream>
#include <set>
#include <vector>

namespace {

struct BoardEntry {
    void* board;
    tilebank::TBoardNotice callback;
};

struct SharedState {
    std::vector<BoardEntry> boards;
    std::int32_t fieldCue = 3;
    std::int32_t optionSort = 2;
    std::int32_t spacing = 0;
    std::set<std::string> twoTone;
    std::set<std::string> pageBarHidden;
    bool ddeOn = false;
};

SharedState g_state;
std::mutex g_boardsMutex;

// Calls every registered board; the list is copied so that a callback may register or drop.
void NotifyBoards(std::int32_t code, std::intptr_t data)
{
    std::vector<BoardEntry> boards;
    {
        std::lock_guard lock(g_boardsMutex);
        boards = g_state.boards;
    }
    for (const BoardEntry& b : boards)
        if (b.callback)
            b.callback(b.board, code, data, 0);
}

std::string Name(const char* name)
{
    return name ? std::string(name) : std::string();
}

} // namespace

#define TB_EXPORT extern "C" __attribute__((visibility("default")))

static void LogCall(const std::string& line);

static std::int32_t AddToChosenGroup(const records::TQuoteSymbolRecord& record);

// 加入自選股: the symbol goes into the self-edited group the user picks from a menu of them, at
// the mouse; logged with the record's key, as the notice log writes keys. 1 when it was added.
TB_EXPORT std::int32_t AddToProfil(records::TQuoteSymbolRecord* record)
{
    if (!record)
        return 0;
    LogCall("AddToProfil(" + std::to_string(record->Key.exc) + "," + std::to_string(record->Key.sexc) + "," +
            records::FieldString(record->Key.sno) + ")");
    return AddToChosenGroup(*record);
}

TB_EXPORT std::int32_t RegisterTickerWall(void* board, tilebank::TBoardNotice callback)
{
    if (!board)
        return -1;
    std::lock_guard lock(g_boardsMutex);
    for (std::size_t i = 0; i < g_state.boards.size(); ++i)
        if (g_state.boards[i].board == board) {
            g_state.boards[i].callback = callback;
            return static_cast<std::int32_t>(i);
        }
    g_state.boards.push_back({board, callback});
    return static_cast<std::int32_t>(g_state.boards.size() - 1);
}

TB_EXPORT void UnRegisterTickerWall(void* board)
{
    std::lock_guard lock(g_boardsMutex);
    std::erase_if(g_state.boards, [&](const BoardEntry& b) { return b.board == board; });
}

TB_EXPORT std::int32_t GetTickerWallIndex(void* board)
{
    std::lock_guard lock(g_boardsMutex);
    for (std::size_t i = 0; i < g_state.boards.size(); ++i)
        if (g_state.boards[i].board == board)
            return static_cast<std::int32_t>(i);
    return -1;
}

TB_EXPORT void SetTickerWallSymbolList(void*, void*) { }

TB_EXPORT std::int32_t GetFieldCueValue()
{
    std::lock_guard lock(g_boardsMutex);
    return g_state.fieldCue;
}

TB_EXPORT void SetFieldCueValue(void*, std::int32_t style)
{
    if (style < 1 || style > 5)
        return;
    {
        std::lock_guard lock(g_boardsMutex);
        g_state.fieldCue = style;
    }
    NotifyBoards(tilebank::NoticeFieldCue, style);
}

TB_EXPORT std::int32_t GetOptionSortValue()
{
    std::lock_guard lock(g_boardsMutex);
    return g_state.optionSort;
}

TB_EXPORT void SetOptionSortValue(void*, std::int32_t order)
{
    if (order != 1 && order != 2)
        return;
    {
        std::lock_guard lock(g_boardsMutex);
        g_state.optionSort = order;
    }
    NotifyBoards(tilebank::NoticeOptionSort, order);
}

TB_EXPORT std::int32_t GetGridLineWidthValue()
{
    std::lock_guard lock(g_boardsMutex);
    return g_state.spacing;
}

TB_EXPORT void SetGridLineWidthValue(void*, std::int32_t spacing)
{
    if (spacing < 0 || spacing > 4)
        return;
    {
        std::lock_guard lock(g_boardsMutex);
        g_state.spacing = spacing;
    }
    NotifyBoards(tilebank::NoticeColumnSpacing, spacing);
}

TB_EXPORT bool GetOneQuoteDbColor(const char* boardName)
{
    std::lock_guard lock(g_boardsMutex);
    return g_state.twoTone.count(Name(boardName)) != 0;
}

TB_EXPORT void SetOneQuoteDbColor(void*, const char* boardName, bool on)
{
    const std::string name = Name(boardName);
    {
        std::lock_guard lock(g_boardsMutex);
        if (on)
            g_state.twoTone.insert(name);
        else
            g_state.twoTone.erase(name);
    }
    NotifyBoards(tilebank::NoticeTwoToneRows, reinterpret_cast<std::intptr_t>(name.c_str()));
}

TB_EXPORT void SetOneQuotePageControl(void*, const char* boardName, bool hidden)
{
    const std::string name = Name(boardName);
    {
        std::lock_guard lock(g_boardsMutex);
        if (hidden)
            g_state.pageBarHidden.insert(name);
        else
            g_state.pageBarHidden.erase(name);
    }
    NotifyBoards(tilebank::NoticePageSwitchBar, reinterpret_cast<std::intptr_t>(name.c_str()));
}

TB_EXPORT bool GetOneQuotePageControl(const char* boardName)
{
    std::lock_guard lock(g_boardsMutex);
    return g_state.pageBarHidden.count(Name(boardName)) != 0;
}

TB_EXPORT bool IsDDEStart()
{
    std::lock_guard lock(g_boardsMutex);
    return g_state.ddeOn;
}

TB_EXPORT bool SetupDDE(const char*, std::int32_t)
{
    {
        std::lock_guard lock(g_boardsMutex);
        g_state.ddeOn = true;
    }
    NotifyBoards(tilebank::NoticeDdeStarted, 1);
    return true;
}

TB_EXPORT void StopDDE()
{
    {
        std::lock_guard lock(g_boardsMutex);
        if (!g_state.ddeOn)
            return;
        g_state.ddeOn = false;
    }
    NotifyBoards(tilebank::NoticeDdeStopped, 0);
}

TB_EXPORT std::int32_t DDESymbolCount()
{
    return 0;
}

// The keys of a board's symbol list, as the notice log writes them.
static std::string ListKeys(const TList* list)
{
    std::string keys;
    if (!list)
        return keys;
    for (int i = 0; i < list->Count(); ++i) {
        const auto* record = static_cast<const records::TQuoteSymbolRecord*>(list->Items(i));
        if (!record)
            continue;
        char key[64];
        std::snprintf(key, sizeof key, "%s%u,%u,%s", keys.empty() ? "" : ";", unsigned{record->Key.exc},
                      unsigned{record->Key.sexc}, records::FieldString(record->Key.sno).c_str());
        keys += key;
    }
    return keys;
}

// A section or list name the board file can hold: no brackets, breaks or '=' that would make
// other sections or keys of it.
static bool UsableName(const std::string& name)
{
    if (name.empty() || name.size() > 255)
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == '[' || c == ']' || c == '=' || c == 0x7F)
            return false;
    return true;
}

// The most boards a board file holds, as the quote boards read it.
constexpr int kMaxProfileBoards = 1000;

// The group into AllBoard/PROFIL.ini of the application root, in the board file format the
// self-edited board content reads: its section (added to "Head" when new) with caption, index
// and list section, and the list section with one "exchange,sub-exchange,code" item a symbol.
static bool WriteProfileGroup(const TBoardNotice& board)
{
    const std::string section = records::FieldString(board.SectionName);
    std::string list = records::FieldString(board.ListSection);
    if (!UsableName(section))
        return false;
    const std::string path = plat::AppRoot() + "ChildForms/TickerWall/AllBoard/PROFIL.ini";
    TMemIniFile ini(path);
    const int count = std::max(0, ini.ReadInteger("Head", "cCount", 0));
    // The quote boards refuse a file of more boards than that (a damaged or hostile count, up to
    // 2,000,000,000): the group is not added to it, and the search below stays that short.
    if (count > kMaxProfileBoards) {
        LogCall("看板檔 " + path + " 的看板數 " + std::to_string(count) + " 超過上限 " +
                std::to_string(kMaxProfileBoards) + "，檔案可能已損壞，未寫入看板 " + section + "。");
        return false;
    }
    int number = -1;
    for (int n = 0; n < count && number < 0; ++n)
        if (ini.ReadString("Head", "cName_" + std::to_string(n), "") == section)
            number = n;
    if (number < 0) {
        number = count;
        ini.WriteString("Head", "cName_" + std::to_string(number), section);
        ini.WriteInteger("Head", "cCount", count + 1);
    }
    ini.WriteString("Head", "cWhichKind", "PROFILE");
    if (list.empty() || list == "NULL" || !UsableName(list))
        list = "SymList_" + std::to_string(number);
    std::string caption = plat::Cp950ToUtf8(records::FieldString(board.SourceTag));
    std::erase_if(caption, [](char c) { return c == '\r' || c == '\n'; });
    if (!caption.empty())
        ini.WriteString(section, "cName", caption);
    ini.WriteInteger(section, "iIndex", board.BoardNo);
    ini.WriteBool(section, "bTag", true);
    ini.WriteString(section, "cList", list);
    ini.EraseSection(list);
    int written = 0;
    for (int i = 0; board.List && i < board.List->Count(); ++i) {
        const auto* record = static_cast<const records::TQuoteSymbolRecord*>(board.List->Items(i));
        if (!record)
            continue;
        char key[24], value[64];
        std::snprintf(key, sizeof key, "Item_%03d", written++);
        std::snprintf(value, sizeof value, "%u,%u,%s", unsigned{record->Key.exc}, unsigned{record->Key.sexc},
                      records::FieldString(record->Key.sno).c_str());
        ini.WriteString(list, key, value);
    }
    ini.WriteInteger(list, "sCount", written);
    try {
        ini.UpdateFile();
    } catch (...) {
        return false;
    }
    return true;
}

TB_EXPORT std::int32_t SaveBoardToFile(std::int32_t kind, void* group)
{
    const auto* board = static_cast<const TBoardNotice*>(group);
    if (!board)
        return 0;
    LogCall("SaveBoardToFile(" + std::to_string(kind) + ", " + records::FieldString(board->SectionName) + "|" +
            plat::Cp950ToUtf8(records::FieldString(board->SourceTag)) + "|" + records::FieldString(board->KindName) +
            "|" + std::to_string(board->BoardNo) + "|" + ListKeys(board->List) + ")");
    if (kind != 6 || !WriteProfileGroup(*board))
        return 0;
    // Every registered board (a board's form) gets the board-reload quote notice, as the quote
    // library sends it, and reads its self-edited board file again. On the boards' own thread it
    // is delivered at once, since the caller looks at the reloaded rows when this returns (a
    // deleted last row moves the focus up); from another thread it is posted, never waited for.
    std::vector<BoardEntry> boards;
    {
        std::lock_guard lock(g_boardsMutex);
        boards = g_state.boards;
    }
    for (const BoardEntry& b : boards) {
        const HWND window = static_cast<TForm*>(b.board)->Handle();
        if (!window)
            continue;
        if (plat::WindowThreadId(window) == ::GetCurrentThreadId())
            ::SendMessage(window, WM_QUOTEUPDATE, 0, QuoteNotice(9, 16));
        else
            ::PostMessage(window, WM_QUOTEUPDATE, 0, QuoteNotice(9, 16));
    }
    return 1;
}

TB_EXPORT void ResetAllSonBoard(std::int32_t kind)
{
    LogCall("ResetAllSonBoard(" + std::to_string(kind) + ")");
}

namespace {

// A quote record holding only a key, kept for the life of the process, as the quote store's are.
records::TQuoteSymbolRecord* KeyRecord(unsigned exc, unsigned sexc, const char* code)
{
    static std::mutex poolMutex;
    static std::deque<records::TQuoteSymbolRecord> pool;
    std::lock_guard lock(poolMutex);
    records::TQuoteSymbolRecord& record = pool.emplace_back();
    std::memset(&record, 0, sizeof record);
    record.Key.exc = static_cast<std::uint16_t>(exc);
    record.Key.sexc = static_cast<std::uint16_t>(sexc);
    std::strncpy(record.Key.sno, code, sizeof record.Key.sno - 1);
    return &record;
}

TBoardNotice* NewGroup(const std::string& section, const std::string& captionUtf8, int number)
{
    auto* board = new TBoardNotice{};
    std::snprintf(board->SectionName, sizeof board->SectionName, "%s", section.c_str());
    const std::string caption = plat::Utf8ToCp950(captionUtf8);
    std::strncpy(board->SourceTag, caption.c_str(), sizeof board->SourceTag - 1);
    std::strcpy(board->KindName, "PROFILE");
    board->BoardNo = number;
    board->Flag = 1;
    board->List = new TList;
    return board;
}

// The watch-list groups from the fixture file Temp/TileBankSonBoards.txt of the application
// root (tests), one group a line: caption (UTF-8), a tab, then exchange,sub-exchange,code
// entries joined by ";".
bool FixtureGroups(TList* list)
{
    std::ifstream in(plat::AppRoot() + "Temp/TileBankSonBoards.txt");
    if (!in)
        return false;
    std::string line;
    int index = 0;
    while (index < 6 && std::getline(in, line)) {
        const auto tab = line.find('\t');
        TBoardNotice* board = NewGroup("FreeBoard_" + std::to_string(index), line.substr(0, tab), index);
        std::string rest = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        std::size_t start = 0;
        while (start < rest.size()) {
            const std::size_t end = std::min(rest.find(';', start), rest.size());
            unsigned exc = 0, sexc = 0;
            char code[21] = {};
            if (std::sscanf(rest.substr(start, end - start).c_str(), "%u,%u,%20s", &exc, &sexc, code) == 3)
                board->List->Add(KeyRecord(exc, sexc, code));
            start = end + 1;
        }
        list->Add(board);
        ++index;
    }
    return true;
}

std::string ProfileFile()
{
    return plat::AppRoot() + "ChildForms/TickerWall/AllBoard/PROFIL.ini";
}

} // namespace

// The self-edited groups of the boards' file (PROFIL.ini), in its order, at most six: each a board
// record of kind PROFILE with its caption and its symbols' keys.
static bool ProfileGroups(TList* list)
{
    TMemIniFile ini(ProfileFile());
    const int count = std::clamp(ini.ReadInteger("Head", "cCount", 0), 0, 6);
    for (int n = 0; n < count; ++n) {
        const std::string section = ini.ReadString("Head", "cName_" + std::to_string(n), "");
        if (section.empty())
            continue;
        TBoardNotice* board = NewGroup(section, ini.ReadString(section, "cName", section), n);
        const std::string symbols = ini.ReadString(section, "cList", "NULL");
        std::snprintf(board->ListSection, sizeof board->ListSection, "%s", symbols.c_str());
        TStringList items;
        if (symbols != "NULL")
            ini.ReadSectionValues(symbols, &items);
        for (int i = 0; i < items.Count(); ++i) {
            if (items.Names(i).rfind("Item_", 0) != 0 && items.Names(i).rfind("item_", 0) != 0)
                continue;
            unsigned exc = 0, sexc = 0;
            char code[21] = {};
            if (std::sscanf(items.ValueFromIndex(i).c_str(), "%u,%u,%20s", &exc, &sexc, code) == 3)
                board->List->Add(KeyRecord(exc, sexc, code));
        }
        list->Add(board);
    }
    return true;
}

static void FreeGroups(TList& groups)
{
    for (void* item : groups.Items()) {
        auto* board = static_cast<TBoardNotice*>(item);
        delete board->List;
        delete board;
    }
    groups.Clear();
}

// The watch-list groups (kind 6): the self-edited boards' groups (a test's fixture file in their
// place when there is one). Board records and lists are the caller's; the symbol records stay
// ours for the life of the process.
TB_EXPORT bool InquirySonBoard(std::int32_t kind, TList* list)
{
    if (kind != 6 || !list)
        return false;
    LogCall("InquirySonBoard(" + std::to_string(kind) + ")");
    return FixtureGroups(list) || ProfileGroups(list);
}

TB_EXPORT std::int32_t SaveProfilToXML()
{
    LogCall("SaveProfilToXML()");
    return 0;
}

TB_EXPORT std::int32_t UpdateProfilFromXML(std::int32_t mode)
{
    LogCall("UpdateProfilFromXML(" + std::to_string(mode) + ")");
    return 0;
}

TB_EXPORT std::int32_t UploadXML(void* window)
{
    LogCall(std::string("UploadXML(") + (window ? "window" : "0") + ")");
    return 0;
}

TB_EXPORT bool CloudProfileEnabled()
{
    return false;
}

TB_EXPORT void CloudProfileChanged() { }

// Tests: back to the shipped values, no boards registered.
TB_EXPORT void TileBankResetState()
{
    std::lock_guard lock(g_boardsMutex);
    g_state = SharedState{};
}

// ---- the file-defined boards ----
// Each board registers with OpenBoard; the stand-in keeps the registrations and the cloud watch
// list that a test hands it (quote records that stay the caller's), and no board of its own.
// The test exports call the boards back at once: tests call them on the GUI thread, where
// TileBank's callbacks arrive.

namespace {

struct FileBoardEntry {
    void* owner;
    tilebank::TBoardChangeProc change;
    tilebank::TBoardReadAgainProc readAgain;
    void* data;
};

std::vector<FileBoardEntry> g_fileBoards;
std::vector<void*> g_cloudSymbols;

std::vector<FileBoardEntry> FileBoards()
{
    std::lock_guard lock(g_boardsMutex);
    return g_fileBoards;
}

} // namespace

TB_EXPORT std::int32_t OpenBoard(void* owner, tilebank::TBoardChangeProc change,
                                 tilebank::TBoardReadAgainProc readAgain, void* data)
{
    if (!owner)
        return 0;
    std::lock_guard lock(g_boardsMutex);
    std::erase_if(g_fileBoards, [&](const FileBoardEntry& b) { return b.owner == owner; });
    g_fileBoards.push_back({owner, change, readAgain, data});
    return 1;
}

TB_EXPORT std::int32_t CloseBoard(void* owner)
{
    std::lock_guard lock(g_boardsMutex);
    return static_cast<std::int32_t>(
        std::erase_if(g_fileBoards, [&](const FileBoardEntry& b) { return b.owner == owner; }));
}

TB_EXPORT bool GetCloudProfileSymbols(TList* list)
{
    if (!list)
        return false;
    std::lock_guard lock(g_boardsMutex);
    for (void* record : g_cloudSymbols)
        list->Add(record);
    return !g_cloudSymbols.empty();
}

// Tests: the cloud watch list that GetCloudProfileSymbols hands out (copied; null empties it).
TB_EXPORT void TileBankSetCloudProfileSymbols(const TList* list)
{
    std::lock_guard lock(g_boardsMutex);
    g_cloudSymbols.clear();
    for (int i = 0; list && i < list->Count(); ++i)
        g_cloudSymbols.push_back(list->Items(i));
}

// Tests: a board changed; every open file-defined board's change callback gets the record.
TB_EXPORT std::int32_t TileBankFireBoardChange(TBoardNotice* board)
{
    std::int32_t called = 0;
    for (const FileBoardEntry& b : FileBoards())
        if (b.change) {
            b.change(board, b.data);
            ++called;
        }
    return called;
}

// Tests: the kind's board file must be read again; every open board's read-again callback.
TB_EXPORT std::int32_t TileBankFireReadAgain(std::int32_t kind)
{
    std::int32_t called = 0;
    for (const FileBoardEntry& b : FileBoards())
        if (b.readAgain) {
            b.readAgain(kind, b.data);
            ++called;
        }
    return called;
}

// Tests: how many file-defined boards are registered.
TB_EXPORT std::int32_t TileBankOpenBoardCount()
{
    std::lock_guard lock(g_boardsMutex);
    return static_cast<std::int32_t>(g_fileBoards.size());
}

static std::int32_t AddToChosenGroup(const records::TQuoteSymbolRecord& record)
{
    TList groups;
    ProfileGroups(&groups);
    if (groups.Count() == 0) {
        MessageBox(0, "尚未建立自選群組。", "加入自選股", MB_TOPMOST);
        return 0;
    }
    QMenu menu;
    menu.setObjectName("TileBankGroupMenu");
    for (int i = 0; i < groups.Count(); ++i) {
        const auto* board = static_cast<TBoardNotice*>(groups.Items(i));
        QAction* action = menu.addAction(
            QString::fromStdString("加入到" + plat::Cp950ToUtf8(records::FieldString(board->SourceTag))));
        action->setData(i);
    }
    const QAction* chosen = menu.exec(QCursor::pos());
    std::int32_t added = 0;
    if (chosen) {
        auto* board = static_cast<TBoardNotice*>(groups.Items(chosen->data().toInt()));
        bool listed = false;
        for (void* item : board->List->Items()) {
            const auto* r = static_cast<const records::TQuoteSymbolRecord*>(item);
            listed = listed ||
                (r->Key.exc == record.Key.exc && r->Key.sexc == record.Key.sexc &&
                 records::FieldString(r->Key.sno) == records::FieldString(record.Key.sno));
        }
        if (!listed) {
            board->List->Add(KeyRecord(record.Key.exc, record.Key.sexc, records::FieldString(record.Key.sno).c_str()));
            added = SaveBoardToFile(6, board) ? 1 : 0;
        }
    }
    FreeGroups(groups);
    return added;
}
