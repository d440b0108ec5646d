// Test library: forms and a plain widget whose classes are this library's code, as a plug-in's
// windows are; the tests unload the library while they still live.
#include "platform/ui/application.h"
#include "platform/ui/form.h"

#include <QtWidgets/QWidget>

#define FORMLIB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class TLibraryForm : public TForm {
public:
    explicit TLibraryForm(TComponent* owner, int* freed) : TForm(owner), freed_(freed) { }
    ~TLibraryForm() override { ++*freed_; }

private:
    int* freed_;
};

class TLibraryWidget : public QWidget {
public:
    explicit TLibraryWidget(int* freed) : freed_(freed) { }
    ~TLibraryWidget() override { ++*freed_; }

private:
    int* freed_;
};

} // namespace

// A form the application owns, one with no owner inside a host widget, and a plain top-level
// widget; each counts itself into *freed as it goes.
FORMLIB_EXPORT void formlib_create(int* freed, QWidget* hostParent)
{
    (new TLibraryForm(Application, freed))->Show();
    auto* inside = new TLibraryForm(nullptr, freed);
    inside->SetParent(hostParent);
    (new TLibraryWidget(freed))->show();
}
