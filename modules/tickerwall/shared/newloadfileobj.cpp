/*
 * Turns one named set of an INI file into boards of symbol records and lists them through
 * callbacks. The constructor loads the set once: ReadBoards follows the set's groups to board
 * names and each board's keys to records from FindSymbol, then Load numbers the boards by
 * position. That number is the index ListSymbols expects, so FBoards and FDefinitions must stay in
 * the same order. Quote messages do not read the file again; they only tell the owner that
 * contents changed.
 */
#include "modules/tickerwall/shared/newloadfileobj.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/records/quoterecords.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

namespace {

// A decimal key part; 65535 (no value) when it is not a number.
std::uint16_t KeyNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits, apart from a leading minus: "12a" and an empty text both give
    // 0xFFFF. A literal 65535 cannot be told from a failure.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return 0xFFFF;
    return static_cast<std::uint16_t>(value);
}

// "exchange_second_code" or "exchange_code"; nothing for a key the board cannot use.
std::optional<records::TSymbolKey> ParseBoardKey(const std::string& name)
{
    // "1_2_2330" gives exchange 1, second 2 and code "2330"; "1_2330" gives second 0xFFFF and the
    // same code. Only the first two underscores split, so "1_2_A_B" keeps the code "A_B".
    const std::size_t p = name.find('_');
    if (p == std::string::npos)
        return std::nullopt;
    records::TSymbolKey key{};
    key.exc = KeyNumber(std::string_view(name).substr(0, p));
    if (key.exc == 0xFFFF)
        return std::nullopt;
    const std::string rest = name.substr(p + 1);
    const std::size_t p2 = rest.find('_');
    std::string code;
    if (p2 == std::string::npos) {
        key.sexc = 0xFFFF;
        code = rest;
    } else {
        // Unlike the exchange, a second part that is no number does not reject the key; it counts
        // as having no value.
        key.sexc = KeyNumber(std::string_view(rest).substr(0, p2));
        code = rest.substr(p2 + 1);
    }
    // A longer code would be another symbol's once cut.
    if (code.size() > TNewLoadFileObj::kMaxCode)
        return std::nullopt;
    std::memcpy(key.sno, code.data(), code.size());
    return key;
}

} // namespace

TNewLoadFileObj::TNewLoadFileObj(const std::string& setName, void* owner, TContentNoticeCallback callback)
    : TBasicBoardObj(owner, callback), FSetName(setName), FRootFolder(BoardRootFolder())
{
    // Load needs the set name and root folder, which the initialiser list has already filled.
    Load();
}

TNewLoadFileObj::~TNewLoadFileObj() = default;

void TNewLoadFileObj::WndProc(TBoardMessage& message)
{
    if (message.Msg == WM_QUOTEUPDATE) {
        HandleQuoteMessage(message);
        return;
    }
    TBasicBoardObj::WndProc(message);
}

void TNewLoadFileObj::HandleQuoteMessage(const TBoardMessage& message)
{
    const int format = QuoteNoticeFormat(message.LParam);
    const int subtype = QuoteNoticeSubtype(message.LParam);
    // Formats 9, 18 and 19 count only with the subtype tested here, format 10 with any subtype. 27
    // is the kind of these boards.
    if ((format == 9 && subtype == 1) || format == 10 || (format == 18 && subtype == 1) ||
        (format == 19 && subtype == 13))
        Notify(27, boardnotice::ContentsChanged);
}

std::vector<std::unique_ptr<TNamedFileBoard>> TNewLoadFileObj::ReadBoards(const TMemIniFile& ini,
                                                                          const std::string& setName)
{
    std::vector<std::unique_ptr<TNamedFileBoard>> boards;
    int groups = ini.ReadInteger(setName, "ComboBoxCount", 0);
    TStringList names;
    TStringList keys;
    // A group beyond the file's sections lists nothing: a huge count is cut to what can be there.
    ini.ReadSections(&names);
    // Taken before names is reused for the groups' keys. A count of 1000000 in a file of 12
    // sections becomes 12, and a negative count runs no group.
    groups = std::min(groups, names.Count());
    for (int i = 0; i < groups; ++i) {
        const std::string groupSection = setName + "_ComboBox_" + std::to_string(i);
        // A section name the file cannot hold names nothing: it stops the groups as well.
        if (groupSection.size() > kMaxSectionName)
            break;
        // The key names of a group section are the board names; their values are not read.
        ini.ReadSection(groupSection, &names);
        for (int n = 0; n < names.Count(); ++n) {
            const std::string name = names[n];
            const std::string boardSection = setName + "_" + name;
            if (name.size() > kMaxBoardName || boardSection.size() > kMaxSectionName)
                continue;
            auto board = std::make_unique<TNamedFileBoard>();
            board->Name = name;
            ini.ReadSection(boardSection, &keys);
            // The limit counts keys looked at, including those that give no symbol.
            for (int k = 0; k < keys.Count() && k < kMaxKeys; ++k) {
                const std::optional<records::TSymbolKey> key = ParseBoardKey(keys[k]);
                if (!key || !pricelink::FindSymbol)
                    continue;
                if (records::TQuoteSymbolRecord* record = pricelink::FindSymbol(&*key))
                    board->Symbols.push_back(record);
            }
            // A board without a usable symbol is still added, so it is listed and takes a number.
            boards.push_back(std::move(board));
        }
    }
    return boards;
}

void TNewLoadFileObj::Load()
{
    FBoards.clear();
    FDefinitions.clear();
    const TMemIniFile ini(FRootFolder + "System/LoadFileBoard.ini");
    FBoards = ReadBoards(ini, FSetName);
    for (std::size_t i = 0; i < FBoards.size(); ++i) {
        auto define = std::make_unique<tagQBDefineStruct>();
        define->Number = static_cast<std::int32_t>(i);
        define->Name = FBoards[i]->Name;
        FDefinitions.push_back(std::move(define));
    }
}

// The definitions passed on remain owned by this object. A null callback lists nothing and still
// returns true.
bool TNewLoadFileObj::ListItems(TBoardDefineProc callback, void* list)
{
    for (const auto& define : FDefinitions)
        if (callback)
            callback(define.get(), list);
    return true;
}

bool TNewLoadFileObj::ListSymbols(TBoardSymbolProc callback, std::int32_t index, void* list)
{
    // False means that no board has this number; an existing board without symbols returns true
    // with no calls.
    if (index < 0 || index >= static_cast<std::int32_t>(FBoards.size()))
        return false;
    for (records::TQuoteSymbolRecord* record : FBoards[static_cast<std::size_t>(index)]->Symbols)
        if (callback)
            callback(record, list);
    return true;
}
