// The code tables of the panels' item lists and the rules that fill, filter and choose them.
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/coderow.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/stockpanel.h"

#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/options/optstrategy.h"
#include "platform/ui/combobox.h"

#include <cstring>
#include <initializer_list>
#include "common/records/codepagetext.h"
#include "modules/tradepad/shared/emergingpanel.h"
#include "modules/tradepad/shared/optiontab.h"

namespace {

// Tables end with a row whose code is empty. The language set-up writes the names of the rows it
// knows in place (ApplyTableNames), so those tables are this module's own writable copies.
const TCodeRow StockTradingModeTable[] = {{"C", "普通"}, {"F", "定盤"}, {"", ""}};
TCodeRow EmergingLotKindTable[] = {{"C", "整股"}, {"D", "零股"}, {"", ""}};
TCodeRow EmergingSideTable[] = {{"B", "買"}, {"S", "賣"}, {"", ""}};
const TCodeRow RecommendedBrokerTable[] = {{"X", "000T 全市場"}, {"", ""}};
TCodeRow OptionStrategyTable[] = {{" ", "一般單式"}, {"1", "價格價差"}, {"2", "時間價差"}, {"3", "跨式組合"},
                                  {"4", "勒式組合"}, {"5", "逆轉轉換"}, {"", ""}};
TCodeRow FuturesOrderKindTable[] = {{" ", "一般單式"}, {"2", "時間價差"}, {"", ""}};
// Row positions count as well as codes. FillOpenCloseAndConditionLists passes the row index, not
// the code, to TestFutStoreType, so "Y" is asked for as row 3. Moving or inserting a row changes
// which configured switch decides over it.
TCodeRow FuturesOpenCloseCodes[] = {{"0", "新倉"}, {"1", "平倉"}, {"9", "自動"}, {"Y", "當沖"}, {"", ""}};
TCodeRow FuturesConditionTable[] = {
    {"ROD", "ROD當盤有效"}, {"IOC", "IOC立刻成交否則取消"}, {"FOK", "FOK全部成交否則取消"}, {"", ""}};
TCodeRow OptionOpenCloseCodes[] = {{"0", "新倉"}, {"1", "平倉"}, {"9", "自動"}, {"", ""}};

// Strategy code → strategy type numbers.
const std::map<std::int32_t, std::vector<std::int32_t>> StrategyTypeTable = {
    {1, {7, 8, 9, 10}}, {2, {13, 14, 15, 16}}, {3, {5, 6}}, {4, {5, 6}}, {5, {11, 12}}};

// List items carry a plain void pointer, so the const is dropped here. FillOptionStrategies casts
// the object back to a const row, and the rows of the const tables must not be written through it.
void* RowObject(const TCodeRow* row)
{
    return const_cast<TCodeRow*>(row);
}

// The rows of a table that pass the filter, each with its row as item object.
TListRows ProductListTableRows(const TCodeRow* table, const std::function<bool(int row)>& filter)
{
    TListRows rows;
    // Only a zero first byte ends the table, so a code of one space is an ordinary row. The filter
    // gets the table index, not the place in the result: if rows 0 and 2 pass, they land at places
    // 0 and 1 but still point to rows 0 and 2.
    for (int i = 0; table[i].Code[0] != '\0'; ++i)
        if (!filter || filter(i))
            rows.emplace_back(table[i].Name, RowObject(&table[i]));
    return rows;
}

} // namespace

