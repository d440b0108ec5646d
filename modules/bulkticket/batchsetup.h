// TBatchSetup: the batch window's settings dialog "批次匣設定": which orders the window takes by
// side and which report kind its grid uses. It writes the choice into the module's param stream,
// which the host takes through ExportParam and hands back through ImportParam.
#pragma once

#include "platform/ui/form.h"

#include <memory>

class QPlainTextEdit;
class TBitBtn;
class TBookKeepInterface;
class TComboBox;
class TLabel;
class TMemoryStream;

class TBatchSetup : public TForm {
public:
    explicit TBatchSetup(TComponent* owner);
    ~TBatchSetup() override;

    TLabel* Label1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TLabel* Label2 = nullptr;
    TComboBox* ComboBox2 = nullptr;
    TBitBtn* Button1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    void ComboBox1Change(TComponent* sender);
    void Button1Click(TComponent* sender);

    // Keeps the stream, binds BookKeep, fills the lists and shows the dialog modally.
    int Execute(TMemoryStream* params);
    // Fills the lists (what Execute does before it shows the dialog).
    void Prepare(TMemoryStream* params);
    // The three lines for the chosen items; nothing until both lists hold a choice.
    void WriteSettings();

private:
    TMemoryStream* params_ = nullptr;
    std::unique_ptr<TBookKeepInterface> bookKeep_;
};
