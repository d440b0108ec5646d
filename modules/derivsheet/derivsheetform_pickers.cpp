// TDerivSheetForm's pop-ups: the two pickers beside the filter bar and the key relay of the
// overlay mode.
#include "modules/derivsheet/derivsheetform.h"

#include "modules/derivsheet/form1.h"
#include "modules/derivsheet/showbrokerform.h"
#include "modules/derivsheet/showsymbolform.h"
#include "modules/derivsheet/twsoptcontents.h"

#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

// The pop-ups' exported pointers: the last window's pickers and its relay form, null once gone.
extern "C" {
__attribute__((visibility("default"))) TShowBrokerForm* _ShowBrokerForm = nullptr;
__attribute__((visibility("default"))) TShowSymbolForm* _ShowSymbolForm = nullptr;
__attribute__((visibility("default"))) TForm1* _Form1 = nullptr;
}

namespace {

// Callback for ListUnderlyings: the untyped pointer must be a std::vector<TDefineItem*>, as the
// cast cannot check it.
void CollectEntry(TDefineItem* item, void* list)
{
    static_cast<std::vector<TDefineItem*>*>(list)->push_back(item);
}

} // namespace

void TDerivSheetForm::SpeedButton1Click(TComponent*)
{
    // CollectEntry only appends, so without this a second click would list each underlying twice.
    Underlyings.clear();
    ByUnderlying->ListUnderlyings(CollectEntry, &Underlyings);
    // The picker opens at the lower left corner of Edit1, not at the button that was clicked.
    const QPoint at = Edit1->mapToGlobal(QPoint(0, Edit1->height()));
    UnderlyingPicker->SetPos(at.x(), at.y());
    UnderlyingPicker->SetTarget(Handle());
    UnderlyingPicker->SetList(Underlyings);
    UnderlyingPicker->Show();
    UnderlyingPicker->raise();
}

void TDerivSheetForm::SpeedButton2Click(TComponent*)
{
    std::vector<std::string> names;
    for (int i = 0; i < ComboBox2->ItemCount(); ++i)
        names.push_back(ComboBox2->ItemText(i));
    const QPoint at = SpeedButton2->mapToGlobal(QPoint(SpeedButton2->width(), SpeedButton2->height()));
    IssuerPicker->SetPos(at.x(), at.y());
    IssuerPicker->SetTarget(Handle());
    // With no issuers the picker has been moved and given its target, but its items stay as they
    // were and it is not shown.
    if (names.empty())
        return;
    IssuerPicker->SetItems(names);
    IssuerPicker->Show();
    IssuerPicker->raise();
}

void TDerivSheetForm::FreeOverlay()
{
    // Another window may have published its own relay form since, so the exported pointer is
    // cleared only if it is this window's, and before the form is freed.
    if (_Form1 == EditOverlay)
        _Form1 = nullptr;
    if (EditOverlay)
        EditOverlay->Free();
    // Nulling makes a repeated call harmless, as when Edit1Exit and then the next box's enter
    // handler both get here.
    EditOverlay = nullptr;
}

void TDerivSheetForm::PublishPopups(bool created)
{
    // The window created last takes over both pointers; with windows A then B, closing A leaves
    // B's pickers published.
    if (created) {
        _ShowBrokerForm = IssuerPicker;
        _ShowSymbolForm = UnderlyingPicker;
        return;
    }
    if (_ShowBrokerForm == IssuerPicker)
        _ShowBrokerForm = nullptr;
    if (_ShowSymbolForm == UnderlyingPicker)
        _ShowSymbolForm = nullptr;
}

void TDerivSheetForm::ReplaceOverlay(TEdit* edit, bool empty)
{
    FreeOverlay();
    if (OverlayMode == 1) {
        EditOverlay = CreateForm<TForm1>(this);
        // The text is copied before the box is emptied below, so the overlay starts with what the
        // box held.
        EditOverlay->Edit1->SetText(edit->Text());
        EditOverlay->SetWidth(edit->width());
        const QPoint at = edit->mapToGlobal(QPoint(0, 0));
        EditOverlay->move(at);
        EditOverlay->TargetEdit = edit;
        _Form1 = EditOverlay;
    }
    // Runs in every overlay mode, and the box's change handler runs with it.
    if (empty)
        SetEditText(edit, "");
}

void TDerivSheetForm::Edit1Enter(TComponent*)
{
    ReplaceOverlay(Edit1, true);
}

void TDerivSheetForm::Edit2Enter(TComponent*)
{
    ReplaceOverlay(Edit2, true);
}

void TDerivSheetForm::Edit3Enter(TComponent*)
{
    // Unlike Edit1 and Edit2, this box keeps its text on entry, so outside mode 1 there is nothing
    // to do.
    if (OverlayMode == 1)
        ReplaceOverlay(Edit3, false);
}

void TDerivSheetForm::Edit4Enter(TComponent*)
{
    if (OverlayMode == 1)
        ReplaceOverlay(Edit4, false);
}

void TDerivSheetForm::Edit1Exit(TComponent*)
{
    FreeOverlay();
}
