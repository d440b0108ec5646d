// TMFontForm "字型設定": the font dialog of TypeFace. The user picks a face (the scalable faces
// of the font database), a style, a size and sees a sample; the choice is written into a font
// object of the caller's (the target). Shown floating by ExeModal (one dialog, closed when it
// loses the focus) or embedded into a caller's page by ShowExecute (no button panel).
#pragma once

#include "common/contracts/fontnotices.h"
#include "mdichild/mdichild.h"
#include "platform/ui/colors.h"

#include <memory>
#include <string>
#include <vector>

class TBitBtn;
class TEdit;
class TFont;
class TLabel;
class TListBox;
class TPanel;

// Style codes of the style list.
inline constexpr int StyleCodeBold = 0;
inline constexpr int StyleCodeItalic = 1;
inline constexpr int StyleCodeBoldItalic = 2;
inline constexpr int StyleCodeRegular = 99;

// The sizes a scalable face offers.
const std::vector<int>& ScalableFontSizes();
// A fixed-size face's size in points from its logical height and internal leading at the screen's
// vertical dots per inch, rounded down.
int RasterFontPoints(int height, int internalLeading, int dotsPerInch);
// Puts points into the ascending list: before the first larger entry, skipped when equal to one.
void InsertFontSize(std::vector<int>& sizes, int points);
// The style code of a font's style: bold and italic 2, bold 0, italic 1, anything else 99.
int StyleCodeOf(const TFont& font);

class TMFontForm : public TMDIChild {
public:
    explicit TMFontForm(TComponent* owner);
    ~TMFontForm() override;

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TEdit* FontNameEdit = nullptr;
    TListBox* FontNameList = nullptr;
    TEdit* FontStyleEdit = nullptr;
    TListBox* FontStyleList = nullptr;
    TEdit* FontSizeEdit = nullptr;
    TListBox* FontSizeList = nullptr;
    TPanel* FontColorBox = nullptr;
    TPanel* SamplePanel = nullptr;
    TPanel* PanelBtnCollection = nullptr;
    TBitBtn* BtnOK = nullptr;
    TBitBtn* BtnCancel = nullptr;
    TBitBtn* DefaultFontBtn = nullptr;

    void FontNameListClick(TComponent* sender);
    void FontStyleListClick(TComponent* sender);
    void FontSizeListClick(TComponent* sender);
    void FontNameEditChange(TComponent* sender);
    void FontStyleEditChange(TComponent* sender);
    void FontSizeEditChange(TComponent* sender);
    void BtnOKClick(TComponent* sender);
    void BtnCancelClick(TComponent* sender);
    void DefaultFontBtnClick(TComponent* sender);

    // The request's font, tag and callback (ExeModal); a null request changes nothing.
    void TakeRequest(const TFontRequest* request);
    TFont* Target() const { return target_; }
    std::intptr_t RequestTag() const { return tag_; }
    // The font becomes the target and the controls show it (nothing for null).
    void LoadFromFont(TFont* font);
    // The current choice into font (nothing for null, or when the size is no whole number).
    void ApplyToFont(TFont* font) const;
    // The embedded look: no border, no button panel, filling parent.
    void EmbedInto(QWidget* parent);
    // The colour the colour box shows (never editable).
    TColor ChosenColor() const { return color_; }

    // The faces listed (sorted) and the sizes of one face, as the lists are filled.
    void LoadFontNames();
    void LoadFontSizes(const std::string& face);

protected:
    void DoShow() override;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void MDIChildCreate();
    void MDIChildClose(TCloseAction& action);
    void MDIChildDestroy();
    void UpdateSample();
    void NotifyOwner();
    void SendNotice(std::uint8_t action);
    void SelectStyleCode(int code);
    int SelectedStyleCode() const;

    TFont* target_ = nullptr;
    std::unique_ptr<TFont> working_;
    std::intptr_t tag_ = 0;
    TFontNoticeProc callback_ = nullptr;
    TColor color_ = 0;
    HMODULE library_ = 0;
    bool loading_ = false; // the controls are being filled from a font: no owner notices
};