// Overwrites the names inside the tables and leaves codes, row order and row addresses alone, so
// item objects that already point to a row stay valid. Rows are found by code, which lets the
// method run again after a language change.
void TOrderProductLists::ApplyTableNames()
{
    // A name cell holds at most 31 bytes and its zero: a longer text is cut before the character
    // that would not fit whole.
    const auto write = [this](char(&cell)[32], std::int32_t number) {
        const std::string text = form_.LanguageText(number);
        // A number without a text leaves the name already in the cell.
        if (text.empty())
            return;
        std::size_t length = 0;
        while (length < text.size()) {
            const auto lead = static_cast<unsigned char>(text[length]);
            // The lead byte tells how many bytes the UTF-8 character takes; a stray continuation
            // byte counts as one. With eleven three-byte characters the loop stops at length 30,
            // because 30 + 3 is more than 31, and ten characters are kept.
            const std::size_t width = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            // The cell comes in as a reference to an array, so sizeof gives 32. With a plain
            // pointer parameter it would give the size of the pointer.
            if (length + width > sizeof cell - 1)
                break;
            length += width;
        }
        // Clearing the whole cell supplies the closing zero, which the copy below does not write,
        // and removes the tail of a longer earlier name.
        std::memset(cell, 0, sizeof cell);
        std::memcpy(cell, text.data(), length);
    };
    struct TNameRow {
        const char* Code;
        std::int32_t Text;
    };
    // The table parameter is generic because the tables do not all share one row type; a row needs
    // a Code string and a 32-byte Name. A code missing from the names keeps its text, and a name
    // whose code is not in the table is ignored.
    const auto rename = [&write](auto* table, std::initializer_list<TNameRow> names) {
        for (int i = 0; table[i].Code[0] != '\0'; ++i)
            for (const TNameRow& name : names)
                if (std::strcmp(table[i].Code, name.Code) == 0)
                    write(table[i].Name, name.Text);
    };
    // Taken by reference, so the writes reach the shared rows themselves and not a copy.
    orderpanels::TTradeTypeRows& methods = orderpanels::TradeTypeRows();
    rename(methods.Plain, {{"0", 3538}, {"1", 3797}, {"2", 3796}});
    rename(methods.Agency, {{"0", 3538}, {"1", 3690}, {"2", 3338}, {"3", 3691}, {"4", 3339}});
    // A single row without an end row, so it is written directly and not through rename.
    write(methods.DayTradeSell.Name, 171);
    rename(EmergingLotKindTable, {{"C", 33974}, {"D", 3704}});
    rename(EmergingSideTable, {{"B", 3638}, {"S", 30179}});
    rename(FuturesOrderKindTable, {{" ", 3063}, {"2", 3696}});
    // This table and FutureOpenCloseTable take the same text numbers, so a code reads alike in
    // both. That matters because the configured default is looked up in the box by its name.
    rename(FuturesOpenCloseCodes, {{"0", 3677}, {"1", 30628}, {"9", 3262}, {"Y", 33658}});
    rename(FutureOpenCloseTable, {{"0", 3677}, {"1", 30628}, {"9", 3262}, {"Y", 33658}});
    rename(FuturesConditionTable, {{"ROD", 3041}, {"IOC", 32378}, {"FOK", 32364}});
    rename(OptionOpenCloseCodes, {{"0", 3677}, {"1", 30628}, {"9", 3262}});
    rename(OptionOpenCloseTable, {{"0", 3677}, {"1", 30628}, {"9", 3262}});
    // These names also serve as keys: FillOptionStrategies compares them with the group names of
    // TOptStrategy, and a text that differs there drops the strategy from the list.
    rename(OptionStrategyTable, {{" ", 3063}, {"1", 3741}, {"2", 3696}, {"3", 3697}, {"4", 3479}, {"5", 3474}});
}

// Replaces the content of the box and leaves the choice of a row to the caller. Each item's object
// points to its table row, so the code can be read from the item even when the filter has shifted
// the positions.
void TOrderProductLists::FillFromTable(TComboBox* combo, const TCodeRow* table,
                                       const std::function<bool(int row)>& filter)
{
    combo->Clear();
    for (int i = 0; table[i].Code[0] != '\0'; ++i)
        if (!filter || filter(i))
            combo->AddItem(table[i].Name, RowObject(&table[i]));
}

// Chooses by the displayed name. A null or unknown name, for example a default that the filter has
// removed, falls back to the first row; an empty box is left without a choice.
void TOrderProductLists::SelectConfiguredRow(TComboBox* combo, const char* name)
{
    const int index = name ? combo->IndexOf(name) : -1;
    if (index >= 0)
        combo->SetItemIndex(index);
    else if (combo->ItemCount() > 0)
        combo->SetItemIndex(0);
}

void TOrderProductLists::SelectConfiguredRow(TComboBox* combo, const TCodeRow* row)
{
    SelectConfiguredRow(combo, row ? row->Name : nullptr);
}

void TOrderProductLists::FillStockTradingModes()
{
    form_.FStockTab->ListSessions(ProductListTableRows(StockTradingModeTable, nullptr));
}

void TOrderProductLists::FillEmergingLists()
{
    // Mode 0 returns early and leaves the lists as they are, without clearing them. Mode 1 offers
    // the lot kinds too; other modes pass null in their place and still list sides and brokers.
    const std::int32_t mode = form_.CfgCover->GetNTCMode();
    if (mode == 0)
        return;
    const TListRows lotKinds = ProductListTableRows(EmergingLotKindTable, nullptr);
    std::vector<std::string> brokers;
    for (int i = 0; RecommendedBrokerTable[i].Code[0] != '\0'; ++i)
        brokers.emplace_back(RecommendedBrokerTable[i].Name);
    form_.ListEmergingChoices(mode == 1 ? &lotKinds : nullptr, ProductListTableRows(EmergingSideTable, nullptr),
                              brokers);
}

