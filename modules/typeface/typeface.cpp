// TypeFace's exports: the font dialog ExeModal shows (one a process), the forms ShowExecute
// embeds into callers' pages, and the plug-in entry points over them.
#include "common/base/launchparams.h"
#include "common/bindings/bindingmacros.h"
#include "common/contracts/fontnotices.h"
#include "common/forms/moduleframe.h"
#include "modules/typeface/fontforms.h"
#include "modules/typeface/mfontform.h"
#include "platform/core/stringlist.h"

extern "C" {
// The one dialog of ExeModal and Execute, null while there is none.
__attribute__((visibility("default"))) TForm* _MFontForm = nullptr;
}

namespace {

TMFontForm* AsFontForm(TForm* form)
{
    return dynamic_cast<TMFontForm*>(form);
}

// The dialog, made when there is none and forgotten when it goes.
TMFontForm* SharedDialog(TComponent* owner)
{
    if (auto* dialog = AsFontForm(_MFontForm))
        return dialog;
    auto* dialog = CreateForm<TMFontForm>(owner);
    _MFontForm = dialog;
    typefaceforms::ForgetWhenGone(dialog, &_MFontForm);
    return dialog;
}

} // namespace

VN_MODULE_API void Initialize(TApplication* application)
{
    moduleframe::Attach();
    if (application)
        moduleframe::SetModuleApplication(application);
}

VN_MODULE_API TForm* ChildCreate(TComponent* owner, std::int32_t)
{
    moduleframe::Attach();
    return CreateForm<TMFontForm>(owner);
}

VN_MODULE_API void ChildDestroy(TForm* form)
{
    if (form)
        form->Free();
}

VN_MODULE_API void ImportParam(TForm*, TStream*, TStream*) { }

VN_MODULE_API void ExportParam(TForm*, TStream*) { }

VN_MODULE_API TForm* Execute(TComponent* owner, void*, const char*, const char* params)
{
    moduleframe::Attach();
    TStringList list;
    SplitParams(params, &list);
    TMFontForm* form = GetNewWindowParam(&list, 0) == 1 ? CreateForm<TMFontForm>(owner) : SharedDialog(owner);
    form->Show();
    return form;
}

VN_MODULE_API std::int32_t ExeModal(TComponent* owner, TFontRequest* request)
{
    moduleframe::Attach();
    TMFontForm* dialog = SharedDialog(owner);
    dialog->TakeRequest(request);
    dialog->SetFormStyle(fsStayOnTop);
    dialog->Show();
    dialog->raise();
    dialog->activateWindow();
    dialog->update();
    return 1;
}

VN_MODULE_API TForm* ShowExecute(TComponent* owner, QWidget* parent)
{
    moduleframe::Attach();
    auto* form = CreateForm<TMFontForm>(owner);
    typefaceforms::Add(form);
    form->EmbedInto(parent);
    return form;
}

VN_MODULE_API bool AssignFont2MFontDlg(TForm* form, TFont* font)
{
    TMFontForm* f = AsFontForm(form);
    if (!f)
        return false;
    f->LoadFromFont(font);
    return true;
}

VN_MODULE_API bool AssignFontCfg(TForm* form, TFont* font)
{
    TMFontForm* f = AsFontForm(form);
    if (!f)
        return false;
    f->ApplyToFont(font);
    return true;
}

namespace {

// The form an argument names: the address of the caller's form variable, as the exports take
// it; a caller that hands the form itself is understood too (its pointer is one of our live
// forms, which a variable's address never is).
TForm* NamedForm(TForm** form)
{
    if (!form)
        return nullptr;
    auto* itself = reinterpret_cast<TForm*>(form);
    if (typefaceforms::Alive(itself))
        return itself;
    return *form;
}

} // namespace

VN_MODULE_API bool RemoveMFontFormPtr(TForm** form)
{
    if (TForm* f = NamedForm(form))
        typefaceforms::Remove(f);
    return true;
}

VN_MODULE_API bool FreeForm(TForm** form)
{
    if (!form)
        return true;
    TForm* f = NamedForm(form);
    typefaceforms::Remove(f);
    if (f && f == _MFontForm)
        _MFontForm = nullptr;
    if (f && typefaceforms::Alive(f))
        f->Free();
    return true;
}
