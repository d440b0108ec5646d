// The loaders of the quote board's kinds, one class a kind or a family of kinds that load
// alike (the kind table in boardloader.cpp says which kind takes which). Their sources go by
// family: boardloader_lists.cpp (the boards of one content object or board file),
// boardloader_quotegroups.cpp (the industry, international and ranking boards),
// boardloader_accounts.cpp (the alert and position boards), boardloader_options.cpp (the T
// boards), boardloader_strike.cpp (the strike board) and boardloader_underlyings.cpp (the
// stock-futures and 2018 futures boards).
#pragma once

#include "modules/tickerwall/boardloader.h"

#include <memory>
#include <string>
#include <vector>

class TContentObj;
class TFuture2018;
class TLoadFileObj;
class TTwFutdsUseObj;
namespace records {
struct TQuoteSymbolRecord;
} // namespace records

// ---- the boards of one content object or board file ----

// A board of one list of symbols, loaded in one step and again when its content object
// reports new symbols.
class TSymbolsBoard : public TBoardLoader {
public:
    using TBoardLoader::TBoardLoader;
    void FirstLoad() override { Symbols(); }
    virtual void Symbols() = 0;

protected:
    void ContentChanged(int type) override;
};

// FUTURE and FSPREAD: every symbol of one list object; the category box stays empty.
class TListObjectBoard : public TSymbolsBoard {
public:
    using TSymbolsBoard::TSymbolsBoard;
    void FirstLoad() override;
};

// FUTURE: the futures of the day or night session.
class TFutureBoard : public TListObjectBoard {
public:
    using TListObjectBoard::TListObjectBoard;
    void FuturesSessionChanged(bool byClick) override;
    void Symbols() override;
    // Its categories are the settings file's: each is tried.
    bool ChooseCategoryOf(records::TQuoteSymbolRecord* record) override { return TryCategoryBoxes(record); }
};

// FSPREAD: the futures spreads.
class TSpreadBoard : public TListObjectBoard {
public:
    using TListObjectBoard::TListObjectBoard;
    void Symbols() override;
};

// POSITION: the symbols of the positions' board file.
class TPositionBoard : public TSymbolsBoard {
public:
    using TSymbolsBoard::TSymbolsBoard;
    void FirstLoad() override;
    bool KeepsRowsOnCategory() const override { return true; }
    void Symbols() override;
};

// CME, INTFUTURE, QRXFUTQ and TWOTC4: a market content object's categories, sub-items and
// symbols in three steps.
class TMarketBoard : public TBoardLoader {
public:
    using TMake = std::unique_ptr<TContentObj> (*)(TFormCateData& form);
    // The form's member that keeps the kind's content object and how it is made; a board
    // whose categories come again with the boards' notice (TWOTC4) says so.
    TMarketBoard(TFormCateData& form, int kind, std::unique_ptr<TContentObj> TFormCateData::*member, TMake make,
                 bool categoriesOnNotice);
    void FirstLoad() override { Categories(); }
    void CategoryChanged() override { SubItems(); }
    void SubCategoryChanged() override { Symbols(); }
    void QuoteNotice(int format, int subtype, int value, WPARAM wParam) override;
    // The categories into the first box, its sub-items into the second, the symbols of the
    // second box's choice; without the content object the categories come first.
    virtual void Categories();
    virtual void SubItems();
    virtual void Symbols();

protected:
    void ContentChanged(int type) override;
    TContentObj* ShownContent() const override;
    TContentObj& Content();

private:
    // The content object once it is made; null when the categories were loaded instead.
    TContentObj* ContentOrCategories();
    std::unique_ptr<TContentObj> TFormCateData::*member_;
    TMake make_;
    bool categoriesOnNotice_;
};

// TWGRP: the industry groups of the two markets.
class TTwGrpBoard : public TBoardLoader {
public:
    using TBoardLoader::TBoardLoader;
    void FirstLoad() override;
    void CategoryChanged() override { SubItems(); }
    void SubCategoryChanged() override { Symbols(); }
    void SubItems();
    void Symbols();
};

// INVEST and SELECTION: one box of groups of a board file.
class TFileBoard : public TBoardLoader {
public:
    using TBoardLoader::TBoardLoader;
    void FirstLoad() override { Groups(); }
    void CategoryChanged() override { Symbols(); }
    virtual void Groups();
    virtual void Symbols();

protected:
    void ContentChanged(int type) override;
    virtual TLoadFileObj& Content();
};

