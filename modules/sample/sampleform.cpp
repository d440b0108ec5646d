/*
 * Shows a click count in a label: one button adds one, the other sets it back to zero, and both
 * redraw the label from the same counter, as does the create event, so the label follows the
 * counter from the start.
 */
#include "modules/sample/sampleform.h"

#include "components/forms/formbuilder.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"

#include <QtCore/QString>

namespace {

using TSampleControlRow = formbuilder::TControlRow<TSampleForm, TLabel, TBitBtn>;

// The window's controls: name, member, parent, place and size, design properties, events.
const TSampleControlRow ControlRows[] = {
    {"Label1", &TSampleForm::Label1, "SampleForm", 16, 16, 208, 24, "", ""},
    {"Button1", &TSampleForm::Button1, "SampleForm", 16, 56, 96, 28, "Caption=Count", "OnClick=Button1Click"},
    {"Button2", &TSampleForm::Button2, "SampleForm", 128, 56, 96, 28, "Caption=Reset", "OnClick=Button2Click"},
};

} // namespace

TSampleForm::TSampleForm(TComponent* owner) : TMDIChild(owner)
{
    SetName("SampleForm");
    SetCaption("Sample");
    resize(240, 110);
    // The event texts in the table are matched to these handlers by name, so a handler renamed
    // here must be renamed in its row too.
    formbuilder::Build(this, "SampleForm", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("Button1Click", &TSampleForm::Button1Click),
                                             formbuilder::Handler("Button2Click", &TSampleForm::Button2Click)));
    // Build has already set Label1 by now, which FormCreate needs to write the first count.
    OnCreate = [this] { FormCreate(); };
    // Module windows live in their owner frame's client area.
    SetFormStyle(fsMDIChild);
}

void TSampleForm::FormCreate()
{
    ShowCount();
}

void TSampleForm::Button1Click(TComponent*)
{
    ++count_;
    ShowCount();
}

void TSampleForm::Button2Click(TComponent*)
{
    count_ = 0;
    ShowCount();
}

void TSampleForm::ShowCount()
{
    Label1->SetCaption(QStringLiteral("Clicks: %1").arg(count_).toStdString());
}
