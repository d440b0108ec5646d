// TSetupTickerWall: the quote board's set-up dialog ("看盤設定"), one per process. It lets the
// user hide a board window's tab strip and show one chosen board alone in it: the choice goes to
// the window it was opened for as message 1031.
#pragma once

#include "platform/ui/form.h"

#include <memory>
#include <string>

class TButton;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TLabel;
class TList;
class TPanel;
class TTickerWallTitle;
class TVantoroPlatform;

class TSetupTickerWall : public TForm {
public:
    explicit TSetupTickerWall(TComponent* owner);
    ~TSetupTickerWall() override;

    TPanel* Panel1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TLabel* Label1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TBitBtn* Button1 = nullptr;

    // Aims the dialog at a page frame: its window gets the next choice, and the dialog moves to
    // the frame's place.
    void Attach(TForm* frame);
    HWND Target() const { return target_; }

    void FillBoardChoice();
    void CheckBox1Click();
    void Button1Click();

private:
    void FormCreate();
    void FormDestroy();

    std::unique_ptr<TVantoroPlatform> platform_;
    std::string rootFolder_;
    std::unique_ptr<TTickerWallTitle> titleLoader_;
    TList* titleList_ = nullptr;
    HWND target_ = 0;
};