// PROFILE: the self-edited boards, their groups in the box or as tabs.
class TProfileBoard : public TFileBoard {
public:
    using TFileBoard::TFileBoard;
    bool HintsLongCategory() const override { return true; }
    void CategoryChanged() override;
    void TabChanged() override;
    void BoardMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Groups() override;
    void Symbols() override;
    // The chosen group's symbols again.
    virtual void ReloadGroup() { Symbols(); }

protected:
    TLoadFileObj& Content() override;
};

// QJUSESELFBOARD: one self-edited board of the title's number.
class TUKProfileBoard : public TSymbolsBoard {
public:
    using TSymbolsBoard::TSymbolsBoard;
    void Symbols() override;
};

// NEWLOADFILE: the named board file's groups and symbols.
class TNewFileBoard : public TBoardLoader {
public:
    using TBoardLoader::TBoardLoader;
    void FirstLoad() override { Categories(); }
    void CategoryChanged() override { Symbols(); }
    void Categories();
    virtual void Symbols();
};

// TWFT and TWGRPFSPREAD: the stock entry's content object, or with a box the index entry's
// list object (FUTURE, FSPREAD) and the stock entry, each as the box picks it.
class TEntryBoard : public TBoardLoader {
public:
    struct TEntries {
        const char* IndexCaption;
        int IndexKind;
        const char* StockCaption;
        // The box is filled only for a title that has one (else always).
        bool BoxByTitle;
    };
    TEntryBoard(TFormCateData& form, int kind, const TEntries& entries);
    void FirstLoad() override;
    void CategoryChanged() override;
    // The rows of the box's entry (its index kind or the board's own).
    virtual void LoadEntry(int objectKind);

protected:
    void ContentChanged(int type) override;
    // The entries' objects made, each on first use; the rows of each entry.
    virtual void MakeEntries() = 0;
    virtual void ListIndexEntry() = 0;
    virtual void ListStockEntry() = 0;
    bool OnStockEntry() const;

private:
    TEntries entries_;
};

// TWFT: the stock futures, or with a box the index futures and the stock futures.
class TTwftBoard : public TEntryBoard {
public:
    TTwftBoard(TFormCateData& form, int kind);
    void RequestContents() override;
    void ReloadContents() override;

protected:
    void MakeEntries() override;
    void ListIndexEntry() override;
    void ListStockEntry() override;
};

// TWGRPFSPREAD: the stock-futures spreads, or with a box the index and the stock spreads.
class TSpreadGroupBoard : public TEntryBoard {
public:
    TSpreadGroupBoard(TFormCateData& form, int kind);
    void ContentReported(int type, int kind) override;
    void RequestContents() override;
    void ReloadContents() override;
    void FuturesSessionChanged(bool byClick) override;

protected:
    void MakeEntries() override;
    void ListIndexEntry() override;
    void ListStockEntry() override;
};

// NEWFUTURE: the futures board of the day session, or the night session's futures.
class TNewFutureBoard : public TSymbolsBoard {
public:
    using TSymbolsBoard::TSymbolsBoard;
    void FuturesSessionChanged(bool byClick) override { Symbols(); }
    void Symbols() override;

protected:
    TContentObj* ShownContent() const override;
};

// WARRANTBOARD: the warrants the page frame handed over.
class TWarrantBoard : public TBoardLoader {
public:
    using TBoardLoader::TBoardLoader;
    void FirstLoad() override { Rows(); }
    // Before any warrant list came the board keeps what it has; an empty list empties it.
    void Rows();
};

// TECHLINE: the K-bar chart window in place of the grid.
class TChartBoard : public TBoardLoader {
public:
    using TBoardLoader::TBoardLoader;
    TBoardShape Shape() const override { return TBoardShape::Chart; }
};

// ---- the industry, international and ranking boards ----

// INDUSTRY: the industry groups and their symbols.
class TIndustryBoard : public TBoardLoader {
public:
    using TBoardLoader::TBoardLoader;
    void FirstLoad() override;
    void CategoryChanged() override;
    void SubCategoryChanged() override;
    ~TIndustryBoard() override;
    void Leave() override;
    // The group and sub-group that list the record, found in the groups' contents before a box
    // changes; groups whose contents never came are asked for, and the record is shown when one
    // of them lists it (AwaitsChosenSymbol meanwhile).
    bool ChooseCategoryOf(records::TQuoteSymbolRecord* record) override;
    bool AwaitsChosenSymbol() const override { return waiting_ != nullptr; }
    void QuoteNotice(int format, int subtype, int value, WPARAM wParam) override;
    // The groups into the first box (its saved item chosen), the sub-groups of its choice into
    // the second, the symbols of the second box's choice; without the content object the
    // later steps make it and start with the groups.
    virtual void FillGroupCategories();
    virtual void FillGroupSubCategories();
    virtual void FillGroupSymbols();

private:
    // Chooses the group whose contents hold the record; the groups whose contents never came
    // go to missing.
    bool PickGroupOf(const records::TQuoteSymbolRecord* record, std::vector<records::TBoardContents*>* missing);
    void AskedContentsCame(records::TBoardContents* contents);
    void StopWaiting();

