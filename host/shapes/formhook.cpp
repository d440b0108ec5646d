#include "host/shapes/formhook.h"

#include "host/shapes/formmessages.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"

#include <exception>

TFormHook::TFormHook(TComponent* component, Procedure procedure)
    : component_(component), procedure_(std::move(procedure))
{
}

TFormHook::~TFormHook()
{
    Unhook();
}

TForm* TFormHook::Form() const
{
    // While the form is being destroyed it is only a component, and this gives nullptr.
    return component_ ? dynamic_cast<TForm*>(component_->Owner()) : nullptr;
}

void TFormHook::Hook()
{
    TForm* form = Form();
    if (id_ || !form)
        return;
    TFormMessages::Attach(form);
    id_ = form->HookWindowProc([this, form](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        TMessage m{msg, wParam, lParam, 0};
        try {
            procedure_(m);
        } catch (const std::exception& e) {
            Application->HandleException(form, e);
        }
        result = m.Result;
        return true;
    });
    lastId_ = id_;
}

void TFormHook::Unhook()
{
    if (!id_)
        return;
    if (TForm* form = Form())
        form->UnhookWindowProc(id_);
    id_ = 0;
}

void TFormHook::CallDefault(TMessage& message) const
{
    TForm* form = Form();
    message.Result = form ? form->CallNextHook(lastId_, message.Msg, message.WParam, message.LParam) : 0;
}
