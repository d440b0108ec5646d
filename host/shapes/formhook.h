// A component's hook in its owner form's window procedure, as the region components and the
// caption controls subclass the form: each installs its own procedure in front of what the
// form had (so messages run through the components newest first) and passes messages on to
// the procedure it found. An error thrown while a message is handled goes to the application's
// exception handler, as from any window procedure, and the hook chain stays whole.
#pragma once

#include "components/message.h"

#include <functional>

class TComponent;
class TForm;

class TFormHook {
public:
    using Procedure = std::function<void(TMessage& message)>;

    // component: the hooking component, whose owner is the form.
    TFormHook(TComponent* component, Procedure procedure);
    // Unhooks, unless the form is being destroyed (its hooks go with it).
    ~TFormHook();
    TFormHook(const TFormHook&) = delete;
    TFormHook& operator=(const TFormHook&) = delete;

    // The owner as a form; nullptr when it is none (or no longer is one).
    TForm* Form() const;
    bool Hooked() const { return id_ != 0; }
    // Installs the procedure in front of the form's present one; nothing when hooked already
    // or the owner is not a form.
    void Hook();
    void Unhook();
    // Passes the message to the procedure this hook found and keeps its result.
    void CallDefault(TMessage& message) const;

private:
    TComponent* component_;
    Procedure procedure_;
    int id_ = 0;
    // The last hook's id: a message that was on its way when the hook went still passes on
    // to the procedures older than it.
    int lastId_ = 0;
};
