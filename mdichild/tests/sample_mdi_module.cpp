// A sample module whose main window is an MDI child form, exporting the module frame's entry
// points: the tests create its windows through ChildCreate with frames and other owners.
#include "common/forms/moduleframeexports.h"
#include "mdichild/mdichild.h"

class TSampleMDIForm : public TMDIChild {
public:
    explicit TSampleMDIForm(TComponent* owner) : TMDIChild(owner)
    {
        SetName("SampleMDIForm");
        SetCaption("Sample MDI form");
        SetFormStyle(fsMDIChild);
    }
};

VN_MODULE_FRAME(TSampleMDIForm, SampleMDIForm);
