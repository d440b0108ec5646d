// TFormCateData: the board grid form that each page frame holds. This is the part of it that the
// page frame and the module use: the grid whose Tag carries the kind of the board to build, the
// board switch, the titles and column sets per page, the settings the frame copies in and the
// messages the frame passes on. The whole form (panels, content objects, rows, menus) grows on
// this class; the frame relies only on what is declared here.
#pragma once

#include "mdichild/mdichild.h"
#include "modules/tickerwall/tickerwalltitle.h"

#include <cstdint>
#include <string>

class TAdvColumnGrid;
class TComboBox;
class TList;
class TPanel;
struct TWMKey;

class TFormCateData : public TMDIChild {
public:
    explicit TFormCateData(TComponent* owner);
    ~TFormCateData() override;

    // Client-aligned; its Tag is the kind of the board the next BuildBoard builds.
    TAdvColumnGrid* AdvColumnGrid1 = nullptr;
    TPanel* Panel1 = nullptr;
    // The first category box (the INDUSTRY board's groups, the option products ...).
    TComboBox* ComboBox1 = nullptr;

    // Switches the form to the board of the title (the frame has put the title's kind into the
    // grid's Tag first).
    void BuildBoard(TBoardTitle* title);
    // Takes the frame's titles (in page order) and makes sure each position has a column list.
    void SetUserColumnSets(TList* titles);
    // The host's short-cut keys for the board (paging, menu keys).
    void MDIChildShortCut(TWMKey* key, bool* handled);
    // The INDUSTRY board's launch parameter: selects the category with that id.
    void SelectCategoryById(std::int32_t categoryId);

    // The board shown.
    TBoardTitle* CurrentTitle = nullptr;
    std::string BoardKey;
    std::int32_t BoardKind = -1;
    std::int32_t PageIndex = 0;

    // The column list of each page index (TBoardColumn records, owned by the lists' holder).
    TList* Columns[MaxBoardPages] = {};
    // The frame's titles, copied by SetUserColumnSets, and their number.
    TList* Titles = nullptr;
    std::int32_t PageCount = 0;
    // The warrant list the frame last handed over for the warrant board (symbol records).
    TList* WarrantList = nullptr;

    // Settings the frame copies in.
    bool Launched = false;
    std::uint8_t StateRestored = 0;
    std::int32_t DataMode = 0;
    std::int32_t PotenialityTime = 0;
    bool SystemManager = false;
    std::int32_t PageIsButton = 0;

protected:
    // 1040 (lParam a board kind) asks the frame for the first title of that kind; 1041, quote
    // notices and the column and font reload broadcast are the board's own.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowBoardOfKind(WPARAM wParam, std::int32_t kind);
    void ClearColumns();
};
