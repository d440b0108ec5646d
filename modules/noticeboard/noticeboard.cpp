// NoticeBoard's exports: the message centre, one a process, started with a run mode (0 and 101
// bulletins, 102 the full window with the messages, 103 board messages, 104 the settings; 1 only
// makes the hidden window that listens for new messages).
#include "common/base/launchparams.h"
#include "common/bindings/bindingmacros.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/moduleframe.h"
#include "modules/noticeboard/messageform.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>

#include <memory>

namespace {

// The language library, bound at the module's first call and freed with the module. Made after
// the module frame's bindings, it goes before them: the centre, owned by the host's application,
// is freed while its code and its bindings are still there.
struct TModuleTongue {
    std::unique_ptr<TTongueBoxInterface> binding;
    ~TModuleTongue()
    {
        if (MessageForm && QCoreApplication::instance())
            MessageForm->Free();
        binding.reset();
    }
};

void AttachModule()
{
    moduleframe::Attach();
    static TModuleTongue tongue;
    if (!tongue.binding)
        tongue.binding = std::make_unique<TTongueBoxInterface>(PlatformFolder(12));
}

} // namespace

VN_MODULE_API void Initialize(TApplication*)
{
    AttachModule();
}

VN_MODULE_API TForm* Execute(TComponent* owner, void*, const char*, const char* params)
{
    AttachModule();
    TStringList list;
    SplitParams(params, &list);
    const int mode = GetParamInt(CL_RUNMODE_INDEX, &list, 0);
    if (!MessageForm) {
        auto* form = CreateForm<TMessageForm>(owner);
        MessageForm = form;
        QObject::connect(form, &QObject::destroyed, [form] {
            if (MessageForm == form)
                MessageForm = nullptr;
        });
    }
    if (mode != 1)
        MessageForm->RunCommand(mode);
    return MessageForm;
}

// The host stops an auto-run item with it: the centre goes before the library is unloaded.
VN_MODULE_API void Terminate(TForm* form)
{
    if (form && form == MessageForm)
        MessageForm->Free();
}
