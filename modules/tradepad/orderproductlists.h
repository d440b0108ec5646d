// The item lists of the order form's panels: the code tables behind the trade-type, open/close,
// condition, order-kind and strategy boxes (orderproductlists_tables.cpp), and the futures and
// option product, month and strike lists built from the order link's product and order-symbol
// records, keeping the user's choice across rebuilds (orderproductlists.cpp). It reaches the
// form's controls through the form.
#pragma once

#include "modules/tradepad/shared/productlists.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class COrderCfgTypeCover;
class TBookKeepInterface;
class TComboBox;
class TComponent;
class TEdit;
class TForm;
class TFuturesTab;
class TOptionTab;
class TOrderFormCombos;
class TOrderFormSync;
namespace orderpanels {
class TStockTab;
} // namespace orderpanels
struct TCodeRow;

namespace orderpanels {
class TForeignFuturesTab;
} // namespace orderpanels

namespace records {
struct AccountPairRecord;
struct ProductRecord;
struct SymbolRecord;
struct TExchCateData;
} // namespace records

// A list's items: each one's text and object.
using TListRows = std::vector<std::pair<std::string, void*>>;

// What the item lists reach of their form, under the form's own names. The controls and the data
// are the form's members, read when used (the form makes its controls after the lists); the
// product tabs are below the lists, the foreign lists reached through function objects.
struct TOrderProductListLinks {
    TForm* Window = nullptr; // the form, the sender of the changes the lists run
    std::unique_ptr<TBookKeepInterface>& BookKeepLink;
    std::unique_ptr<COrderCfgTypeCover>& CfgCover;
    std::function<bool()> FutLayoutB;
    std::function<std::string(std::int32_t number)> LanguageText;
    const bool& Standalone;
    TComboBox* const& FutConditionBox;
    TComboBox* const& FutOpenCloseBox;
    const std::unique_ptr<TOrderFormCombos>& FCombos;
    // The emerging tab's lot kinds (when given), sides and recommended brokers listed.
    std::function<void(const TListRows* lotKinds, const TListRows& sides, const std::vector<std::string>& brokers)>
        ListEmergingChoices;
    // The foreign option tab's open/close boxes shown or hidden and given the rows; their first
    // rows chosen.
    std::function<void(bool shown, const TListRows& rows)> ListForeignOptionOpenClose;
    std::function<void()> SelectForeignOptionOpenClose;
    const std::unique_ptr<orderpanels::TForeignFuturesTab>& FForeignFuturesTab;
    const std::unique_ptr<TFuturesTab>& FFuturesTab;
    const std::unique_ptr<TOptionTab>& FOptionTab;
    const std::unique_ptr<orderpanels::TStockTab>& FStockTab;
    const std::unique_ptr<TOrderFormSync>& FSync;

    TComboBox* const& ComboBoxPacket;
    // The shared month and strike lists over the form's boxes, as the form hands them their
    // controls; the lists' steps are this component's to fill in.
    orderpanels::TProductListLinks Lists;
};

// The month and strike lists are the shared ones over the order form's contract sources.
class TOrderProductLists : public orderpanels::TProductLists {
public:
    explicit TOrderProductLists(TOrderProductListLinks links);
    TOrderProductLists(const TOrderProductLists&) = delete;
    TOrderProductLists& operator=(const TOrderProductLists&) = delete;

    // ---- code tables ----
    // The language's names written into the code tables' name cells.
    void ApplyTableNames();
    void FillStockTradingModes();
    void FillEmergingLists();
    void FillOptionStrategies();
    // The option strategy table (the complex type box's rows and the strategy names' rows).
    static const TCodeRow* OptionStrategyRows();
    void FillFuturesOrderKinds(TComboBox* combo);
    void FillOpenCloseAndConditionLists();
    void FillPacketLetters();
    // Lists the rows of a table that pass the filter, each with its row as item object.
    static void FillFromTable(TComboBox* combo, const TCodeRow* table, const std::function<bool(int row)>& filter);
    // Selects the item named as the configured row, else item 0.
    static void SelectConfiguredRow(TComboBox* combo, const TCodeRow* row);
    static void SelectConfiguredRow(TComboBox* combo, const char* name);

    // ---- product, month and strike lists ----
    void RebuildProductLists();
    void FillInitialMonthLists();
    // The tradable contracts of a futures product, the nearest first.
    std::vector<records::SymbolRecord*> ProductContracts(records::ProductRecord* product);
    void FillCategoryMonths(records::TExchCateData* category, TComboBox* months);
    void ListCategoryContracts(records::TExchCateData* category, std::uint8_t productClass,
                               std::vector<void*>& contracts, std::vector<std::string>& months);

private:
    // The contracts of commodity code on market (subExchange 0xFFFF: any) still trading by
    // tradeDate, the nearest first; strict: also by their price date, and only with a month.
    std::vector<records::SymbolRecord*> TradingContracts(std::uint16_t market, std::uint16_t subExchange,
                                                         const std::string& code, std::uint32_t tradeDate, bool strict);
    // The months of contracts (nearest first), each with its first contract, and remembered (else
    // the default month) chosen.
    void ListContractMonths(const std::vector<records::SymbolRecord*>& contracts, TComboBox* months,
                            const std::string& remembered);

    // What the order form does after the option month's change: the linked windows hear of the
    // contract now shown, the quantity and the symbol follow.
    void AnnounceOptionContract(int rememberedIndex);
    static orderpanels::TProductListLinks ProductListLinks(TOrderProductLists& self,
                                                           const TOrderProductListLinks& links);

    TOrderProductListLinks form_;
};
