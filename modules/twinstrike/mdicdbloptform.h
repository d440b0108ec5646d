// TMDICDblOptForm ("多功能視窗"): the double option board. Two option board containers of
// StrikeGrid, made by form class through the host, side by side across a bevel: calls go to the
// left board, puts to the right, anything else to the board the user last pointed at. Quotes,
// links and keys reach the active board; the boards' states are kept inside this window's own
// binary state (dbloptstate.h).
#pragma once

#include "common/forms/childslot.h"
#include "mdichild/mdichild.h"

#include <QtCore/QObject>

#include <array>
#include <memory>

class TPanel;
class TStream;
class TSyncCtrl;
struct TSyncItem;
struct TWMKey;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

class TMDICDblOptForm : public TMDIChild {
public:
    TMDICDblOptForm(TComponent* owner, TFormStyle style);
    ~TMDICDblOptForm() override;

    TPanel* BevelMid = nullptr; // the framed bevel between the boards

    void LoadState(TStream* stream);
    void SaveState(TStream* stream);
    void ForwardShortCut(TWMKey* key, bool* handled);
    void SButtonSizeClick();

    // The board of an index (0 left, 1 right); null before LoadState or when its module has none.
    TForm* Board(int index) const;
    int ActiveBoard() const { return active_; }
    int LastRouted() const { return lastRouted_; }
    // Sends an option to the board of its right (a stock to the active board).
    void RouteSymbol(records::TQuoteSymbolRecord* record, bool firstPage);
    // The board under a point of the client area, as a mouse activation picks it.
    void PickActiveBoard(QPoint client);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormDestroy();
    void FormResize();
    void CreateBoards();
    void CreateBoard(int index);
    void OnSyncData(TSyncItem* item);
    LRESULT SendToBoard(int index, UINT msg, WPARAM wParam, LPARAM lParam) const;

    std::array<std::unique_ptr<TChildSlot>, 2> boards_;
    std::array<std::string, 2> streams_;
    std::unique_ptr<TSyncCtrl> sync_;
    int active_ = 0;
    int lastRouted_ = 0;
};

extern "C" TMDICDblOptForm* _MDICDblOptForm;