    records::TQuoteSymbolRecord* waiting_ = nullptr;
    std::vector<records::TBoardContents*> asked_;

protected:
    void ContentChanged(int type) override;
};

// INTERNATIONAL: the foreign markets' futures.
class TInternationalBoard : public TBoardLoader {
public:
    using TBoardLoader::TBoardLoader;
    void FirstLoad() override;
    void CategoryChanged() override;
    void SubCategoryChanged() override;
    void QuoteNotice(int format, int subtype, int value, WPARAM wParam) override;
    // The markets into the box, then the futures of the market chosen (SGX's by type and
    // SETMON, the others' as the finder lists them).
    void FillInternationalMarkets();
    virtual void FillInternationalBoard();
};

// POTENIALITY: the rankings of the quote server's billboards.
class TRankingBoard : public TBoardLoader {
public:
    using TBoardLoader::TBoardLoader;
    void FirstLoad() override;
    void CategoryChanged() override;
    void SubCategoryChanged() override;
    void Leave() override;
    void QuoteNotice(int format, int subtype, int value, WPARAM wParam) override;
    void Tick() override;
    // The billboards' group heads as groups in the first box (the launched board on its hot
    // list), the items of the chosen group in the second, and the chosen item's billboard
    // opened for the form's window with its ranking as the rows.
    virtual void FillRankingGroups();
    virtual void FillRankingItems();
    virtual void OpenRankingBillboard();
    // "更新時間 hh:mm:ss" of the shown billboard's last update.
    std::string UpdateTimeCaption() const;

private:
    void ShowUpdateTime(bool countFromStart);
    // The shown billboard's symbols added to the rows; false when it has no items to give.
    bool ListBillboardItems();
    // The group heads of the billboards, by their sequence.
    std::vector<void*> groupHeads_;
};

// ---- the alert and position boards ----

// WARN: the symbols of the alarm conditions.
class TAlertBoard : public TSymbolsBoard {
public:
    using TSymbolsBoard::TSymbolsBoard;
    // Entry i of AlarmItems and of RowItems belong to one alarm: an item without its symbol
    // adds neither, so later rows keep their own alarm's state.
    void Symbols() override;
};

// NEWPOSITION (庫存): the positions of the account chosen in the account box.
class TReserveBoard : public TBoardLoader {
public:
    using TBoardLoader::TBoardLoader;
    bool KeepsRowsOnCategory() const override { return true; }
    void BoardMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void ContentChanged(int type) override;
};

// ---- the T boards ----

// What every T board shares: the chain's notices and its layout.
class TOptionChainBoard : public TBoardLoader {
public:
    using TBoardLoader::TBoardLoader;
    TBoardShape Shape() const override { return TBoardShape::TBoard; }
    void QuoteNotice(int format, int subtype, int value, WPARAM wParam) override;
    void Relayout(bool doRegister) override;
    // The calls and puts of the month chosen in the second box, the underlying registered with
    // the first call, and the board laid out.
    virtual void SplitOptionChain();

protected:
    // The boards' contents changed (the quote notice 9/16 with its value).
    virtual void BoardsChanged(int /*value*/) { }
};

// OPTION: the TAIFEX options by product and month, day or night session.
class TOptionBoard : public TOptionChainBoard {
public:
    using TOptionChainBoard::TOptionChainBoard;
    void FirstLoad() override;
    void CategoryChanged() override;
    void SubCategoryChanged() override;
    void OptionSessionChanged(bool byClick) override;
    // The product of the record's commodity, then its month.
    bool ChooseCategoryOf(records::TQuoteSymbolRecord* record) override;
    // The products of the session shown (the last one chosen picked again), and the chosen
    // product's chain with its months.
    virtual void FillOptionProducts();
    virtual void FillOptionChainSymbols();

protected:
    void ContentChanged(int type) override;
    void BoardsChanged(int value) override;
};

