// What TickerWall keeps once per loaded module: the bindings it makes at attach (beyond the
// common ones: the reserve library and the language library), the board view list (every page
// frame alive) and the EasyBoards list (simple-board display settings per board name, kept in
// Config/TickerWall.ini), and the exported form pointers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/wintypes.h"

class TForm;
class TFormCateView;
class TFormCateData;
class TFormEasyBoard;
class TList;
class TSetupTickerWall;
class TStringList;
class TSVCache;
class THoldLedgerInterface;
class TTongueBoxInterface;

// The exported form pointers (defined with the module's exports). TFormBoardTable's one table is
// _FormBoardTable (formboardtable.h); _FormEasyBoard is the easy board made last, cleared when
// it goes; the others that no form here fills stay empty.
extern "C" {
extern TFormCateView* _FormCateView;
extern TSetupTickerWall* _SetupTickerWall;
extern TForm* _FormCloudProfileSetup;
extern TForm* _WebSelectForm;
extern TFormCateData* _FormCateData;
extern TFormEasyBoard* _FormEasyBoard;
extern TForm* _BdContentForm;
extern TForm* _ShowPriceList;
}

namespace tickerwall {

// Attaches the common module state, then makes the reserve binding and the language binding,
// the board view list and the EasyBoards list (read from Config/TickerWall.ini). Only the first
// call does anything; the module detaches when the library is unloaded.
void Attach();
// Undoes Attach in reverse order (tests call it to start over).
void Detach();

THoldLedgerInterface* HoldLedgerBinding();
TTongueBoxInterface* TongueBinding();
// The estimators of RequestSV, one per symbol asked for; null while detached.
TSVCache* Volatilities();

// The board view list: every page frame made by ChildCreate or Execute that still exists. A
// frame leaves it when it is destroyed, however that happens.
TList* BoardViews();
void AddBoardView(TFormCateView* frame);
void RemoveBoardView(TFormCateView* frame);

// The EasyBoards settings.
TStringList* EasyBoards();
// False for an empty name (outputs untouched); otherwise the stored mode and numbers, or
// "Normal", 1, 2 for an unknown name or a value of fewer than three parts.
bool GetEasyBoard(const std::string& boardName, std::string& mode, std::int32_t& first, std::int32_t& second);
// False for an empty name. A changed value is stored and the whole list written to
// Config/TickerWall.ini; with a source grid form every board view then gets 1041.
bool SetEasyBoard(TFormCateData* source, const std::string& boardName, const std::string& mode, std::int32_t first,
                  std::int32_t second);
// Posts one message to every frame of the board view list, in list order.
void PostToBoardViews(UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace tickerwall
