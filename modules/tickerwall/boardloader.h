// The quote board's kinds. TFormCateData keeps the frame of a board page: the grid, the bars,
// the pages, the titles, the registrations and the cells every board shares. What a kind does
// differently is its loader's: how its boxes and rows are filled, what its content objects'
// reports and the quote notices change, how its grid is laid out and refilled, and what a
// click on it names. The form makes one loader a kind from the kind table on first use
// (boardloader.cpp) and asks the loader of the kind it shows.
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <memory>

class TContentObj;
class TFormCateData;
namespace records {
struct TBoardContents;
struct TQuoteSymbolRecord;
} // namespace records

// What a board's grid is: rows of symbols, a T board (calls, the strike column, puts), the
// strike board (one strike across the contract months) or the embedded chart.
enum class TBoardShape : std::uint8_t { List, TBoard, StrikeBoard, Chart };

class TBoardLoader {
public:
    TBoardLoader(TFormCateData& form, int kind);
    virtual ~TBoardLoader();
    TBoardLoader(const TBoardLoader&) = delete;
    TBoardLoader& operator=(const TBoardLoader&) = delete;

    int Kind() const { return kind_; }
    virtual TBoardShape Shape() const { return TBoardShape::List; }

    // ---- loading: the board switch and the boxes of the bars ----
    // The first load after the board switch has laid the bars out.
    virtual void FirstLoad() { }
    // The category box (ComboBox1): whether its change reaches the board at all (a box that
    // picks on select has its own step), whether the rows stay while it changes, its hint,
    // the change itself and the pick from its list.
    virtual bool FollowsCategoryBox() const { return true; }
    virtual bool KeepsRowsOnCategory() const { return false; }
    virtual bool HintsLongCategory() const { return false; }
    virtual void CategoryChanged() { }
    virtual void CategorySelected();
    // The second box (ComboBox2): whether an empty choice still reaches the board, and its
    // change.
    virtual bool FollowsEmptySubCategory() const { return false; }
    virtual void SubCategoryChanged() { }
    // The product-group box above the category box (ComboBoxLevel1).
    virtual void GroupChanged() { }
    // The group tabs of the page-is-button layout.
    virtual void TabChanged() { }
    // The underlying bar: the underlying box's choice or typed text confirmed (ComboBox3), and
    // its month box's change (ComboBox4).
    virtual void UnderlyingEntered() { }
    virtual void MonthChanged() { }

    // ---- the board's contents ----
    // A content object of kind `kind` reports new symbols (0), categories (1) or accounts (3):
    // a board hears its own kind's object.
    virtual void ContentReported(int type, int kind);
    // Asks the content object the board shows for its contents; takes them in again (the
    // menu's "資料重整"). Both go to ShownContent unless a board says otherwise.
    virtual void RequestContents();
    virtual void ReloadContents();
    // The board is left for one of another kind: what it holds in the shared boxes goes back.
    virtual void Leave() { }
    // The day or night session was pressed (byClick: by a click that changed it).
    virtual void FuturesSessionChanged(bool /*byClick*/) { }
    virtual void OptionSessionChanged(bool /*byClick*/) { }

    // ---- notices ----
    // A quote notice after the form did what every board does with it.
    virtual void QuoteNotice(int format, int subtype, int value, WPARAM wParam);
    // A window message of one kind's own (the reserve relay, the stock-futures hand-over, the
    // linked symbol of the self-edited board).
    virtual void BoardMessage(UINT /*msg*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { }
    // Chooses the category (and the second box's item) whose rows list the record; false, with
    // the boxes as they were, when none does. A board whose boxes would each ask the server
    // (the rankings, the market boards) chooses none.
    virtual bool ChooseCategoryOf(records::TQuoteSymbolRecord* /*record*/) { return false; }
    // Whether the board waits for contents that may list the last record it was asked for.
    virtual bool AwaitsChosenSymbol() const { return false; }
    // The one-second tick of Timer2.
    virtual void Tick();

protected:
    // The boxes' items tried in order until the rows list the record (a few dozen at most, so
    // that the search never holds the window up); the boxes go back as they were when none does.
    bool TryCategoryBoxes(records::TQuoteSymbolRecord* record);

public:
    // ---- the grid ----
    // The rows laid out again (the columns, the fonts or the display changed).
    virtual void Relayout(bool doRegister);

protected:
    // What a board does with its content object's report of its own kind.
    virtual void ContentChanged(int /*type*/) { }
    // The market content object whose contents the board shows, once it is made.
    virtual TContentObj* ShownContent() const { return nullptr; }

    TFormCateData& Form;

private:
    int kind_;
};

// The loader of a kind from the kind table; a kind outside it gets a plain list board.
std::unique_ptr<TBoardLoader> MakeBoardLoader(TFormCateData& form, int kind);
// Whether the kind's boards may show as the easy board (the kind table's mark).
bool BoardKindOffersEasyBoard(int kind);