// QuorOPTION and EUREXOPTION: the chains of a foreign content object, refilled on its report
// of symbols and loaded anew on its report of categories.
class TForeignOptionBoard : public TOptionChainBoard {
public:
    TForeignOptionBoard(TFormCateData& form, int kind, std::unique_ptr<TContentObj> TFormCateData::*content);
    // The chain of the product chosen in the first box (its months in the second box) and the
    // calls and puts of the chosen month.
    virtual void FillChain() = 0;
    virtual void SplitChain() = 0;

protected:
    void ContentChanged(int type) override;
    TContentObj* ShownContent() const override;
    void BoardsChanged(int value) override;

private:
    std::unique_ptr<TContentObj> TFormCateData::*content_;
};

// QuorOPTION: the foreign options of one content object.
class TQuorOptionBoard : public TForeignOptionBoard {
public:
    TQuorOptionBoard(TFormCateData& form, int kind);
    void FirstLoad() override;
    void CategoryChanged() override;
    void SubCategoryChanged() override;
    // The content object's products in the first box, then the chain.
    virtual void FillProducts();
    void FillChain() override;
    void SplitChain() override;
};

// EUREXOPTION: the Eurex options by product group, product and month.
class TEurexOptionBoard : public TForeignOptionBoard {
public:
    TEurexOptionBoard(TFormCateData& form, int kind);
    void FirstLoad() override;
    void CategoryChanged() override;
    void SubCategoryChanged() override;
    void GroupChanged() override;
    // The product groups in the level box, the chosen group's products in the first box, then
    // the chain.
    void FillGroups();
    virtual void FillProducts();
    void FillChain() override;
    void SplitChain() override;
};

// OPTION2018 and OPTSTK2018: the options of an underlying from the category table.
class TOption2018Board : public TOptionChainBoard {
public:
    using TOptionChainBoard::TOptionChainBoard;
    void FirstLoad() override;
    bool FollowsCategoryBox() const override { return false; }
    void CategorySelected() override;
    bool FollowsEmptySubCategory() const override { return true; }
    void SubCategoryChanged() override;
    void Leave() override;
    void OptionSessionChanged(bool byClick) override;

protected:
    void ContentChanged(int type) override;
    TContentObj* ShownContent() const override;
};

// ---- the strike board ----

// OPTIONCHANGE1: one strike of one underlying across the contract months.
class TStrikeBoard : public TBoardLoader {
public:
    using TBoardLoader::TBoardLoader;
    TBoardShape Shape() const override { return TBoardShape::StrikeBoard; }
    void FirstLoad() override;
    void CategoryChanged() override;
    void SubCategoryChanged() override;
    void QuoteNotice(int format, int subtype, int value, WPARAM wParam) override;
    void Relayout(bool doRegister) override;
    // The model's underlyings into the first box (the page's saved one chosen), the chosen
    // underlying's strikes into the second (the first above the underlying's last price) and
    // the board built; an empty list empties the board.
    void LoadStrikeBoardUnderlyings();
    virtual void LoadStrikeBoardStrikes();
};

// ---- the underlying bars ----

// TWFXFUTDS: the stock futures of an underlying searched by code or name.
class TStockFuturesBoard : public TBoardLoader {
public:
    using TBoardLoader::TBoardLoader;
    void FirstLoad() override;
    void RequestContents() override;
    void ReloadContents() override;
    void Leave() override;
    void BoardMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void UnderlyingEntered() override { Search(nullptr, true); }
    void MonthChanged() override;
    // The stock futures of the record's underlying, or of the box's typed code or name (open:
    // the underlying is opened too): its months, its recent place and its rows; a search
    // without a match says so on the grid.
    virtual void Search(records::TQuoteSymbolRecord* record, bool open);

protected:
    void ContentChanged(int type) override;

private:
    // The contract months of the underlying chosen (the month shown kept), and the month's
    // stock futures as the rows.
    void LoadMonths();
    void LoadSymbols();
    // The months of the underlying chosen into the month box.
    void ListMonths(TTwFutdsUseObj& futds);
};

// FUTURE2018 and FUTSTK2018: the futures of an underlying from the category table.
class TFutures2018Board : public TBoardLoader {
public:
    using TBoardLoader::TBoardLoader;
    void FirstLoad() override;
    void Leave() override;
    void FuturesSessionChanged(bool byClick) override;
    void MonthChanged() override;

protected:
    void ContentChanged(int type) override;
    TContentObj* ShownContent() const override;
};
