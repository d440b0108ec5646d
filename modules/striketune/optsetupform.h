// TOptSetupForm "選擇權參數設定": the option pricing parameters of one option product at a time.
// It reads the product's record from StrikePrefs, shows the historical volatility StrikePrefs
// computes over the sampling days, and on "確定" stores the record there and writes the product's
// section of Config/StrikePrefs.Ini itself.
#pragma once

#include "platform/ui/form.h"

#include <cstdint>
#include <memory>
#include <string>

class QPlainTextEdit;
class TBitBtn;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPanel;
class TRadioButton;
class TRelInfo;
struct TStrikePrefsItem;

namespace records {
struct TRelInfoRecord;
} // namespace records

class TOptSetupForm : public TForm {
public:
    explicit TOptSetupForm(TComponent* owner);
    ~TOptSetupForm() override;

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TLabel* LabelIR = nullptr; // the labels of the labelled edits
    TEdit* LabeledEditIR = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TRadioButton* RadioButtonRD = nullptr;
    TEdit* LabeledEditRD = nullptr;
    TLabel* Label2 = nullptr;
    TRadioButton* RadioButtonSR = nullptr;
    TEdit* LabeledEditSR = nullptr;
    TLabel* LabelNR = nullptr;
    TEdit* LabeledEditNR = nullptr;
    TLabel* LabelTD = nullptr;
    TEdit* LabeledEditTD = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    TBitBtn* BitBtnDefault = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TBitBtn* BitBtnOk = nullptr;

    void Panel1Resize(TComponent* sender);
    void ComboBox1Select(TComponent* sender);
    void LabeledEditRDChange(TComponent* sender);
    void BitBtnDefaultClick(TComponent* sender);
    void BitBtnOkClick(TComponent* sender);

    void FillProducts();
    void LoadDefaults(const std::string& section);
    void SaveSection(const std::string& section);
    // A record stored or recomputed in StrikePrefs: the label follows when it is this product's.
    void ProductChanged(const TStrikePrefsItem* record);

    // The selected product's relation record; null without a selection.
    records::TRelInfoRecord* SelectedRelation() const;
    // The shown volatility in hundredths of a percent (the label's tag).
    int VolatilityTag() const { return volatilityTag_; }

private:
    void FormCreate();
    void FormDestroy();
    void ShowVolatility(const std::string& days, const std::string& volatility, int tag);
    std::string SectionOfSelection() const;
    std::string ProductName() const;
    void RangeMessage();

    std::unique_ptr<TRelInfo> relation_;
    std::int32_t loadedTradeDays_ = 0;
    std::int32_t loadedSamplingDays_ = 0;
    int volatilityTag_ = 0;
    bool restoring_ = false;
};
