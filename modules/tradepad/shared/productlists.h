// The month and strike lists of both order windows: the futures contract months, the option
// months and strikes, the option month's change and the refresh after the order link's order
// symbols changed. Each window hands it the boxes, its own sources of contracts as function
// objects (which contracts still trade differs by window), and where the rules differ, a style.
#pragma once

#include "common/forms/moduleroutines.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TComboBox;
class TComponent;
class TForm;

namespace records {
struct ProductRecord;
struct SymbolRecord;
} // namespace records

namespace orderpanels {

struct TProductListLinks {
    TForm* Window = nullptr; // the form: as the sender of the month's change, the strike shown is kept
    std::function<bool()> FutLayoutB;
    TComboBox* const& ComboBox102;
    TComboBox* const& ComboBox102B;
    TComboBox* const& ComboBox103;
    TComboBox* const& ComboBox200;
    TComboBox* const& ComboBox212;
    TComboBox* const& ComboBox213;
    // The product listed last and the chosen month's call and put contracts live in the tabs.
    std::function<records::ProductRecord*&()> LastFuturesProduct;
    std::function<records::ProductRecord*&()> LastOptionProduct;
    std::function<TItemList&()> CallContracts;
    std::function<TItemList&()> PutContracts;

    // The window's contracts of a futures product that still trade, in the order listed.
    std::function<std::vector<records::SymbolRecord*>(records::ProductRecord* product)> FuturesContracts;
    // A futures contract's month text (UTF-8), empty when there is none.
    std::function<std::string(records::SymbolRecord* symbol)> ContractMonthText;
    // The window's option contracts of a product (the product may be missing) that still trade.
    std::function<std::vector<records::SymbolRecord*>(records::ProductRecord* product)> OptionContracts;
    // The order symbols among which a product's strikes are looked for.
    std::function<TItemList(records::ProductRecord* product)> StrikeSymbols;
    // Refills the strike box for the chosen product and month.
    std::function<void()> RefreshStrikes;
    // The window's step after the option month's change refilled the strikes (rememberedIndex: the
    // strike's index before, -1 for none); none for a window without one.
    std::function<void(int rememberedIndex)> OptionMonthChanged;
    // The complex option product's change, run by a refresh of a market other than futures.
    std::function<void()> ComplexProductChanged;
};

struct TProductListStyle {
    // The product listed last keeps its month lists unless forced, and the contract months' flag
    // forces; without, that flag sorts the contracts by expiry, and an unsorted list goes by text.
    bool KeepsListedProduct = true;
    // The option months without a product are not filled (else the window's source picks one).
    bool OptionMonthsNeedProduct = true;
    // An option month list without the remembered month falls back to its first entry (else to
    // the default month).
    bool OptionMonthFallsBackToFirst = false;
    // A weekly month's strikes are only those of contracts whose month carries the week's tag.
    bool WeeklyStrikesByTag = true;
    // A strike list without the remembered strike falls back to its first entry (else the middle).
    bool StrikeFallsBackToFirst = false;
    // The month's change keeps the strike shown only when the form itself is the sender.
    bool StrikeKeptOnlyForWindow = true;
    // A refresh after a market's order symbols changed rebuilds the month lists whatever the
    // market (else only for futures: stocks nothing, other markets the complex product).
    bool RefreshesEveryMarket = false;
};

// Adds the option products (their names, the product records as objects) to combo, with a
// separator entry of text between two variants.
void FillOptionProducts(const TItemList& products, TComboBox* combo, const std::string& separator);

TProductListStyle OrderFormProductListStyle();
TProductListStyle AlertFormProductListStyle();

class TProductLists {
public:
    TProductLists(TProductListLinks links, TProductListStyle style);
    TProductLists(const TProductLists&) = delete;
    TProductLists& operator=(const TProductLists&) = delete;

    // Futures contract months of a product into months; flag: see the style.
    void FillContractMonths(records::ProductRecord* product, TComboBox* months, bool flag);
    void FillOptionMonths(records::ProductRecord* product, TComboBox* months, bool force);
    // Strikes of a product's month (yyyymm) into strikes, and the month's call and put contracts.
    void FillOptionStrikes(records::ProductRecord* product, std::int32_t month, TComboBox* strikes,
                           TComboBox* monthCombo);
    // The option month changed: the strikes are rebuilt.
    void ComboBox212Change(TComponent* sender);
    // The order symbols of a market changed.
    void RefreshMonthLists(std::int32_t market);

    // The month list order: longer texts first, then ascending without regard to case.
    static bool MonthTextBefore(const std::string& a, const std::string& b);
    // Sort compare of strike texts read as numbers: 1, 0 or -1; 0 when either is no number.
    static int CompareNumericTexts(const std::vector<std::string>& list, int a, int b);

protected:
    // The futures and option month lists of the shown products (force: also for the product
    // listed last), then the option month's change.
    void FillDerivativeMonths(bool force);
    // A filled month list's remembered month, else its default one.
    static void SelectMonth(TComboBox* months, const std::string& remembered);

private:
    TProductListLinks lists_;
    TProductListStyle style_;
};

} // namespace orderpanels
