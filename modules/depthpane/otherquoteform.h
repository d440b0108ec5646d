// TOtherQuoteForm: one symbol's best five bids and asks ("五檔報價") under a line of its last
// price, change and volume. The window follows the symbol typed into it or sent to it (the host's
// symbol message, a linked window's symbol, the composite window that hosts it) and keeps it in
// its saved state; without one it says what to type. Everything is drawn; there are no controls.
#pragma once

#include "mdichild/mdichild.h"

#include <memory>
#include <string>
#include <vector>

class TFollowedSymbol;
class TStream;
class TSymbol;
struct TWMKey;

class TOtherQuoteForm : public TMDIChild {
public:
    static constexpr int kLevels = 5;
    static constexpr const char* kAdvice = "請輸入商品代碼，顯示其最佳五檔買賣報價";

    explicit TOtherQuoteForm(TComponent* owner);
    ~TOtherQuoteForm() override;

    void ImportParam(TStream* params);
    void ExportParam(TStream* params);
    void GoSleep() { }
    void WakeUp() { }
    void ShortCutEvent(TWMKey*, bool*) { }

    TFollowedSymbol& Followed() { return *followed_; }
    // The five levels as shown, best first: bid size, bid, ask, ask size ("" without a value).
    struct Level {
        std::string bidSize, bid, ask, askSize;
    };
    std::vector<Level> Levels();

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SymbolChanged();
    void TraceBook();

    std::unique_ptr<TFollowedSymbol> followed_;
    std::unique_ptr<TSymbol> symbol_;
    bool traced_ = false;
};

extern "C" TOtherQuoteForm* _OtherQuoteForm;
