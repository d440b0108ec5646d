// TOptionChain: the options a board shows, each resolved once (its strike, side, expiry, underlying
// and its product's parameters, as TOption reads them) and kept while its record still says the
// same; each refresh of the board then reads each underlying's price once and prices the chain's
// rows in one pass (the call and the put of a strike together), and the cells read the figures.
#pragma once

#include "common/options/optionpricing.h"
#include "common/records/codepagetext.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace records {
struct TQuoteSymbolRecord;
}
class TOption;
class TSymbol;

class TOptionChain {
public:
    TOptionChain();
    ~TOptionChain();
    TOptionChain(const TOptionChain&) = delete;
    TOptionChain& operator=(const TOptionChain&) = delete;

    // A refresh of the board: the given options priced now, from each underlying's price read
    // once. Until the refresh ends the figures of the options it priced (and of any other asked
    // meanwhile) stand for that moment; outside a refresh every figure asked is priced from the
    // prices of that moment. Refreshes may nest: the outermost one's moment stands.
    class Refresh {
    public:
        Refresh(TOptionChain& chain, records::TQuoteSymbolRecord* const* records, std::size_t count);
        ~Refresh();
        Refresh(const Refresh&) = delete;
        Refresh& operator=(const Refresh&) = delete;

    private:
        TOptionChain& chain_;
    };

    // A field of the option model (481 to 497 but 496) as TOption::GetValue gives it. Inline for
    // the premium and the Greeks of a refresh's options asked in the order it was given them.
    double GetValue(records::TQuoteSymbolRecord* record, int id)
    {
        const unsigned figure = static_cast<unsigned>(id - 481);
        if (figure < 6 && depth_ > 0) {
            if (cursor_ < shown_.size() && shown_[cursor_].record == record)
                return shown_[cursor_].figures[figure];
            if (cursor_ + 1 < shown_.size() && shown_[cursor_ + 1].record == record)
                return shown_[++cursor_].figures[figure];
        }
        return LookUpValue(record, id);
    }
    // The same field as TOption::GetText gives it (trimZeros as TSymbol::SetTrimZeros).
    records::CodePageText GetText(records::TQuoteSymbolRecord* record, int id, bool trimZeros = false);
    // The premium or a Greek of the open refresh's option asked in its order, with the decimals
    // GetText prints it with untrimmed (FixedText prints it so): false for any other, and for a
    // figure whose text is GetText's empty one. Inline: a board asks it for every such cell.
    bool ShownFigure(records::TQuoteSymbolRecord* record, int id, double& value, int& decimals)
    {
        const unsigned figure = static_cast<unsigned>(id - 481);
        if (figure >= 6 || depth_ == 0)
            return false;
        if (!(cursor_ < shown_.size() && shown_[cursor_].record == record)) {
            if (!(cursor_ + 1 < shown_.size() && shown_[cursor_ + 1].record == record))
                return false;
            ++cursor_;
        }
        const Shown& s = shown_[cursor_];
        value = s.figures[figure];
        decimals = figure == 0 ? s.decimals : 4;
        return s.priced && value != 0.0 && !IsNoNumber(value);
    }

    // Options resolved so far (each once, and again when its record changed).
    std::size_t Resolved() const { return resolutions_; }

private:
    struct Entry;
    struct Pair;
    struct Underlying;
    struct Source;
    struct PairIndex;

    double LookUpValue(records::TQuoteSymbolRecord* record, int id);
    void Begin(records::TQuoteSymbolRecord* const* records, std::size_t count);
    void End();
    // The option's entry, resolved when new or when its record no longer says what it was
    // resolved from.
    // hint: the record's entry when the caller knows it (-1: looked up).
    Entry& EntryOf(records::TQuoteSymbolRecord* record, std::int32_t hint = -1);
    // The record's entry found in the slots, or made and resolved.
    std::int32_t LookUpEntry(records::TQuoteSymbolRecord* record);
    void Resolve(Entry& entry);
    std::int32_t UnderlyingOf(records::TQuoteSymbolRecord* record);
    std::int32_t PairOf(std::int32_t underlying, double K, double T, double r, double q, double sigma);
    // The price the option model prices the entry's option at this moment (0: none).
    double PriceOfUnderlying(const Entry& entry);
    // Takes the entry's row to this moment's underlying price: true when its figures are to be
    // priced at it (Pair::S).
    bool Reprices(const Entry& entry);
    // Prices the entry's row at this moment unless it is priced already.
    void Price(const Entry& entry);
    // The entry's premium and Greeks at this moment (zeros: nothing priced).
    void FiguresOf(const Entry& entry, double (&figures)[6]) const;
    // The working option attached to the record (once a moment).
    TOption& Fallback(records::TQuoteSymbolRecord* record);
    void NextMomentUnlessRefreshing();
    // A field the chain answers itself, of an entry priced at this moment.
    double ValueOf(const Entry& entry, int id) const;

    // The options of the open refresh in the order it was given them, with their premium and
    // Greeks: the board's cells ask for them in that order, each option's one after another.
    struct Shown {
        records::TQuoteSymbolRecord* record;
        double figures[6];
        bool priced; // at an underlying price
        std::uint16_t decimals; // the premium's
    };
    std::vector<Shown> shown_;
    // A refresh's work lists: its options' entries in order, the rows it prices, their inputs
    // and where their figures go (kept to keep their room).
    std::vector<std::int32_t> order_;
    std::vector<std::int32_t> lastOrder_; // the entry at each place of the last refresh (-1: none)
    std::vector<std::int32_t> toPrice_;
    std::vector<TBlackScholesInputs> inputs_;
    std::vector<TBlackScholesCallPut*> priced_;
    std::size_t cursor_ = 0;
    std::vector<Entry> entries_;
    std::vector<Source> sources_; // each entry's, apart: only a refresh's first look reads them
    std::vector<std::int32_t> slots_; // open addressing by record address: an entry's index + 1
    std::vector<Pair> pairs_;
    std::vector<Underlying> underlyings_;
    std::unique_ptr<PairIndex> pairIndex_;
    std::unique_ptr<TOption> resolver_;
    std::unique_ptr<TOption> fallback_;
    records::TQuoteSymbolRecord* fallbackRecord_ = nullptr;
    std::uint32_t fallbackMoment_ = 0;
    std::int32_t lastEntry_ = -1; // the cells of an option are asked one after another
    std::uint32_t moment_ = 0; // one per refresh, and one per figure asked outside a refresh
    int depth_ = 0; // refreshes open
    std::size_t resolutions_ = 0;
};
