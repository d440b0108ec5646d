// TMDICCalc: the real-time calculator "即時計算機". The user types a formula over the quote fields
// of one symbol (or picks fields from the list and operators from the keypad) and reads the
// result, recomputed at every quote update of the symbol. The window's state lives in
// Config/Calculator.ini under the application root.
#pragma once

#include "mdichild/mdichild.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TEdit;
class TListBox;
class TOption;
class TPanel;
class TQuoteCalculator;
class TSpeedButton;
class TTrackBar;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

// The result text of a value of a kind with this many decimals: the value nudged by half a unit
// of the next decimal away from zero and cut, with thousands separators; "是"/"否" for a truth
// value; "算式有問題" for no result.
std::string CalculatorResultText(double value, std::uint8_t kind, int decimals);

// The request the symbol picker takes: four 32-bit values.
struct TCollectSymbolRequest {
    std::int32_t Kind; // 17
    std::int32_t Callback; // see SSBtnClick
    std::int32_t Window;
    std::int32_t Flags; // -1
};
static_assert(sizeof(TCollectSymbolRequest) == 16);

class TMDICCalc : public TMDIChild {
public:
    explicit TMDICCalc(TComponent* owner);
    ~TMDICCalc() override;

    TEdit* Edit4 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit3 = nullptr;
    TSpeedButton* SSBtn = nullptr;
    TSpeedButton* SBExec = nullptr;
    TTrackBar* TrackBarDecimal = nullptr;
    TEdit* Edit2 = nullptr;
    TPanel* Panel1 = nullptr;
    TListBox* ListBox1 = nullptr;

    static constexpr int KeypadCount = 29;
    const std::array<TSpeedButton*, KeypadCount>& Keypad() const { return keypad_; }

    void Edit1Change(TComponent* sender);
    void Edit3Change(TComponent* sender);
    void Edit1KeyPress(TComponent* sender, WORD& key, TShiftState shift);
    void Edit1Click();
    void ListBox1Click(TComponent* sender);
    void BtnClick(TComponent* sender);
    void SSBtnClick(TComponent* sender);
    void SBExecClick(TComponent* sender);
    void TrackBarDecimalChange(TComponent* sender);
    void MDIChildResize();

    records::TQuoteSymbolRecord* SymbolRecord() const { return record_; }
    TQuoteCalculator* Engine() const { return engine_.get(); }
    std::string IniFile() const;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void MDIChildCreate();
    void MDIChildDestroy();
    void CreateKeypad();
    void FillFieldList();
    void ReadSettings();
    void WriteSettings();
    void LookUpSymbol(const std::string& code);
    void TakeSymbol(records::TQuoteSymbolRecord* record);
    void RegisterQuotes();
    void UnregisterQuotes();
    void DeleteOneCharacter();
    void InsertText(const std::string& text);
    void FollowCaret();

    records::TQuoteSymbolRecord* record_ = nullptr;
    HWND registeredHandle_ = 0;
    std::unique_ptr<TOption> option_;
    std::array<TSpeedButton*, KeypadCount> keypad_{};
    std::unique_ptr<TQuoteCalculator> engine_;
    std::string appRoot_;
    bool destroyed_ = false;
};