// Builds the list in the order of the groups, not of the table, and joins the two by name. The
// strategy types are then stored under the numeric code of each listed row.
void TOrderProductLists::FillOptionStrategies()
{
    TOptStrategy strategy(0);
    strategy.LoadNames();
    // The sixth group's name leads the list, without a row.
    TListRows kinds;
    std::string leading;
    for (int group = 1; group <= 6; ++group) {
        const std::string name = strategy.GetSubName(group);
        if (group == 6) {
            leading = name;
            continue;
        }
        // A group whose name matches no row is left out of the list.
        for (int i = 0; OptionStrategyTable[i].Code[0] != '\0'; ++i)
            if (name == OptionStrategyTable[i].Name) {
                kinds.emplace_back(name, RowObject(&OptionStrategyTable[i]));
                break;
            }
    }
    form_.FOptionTab->ListStrategyKinds(kinds, &leading);
    for (const auto& [name, object] : kinds) {
        const auto* row = static_cast<const TCodeRow*>(object);
        if (!row)
            continue;
        // The plain row's code is a space, which atoi turns into 0; the type table has no such
        // key, so that row sets no types. Code "3" gives key 3 and the types 5 and 6.
        const auto types = StrategyTypeTable.find(std::atoi(row->Code));
        if (types != StrategyTypeTable.end())
            form_.FOptionTab->StrategyTypes[types->first] = types->second;
    }
    // Comes last, so that the tab reacts with both the list and the strategy types in place.
    form_.FOptionTab->StrategyKindChanged();
}

const TCodeRow* TOrderProductLists::OptionStrategyRows()
{
    return OptionStrategyTable;
}

void TOrderProductLists::FillFuturesOrderKinds(TComboBox* combo)
{
    // The row index goes to the configuration: the plain kind is asked for as 0 and the time
    // spread as 1, although its code is "2".
    FillFromTable(combo, FuturesOrderKindTable, [this](int row) { return form_.CfgCover->TestFutCommodityMode(row); });
    if (combo->ItemCount() > 0)
        combo->SetItemIndex(0);
}

void TOrderProductLists::FillOpenCloseAndConditionLists()
{
    // The box must be filled before the default is chosen, because the choice searches the items
    // that passed the filter.
    FillFromTable(form_.FutOpenCloseBox, FuturesOpenCloseCodes,
                  [this](int row) { return form_.CfgCover->TestFutStoreType(row); });
    const TOpenCloseRow* futDefault = form_.CfgCover->GetDefaultFutStoreType();
    SelectConfiguredRow(form_.FutOpenCloseBox, futDefault ? futDefault->Name : nullptr);

    FillFromTable(form_.FutConditionBox, FuturesConditionTable,
                  [this](int row) { return form_.CfgCover->TestFutOrdConditionMode(row); });
    if (form_.FutConditionBox->ItemCount() > 0)
        form_.FutConditionBox->SetItemIndex(0);

    const bool showOpenClose = form_.CfgCover->GetShowOCTPO();
    // Filtered once and handed to both option tabs, so the two offer the same rows.
    const TListRows optionRows =
        ProductListTableRows(OptionOpenCloseCodes, [this](int row) { return form_.CfgCover->TestOptStoreType(row); });
    form_.FOptionTab->ListOpenCloseRows(showOpenClose, optionRows);
    form_.ListForeignOptionOpenClose(showOpenClose, optionRows);
    const TOpenCloseRow* optDefault = form_.CfgCover->GetDefaultOptStoreType();
    const TOpenCloseRow* cxDefault = form_.CfgCover->GetDefaultOptCxStoreType();
    // Either default may be missing and is then passed on as null; the tab gets one name for the
    // simple and one for the combination default.
    form_.FOptionTab->SelectOpenCloseRows(optDefault ? optDefault->Name : nullptr,
                                          cxDefault ? cxDefault->Name : nullptr);
    form_.SelectForeignOptionOpenClose();
}

void TOrderProductLists::FillPacketLetters()
{
    // A standalone form leaves here, before the packet box is touched.
    if (form_.Standalone)
        return;
    form_.ComboBoxPacket->Clear();
    // The item object is the letter's character code stored in a pointer, 65 for A up to 90 for Z.
    // It is a number and must not be dereferenced.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        form_.ComboBoxPacket->AddItem(
            std::string(1, letter),
            reinterpret_cast<void*>(static_cast<std::intptr_t>(static_cast<unsigned char>(letter))));
    form_.ComboBoxPacket->SetItemIndex(0);
}
