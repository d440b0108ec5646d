#include "modules/tickerwall/shared/loadfileobj.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/contracts/tilebankentries.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/library.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr const char* kAllBoardFolder = "ChildForms/TickerWall/AllBoard";

void CollectFirst(void* item, void* data)
{
    auto** first = static_cast<void**>(data);
    if (!*first)
        *first = item;
}

bool ParseNumber(const std::string& text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The parts of a value split at ",", empty parts skipped.
std::vector<std::string> CommaParts(const std::string& value)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= value.size()) {
        const std::size_t end = std::min(value.find(',', start), value.size());
        if (end > start)
            parts.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The highest n of the "cName_n" keys in "Head", plus one: boards beyond it have no section.
int HeadNameBound(const TMemIniFile& ini)
{
    TStringList keys;
    ini.ReadSection("Head", &keys);
    int bound = 0;
    for (int i = 0; i < keys.Count(); ++i) {
        const std::string key = keys[i];
        int n = 0;
        if (key.size() > 6 && key.compare(0, 6, "cName_") == 0 && ParseNumber(key.substr(6), n) && n >= 0)
            bound = std::max(bound, n + 1);
    }
    return bound;
}

void CopyCp950(char* field, std::size_t width, const std::string& utf8)
{
    const std::string text = plat::Cp950CutToWidth(plat::Utf8ToCp950(utf8), width - 1);
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

template <std::size_t N>
void CopyField(char (&field)[N], const std::string& text)
{
    CopyCp950(field, N, text);
}

void CopySymbols(TList& target, const TList* source)
{
    if (&target == source)
        return;
    target.Clear();
    if (!source)
        return;
    for (int i = 0; i < source->Count(); ++i)
        target.Add(source->Items(i));
}

// Takes the record's texts, tag and a copy of its symbols.
void TakeBoard(TLoadFileEntry& entry, const TBoardNotice& record)
{
    std::memcpy(entry.Record.SectionName, record.SectionName, sizeof record.SectionName);
    std::memcpy(entry.Record.SourceTag, record.SourceTag, sizeof record.SourceTag);
    entry.Record.Flag = record.Flag;
    std::memcpy(entry.Record.ListSection, record.ListSection, sizeof record.ListSection);
    CopySymbols(entry.Symbols, record.List);
}

} // namespace

TLoadFileEntry::TLoadFileEntry()
{
    Record.List = &Symbols;
}

std::string BoardKindName(std::int32_t kind)
{
    switch (kind) {
    case 3:
        return "POSITION";
    case 6:
        return "PROFILE";
    case 8:
        return "INVEST";
    case 19:
        return "QJUSESELFBOARD";
    case 21:
        return "DEMANDTRANSATC";
    case 22:
        return "ONERESERVE";
    case 39:
        return "NEWPOSITION";
    case 40:
        return "SELECTION";
    case 41:
        return "TECHLINE";
    default:
        return {};
    }
}

std::optional<int> boardfile::HeadCount(const TMemIniFile& ini, int fallback, std::string* refusal)
{
    const int count = ini.ReadInteger("Head", "cCount", fallback);
    if (count <= kMaxBoards)
        return std::max(0, count);
    const std::string text = "看板檔 " + ini.FileName() + " 的看板數 " + std::to_string(count) + " 超過上限 " +
        std::to_string(kMaxBoards) + "，檔案可能已損壞，未載入其中的看板。";
    OutputDebugString(("<TickerWall><BoardFile><" + text + ">").c_str());
    if (refusal)
        *refusal = text;
    return std::nullopt;
}

std::vector<TBoardFileBoard> boardfile::ReadBoards(const TMemIniFile& ini, std::string* refusal)
{
    std::vector<TBoardFileBoard> boards;
    const std::optional<int> headCount = HeadCount(ini, 0, refusal);
    if (!headCount)
        return boards;
    const int count = std::min(*headCount, HeadNameBound(ini));
    TStringList keys;
    for (int n = 0; n < count; ++n) {
        TBoardFileBoard board;
        board.Section = ini.ReadString("Head", "cName_" + std::to_string(n), "");
        // A name the file format cannot hold names no section: the board is left out.
        if (board.Section.size() > kMaxSectionName) {
            boards.push_back(std::move(board));
            continue;
        }
        board.Caption = ini.ReadString(board.Section, "cName", "");
        board.Index = ini.ReadInteger(board.Section, "iIndex", 0);
        board.Tag = ini.ReadBool(board.Section, "bTag", false);
        board.ListSection = ini.ReadString(board.Section, "cList", "NULL");
        if (board.Tag && board.ListSection != "NULL" && board.ListSection.size() <= kMaxSectionName) {
            ini.ReadSection(board.ListSection, &keys);
            for (int k = 0; k < keys.Count() && k < kMaxItemKeys; ++k) {
                const std::string key = keys[k];
                if (key.compare(0, 5, "Item_") != 0)
                    continue;
                const std::vector<std::string> parts = CommaParts(ini.ReadString(board.ListSection, key, "NULL"));
                int exchange = 0;
                int second = 0;
                if (parts.size() < 3 || !ParseNumber(parts[0], exchange) || !ParseNumber(parts[1], second) ||
                    parts[2].size() > kMaxCode)
                    continue;
                board.Items.push_back(
                    {static_cast<std::uint16_t>(exchange), static_cast<std::uint16_t>(second), parts[2]});
            }
        }
        boards.push_back(std::move(board));
    }
    return boards;
}

// ---- TLoadFileObj ----

TLoadFileObj::TLoadFileObj(void* owner, std::int32_t kind, TContentNoticeCallback callback)
    : TBasicBoardObj(owner, callback), FBoardKind(kind), FBoardName(BoardKindName(kind)), FRootFolder(BoardRootFolder())
{
    FTileBank = LoadLibrary((FRootFolder + "CommonLib/TileBank.dll").c_str());
    if (!FTileBank)
        return;
    auto open = reinterpret_cast<tilebank::TOpenBoard>(GetProcAddress(FTileBank, "OpenBoard"));
    FCloseBoard = reinterpret_cast<void*>(GetProcAddress(FTileBank, "CloseBoard"));
    if (open)
        open(this, &TLoadFileObj::OnBoardChange, &TLoadFileObj::OnReadAgain, this);
}

TLoadFileObj::~TLoadFileObj()
{
    FEntries.clear();
    if (FCloseBoard)
        reinterpret_cast<tilebank::TCloseBoard>(FCloseBoard)(this);
    if (FTileBank)
        FreeLibrary(FTileBank);
}

void TLoadFileObj::OnBoardChange(TBoardNotice* record, void* data)
{
    if (data && record && record->BoardNo >= 0)
        static_cast<TLoadFileObj*>(data)->ApplyBoardChange(record);
}

void TLoadFileObj::OnReadAgain(std::int32_t kind, void* data)
{
    if (data && kind >= 0)
        static_cast<TLoadFileObj*>(data)->ReloadIfKind(kind);
}

void TLoadFileObj::WndProc(TBoardMessage& message)
{
    if (message.Msg == WM_QUOTEUPDATE) {
        HandleQuoteMessage(message);
        return;
    }
    TBasicBoardObj::WndProc(message);
}

void TLoadFileObj::HandleQuoteMessage(const TBoardMessage& message)
{
    const int format = QuoteNoticeFormat(message.LParam);
    const int subtype = QuoteNoticeSubtype(message.LParam);
    if ((format == 9 && subtype == 1) || format == 10 || (format == 18 && subtype == 1) ||
        (format == 19 && subtype == 13))
        Notify(FBoardKind, boardnotice::ContentsChanged);
}

std::string TLoadFileObj::FilePath() const
{
    if (FFileName.empty())
        return {};
    return plat::SafeJoin(FRootFolder + kAllBoardFolder, FFileName).value_or(std::string());
}

void TLoadFileObj::SetFileName(const std::string& fileName)
{
    FFileName = fileName;
    Reload();
}

TLoadFileEntry* TLoadFileObj::AddEntry()
{
    FEntries.push_back(std::make_unique<TLoadFileEntry>());
    return FEntries.back().get();
}

void TLoadFileObj::Reload()
{
    FEntries.clear();
    FSymbolsMissing = false;
    FRefusal.clear();
    const std::string path = FilePath();
    if (path.empty() || !FileExists(path))
        return;
    const TMemIniFile ini(path);
    const std::vector<TBoardFileBoard> boards = boardfile::ReadBoards(ini, &FRefusal);
    for (std::size_t n = 0; n < boards.size(); ++n) {
        const TBoardFileBoard& board = boards[n];
        if (!board.Tag || board.Section.size() > boardfile::kMaxSectionName)
            continue;
        TLoadFileEntry* entry = AddEntry();
        entry->Define.Number = static_cast<std::int32_t>(n);
        entry->Define.Name = plat::Utf8ToCp950(board.Caption);
        CopyField(entry->Record.SectionName, board.Section);
        CopyField(entry->Record.SourceTag, board.Caption);
        CopyField(entry->Record.KindName, FBoardName);
        entry->Record.BoardNo = board.Index;
        entry->Record.Flag = 1;
        CopyField(entry->Record.ListSection, board.ListSection);
        for (const TBoardFileBoard::Item& item : board.Items) {
            records::TSymbolKey key{};
            key.exc = item.Exchange;
            key.sexc = item.Second;
            std::memcpy(key.sno, item.Code.data(), item.Code.size());
            records::TQuoteSymbolRecord* record = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
            if (!record && pricelink::SymbolBoard) {
                void* first = nullptr;
                pricelink::SymbolBoard(CollectFirst, item.Code.c_str(), &first);
                record = static_cast<records::TQuoteSymbolRecord*>(first);
            }
            if (!record)
                FSymbolsMissing = true;
            else if (entry->Symbols.IndexOf(record) < 0)
                entry->Symbols.Add(record);
        }
    }
}

void TLoadFileObj::ReloadIfKind(std::int32_t kind)
{
    const std::string name = BoardKindName(kind);
    if (name.empty() || name != FBoardName)
        return;
    Reload();
    Notify(FBoardKind, boardnotice::CategoriesChanged);
}

bool TLoadFileObj::ListItems(TBoardDefineProc callback, void* list)
{
    for (const auto& entry : FEntries)
        if (callback)
            callback(&entry->Define, list);
    return true;
}

bool TLoadFileObj::ListSymbols(TBoardSymbolProc callback, std::int32_t index, void* list)
{
    if (FBoardKind == 3 || FBoardKind == 39) {
        const std::string path = FilePath();
        if (path.empty() || !FileExists(path))
            return false;
    }
    if (index < 0 || index >= static_cast<std::int32_t>(FEntries.size()))
        return false;
    const TLoadFileEntry& entry = *FEntries[static_cast<std::size_t>(index)];
    for (int i = 0; i < entry.Symbols.Count(); ++i)
        if (callback)
            callback(static_cast<records::TQuoteSymbolRecord*>(entry.Symbols.Items(i)), list);
    return true;
}

TBoardNotice* TLoadFileObj::FindItemData(std::int32_t number)
{
    for (const auto& entry : FEntries)
        if (entry->Define.Number == number)
            return &entry->Record;
    return nullptr;
}

void TLoadFileObj::ApplyBoardChange(TBoardNotice* record)
{
    if (!record || !record->List)
        return;
    // The first of every repeated record stays, in order.
    for (int i = record->List->Count() - 1; i > 0; --i)
        if (record->List->IndexOf(record->List->Items(i)) < i)
            record->List->Delete(i);
    const std::string kindName = records::FieldString(record->KindName);
    if (kindName != FBoardName) {
        if (kindName != "PROFILE" || (FBoardName != "QJUSESELFBOARD" && FBoardName != "DEMANDTRANSATC"))
            return;
        for (const auto& entry : FEntries)
            if (entry->Record.BoardNo == record->BoardNo)
                TakeBoard(*entry, *record);
        Notify(FBoardKind, boardnotice::ContentsChanged);
        return;
    }
    if (record->BoardNo == boardfile::kCloudIndex) {
        for (const auto& entry : FEntries)
            if (records::FieldString(entry->Record.SectionName) == "CloudProfile") {
                CopySymbols(entry->Symbols, record->List);
                break;
            }
    } else {
        const bool every = kindName == "POSITION" || kindName == "ONERESERVE";
        bool taken = false;
        for (const auto& entry : FEntries)
            if (every || entry->Record.BoardNo == record->BoardNo) {
                TakeBoard(*entry, *record);
                taken = true;
            }
        if (!taken) {
            // Numbered after the entries so far, named by its caption, as a read would make it.
            TLoadFileEntry* entry = AddEntry();
            entry->Define.Number = static_cast<std::int32_t>(FEntries.size() - 1);
            entry->Define.Name = records::FieldString(record->SourceTag);
            TakeBoard(*entry, *record);
            std::memcpy(entry->Record.KindName, record->KindName, sizeof record->KindName);
            entry->Record.BoardNo = record->BoardNo;
        }
    }
    Notify(FBoardKind, boardnotice::ContentsChanged);
}

// ---- the subclasses ----

TProfileObj::TProfileObj(void* owner, TContentNoticeCallback callback, bool withCloud)
    : TLoadFileObj(owner, 6, callback), FWithCloud(withCloud)
{
    SetFileName("PROFIL.ini");
}

void TProfileObj::Reload()
{
    TLoadFileObj::Reload();
    FCloud = nullptr;
    if (!FWithCloud)
        return;
    TLoadFileEntry* entry = AddEntry();
    const std::int32_t number = static_cast<std::int32_t>(FEntries.size() - 1);
    entry->Define.Number = number;
    entry->Define.Name = plat::Utf8ToCp950("雲端自選");
    CopyField(entry->Record.SectionName, "CloudProfile");
    CopyField(entry->Record.SourceTag, "雲端自選");
    CopyField(entry->Record.KindName, "PROFILE");
    entry->Record.BoardNo = number;
    entry->Record.Flag = 1;
    CopyField(entry->Record.ListSection, "NULL");
    if (pricelink::OnLine && pricelink::OnLine() && HasTileBank()) {
        // Looked up at each read: the cloud list may come with a later library.
        if (auto symbols = reinterpret_cast<tilebank::TGetCloudProfileSymbols>(
                GetProcAddress(TileBankModule(), "GetCloudProfileSymbols")))
            symbols(&entry->Symbols);
    }
    FCloud = entry;
}

TUKProfileObj::TUKProfileObj(void* owner, TContentNoticeCallback callback) : TLoadFileObj(owner, 19, callback)
{
    SetFileName("PROFIL.ini");
}

TInvestObj::TInvestObj(void* owner, TContentNoticeCallback callback) : TLoadFileObj(owner, 8, callback)
{
    SetFileName("INVEST.ini");
}

TSelectionObj::TSelectionObj(void* owner, TContentNoticeCallback callback) : TLoadFileObj(owner, 40, callback)
{
    SetFileName("SELECTION.ini");
}
