// TMDICOptCal: the option calculator, an MDI child that prices a European call and put with their
// Greeks from typed inputs and solves the implied volatility of a premium. Its inputs persist in
// Config/StrikeMath.Ini from one window to the next; its param stream carries nothing.
#pragma once

#include "mdichild/mdichild.h"

#include <string>

class TAdvStringGrid;
class TBitBtn;
class TEdit;
class TLabel;
class TRadioButton;

class TMDICOptCal : public TMDIChild {
public:
    explicit TMDICOptCal(TComponent* owner);

    TLabel* Label1 = nullptr; // 歐式選擇權理論價格計算方式
    TLabel* Label2 = nullptr; // 標的指數現貨價格
    TLabel* Label3 = nullptr; // 履約價格
    TLabel* Label4 = nullptr; // 波動率%
    TLabel* Label5 = nullptr; // 無風險利率%
    TLabel* Label6 = nullptr; // 現金股利率%
    TLabel* Label7 = nullptr; // 存續期間
    TLabel* Label8 = nullptr; // 天
    TLabel* Label9 = nullptr; // 計算理論價格
    TLabel* Label10 = nullptr; // 計算隱含波動率
    TLabel* Label11 = nullptr; // 權利金
    TLabel* Label12 = nullptr; // 隱含波動率
    TLabel* Label13 = nullptr; // %
    TEdit* EditQuote = nullptr;
    TEdit* EditStrike = nullptr;
    TEdit* EditIv = nullptr;
    TEdit* EditRate = nullptr;
    TEdit* EditCRate = nullptr;
    TEdit* EditDays = nullptr;
    TBitBtn* Button1 = nullptr;
    TAdvStringGrid* StringGrid1 = nullptr;
    TRadioButton* RButtonCall = nullptr;
    TRadioButton* RButtonPut = nullptr;
    TEdit* EditPrem = nullptr;
    TBitBtn* Button2 = nullptr;
    TEdit* EditIIV = nullptr;

    void Button1Click(TComponent* sender);
    void Button2Click(TComponent* sender);

    // Config/StrikeMath.Ini.
    static std::string SettingsFile();

private:
    void MDIChildCreate();
    void MDIChildDestroy();
    // The typed inputs: days as leading digits, the rest as whole numbers.
    struct TInputs {
        double Days = 0, S = 0, K = 0, Sigma = 0, Rate = 0, Dividend = 0;
    };
    // The shared checks of both buttons, in their order; false after the refusal (a zero input or
    // the conversion error of one that is no number) was shown and the edit focused.
    bool ReadInputs(TInputs& inputs);
    bool ReadInput(TEdit* edit, double& value);
    void Refuse(TEdit* edit, const char* text);
};

// The single window of Execute (strikemath.cpp); null until it is made and again once it is gone.
extern "C" TMDICOptCal* MDICOptCal;
