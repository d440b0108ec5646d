/*
 * Builds the settings dialog and turns its two list choices into a short INI-style text. Prepare
 * takes the stream and fills both lists; after that, a list change or a button click ends in
 * WriteSettings, which replaces the stream's content. What gets written is the number stored as
 * the chosen item's object, not the text on display.
 */
#include "modules/bulkticket/batchsetup.h"

#include "common/bindings/bookkeepinterface.h"
#include "components/forms/formbuilder.h"
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QPlainTextEdit>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using TBatchSetupControlRow = formbuilder::TControlRow<TBatchSetup, TLabel, TComboBox, TBitBtn>;

// The handler names must match those registered in the constructor's Build call. Both lists share
// one handler because WriteSettings reads both, whichever changed.
const TBatchSetupControlRow ControlRows[] = {
    {"Label1", &TBatchSetup::Label1, "BatchSetup", 16, 18, 80, 20, "Caption=批次類型:", ""},
    {"ComboBox1", &TBatchSetup::ComboBox1, "BatchSetup", 100, 14, 140, 22, "Style=csDropDownList",
     "OnChange=ComboBox1Change"},
    {"Label2", &TBatchSetup::Label2, "BatchSetup", 16, 50, 80, 20, "Caption=回報類型::", ""},
    {"ComboBox2", &TBatchSetup::ComboBox2, "BatchSetup", 100, 46, 140, 22, "Style=csDropDownList",
     "OnChange=ComboBox1Change"},
    {"Button1", &TBatchSetup::Button1, "BatchSetup", 250, 30, 80, 26, "Caption=新增/更新", "OnClick=Button1Click"},
};

constexpr const char* LineEnd = "\r\n";

} // namespace

TBatchSetup::TBatchSetup(TComponent* owner) : TForm(owner)
{
    SetName("BatchSetup");
    SetCaption("批次匣設定");
    resize(346, 267);
    formbuilder::Build(this, "BatchSetup", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("ComboBox1Change", &TBatchSetup::ComboBox1Change),
                                             formbuilder::Handler("Button1Click", &TBatchSetup::Button1Click)));
    // The row type takes labels, combo boxes and bit buttons, so the memo is created separately.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setGeometry(16, 84, 314, 160);
}

// Defaulted here, where TBookKeepInterface is complete: the header just declares it, and
// unique_ptr needs the full type to delete it.
TBatchSetup::~TBatchSetup() = default;

void TBatchSetup::Prepare(TMemoryStream* params)
{
    // Borrowed, not owned: the stream must outlive later list changes and clicks, which write
    // through this pointer.
    params_ = params;
    if (!bookKeep_)
        bookKeep_ = std::make_unique<TBookKeepInterface>();
    ComboBox1->Clear();
    ComboBox1->AddItem("買單", reinterpret_cast<void*>(std::intptr_t(0)));
    ComboBox1->AddItem("賣單", reinterpret_cast<void*>(std::intptr_t(1)));
    ComboBox1->AddItem("全部", reinterpret_cast<void*>(std::intptr_t(2)));
    ComboBox2->Clear();
    for (int kind = 0; kind <= 30; ++kind) {
        if (kind != 16 && kind != 19)
            continue;
        char buffer[256] = {};
        // The kind number travels in the pointer-typed first argument; it is not an object. The
        // name comes back in CP950, and without a name the item shows its number, such as "16".
        const char* name = bookkeep::GetGridCName
            ? bookkeep::GetGridCName(reinterpret_cast<TComponent*>(static_cast<std::intptr_t>(kind)), buffer)
            : nullptr;
        std::string text = name && *name ? plat::Cp950ToUtf8(name) : std::to_string(kind);
        ComboBox2->AddItem(text, reinterpret_cast<void*>(static_cast<std::intptr_t>(kind)));
    }
    WriteSettings();
}

int TBatchSetup::Execute(TMemoryStream* params)
{
    Prepare(params);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    return static_cast<int>(ShowModal());
}

void TBatchSetup::WriteSettings()
{
    if (!params_)
        return;
    // With either list unchosen the stream stays empty: the window keeps its settings.
    if (ComboBox1->ItemIndex() < 0 || ComboBox2->ItemIndex() < 0)
        return;
    // Clearing first keeps a single section however often the choice changes. Kind 16 with the
    // sell item gives 45 bytes: [BatchSection], BatchType=16 and BuySellType=1, each ended by CR
    // LF, with no terminating zero.
    params_->Clear();
    const auto kind = static_cast<int>(reinterpret_cast<std::intptr_t>(ComboBox2->SelectedObject()));
    const auto side = static_cast<int>(reinterpret_cast<std::intptr_t>(ComboBox1->SelectedObject()));
    char text[128];
    const int n = std::snprintf(text, sizeof text, "[%s]%s%s=%d%s%s=%d%s", "BatchSection", LineEnd, "BatchType", kind,
                                LineEnd, "BuySellType", side, LineEnd);
    params_->Write(text, n);
}

void TBatchSetup::ComboBox1Change(TComponent*)
{
    WriteSettings();
}

void TBatchSetup::Button1Click(TComponent*)
{
    Memo1->clear();
    Memo1->appendPlainText(QString::fromStdString("批次種類 : " + ComboBox2->Text()));
    Memo1->appendPlainText(QString::fromStdString("買賣種類 : " + ComboBox1->Text()));
    WriteSettings();
}
