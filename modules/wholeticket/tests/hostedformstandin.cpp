// A hosted-form library for the container's tests, put into an application root under the
// hosted classes' names (TTReportForm.so, TTAccountFormVA.so ...). ChildCreate gives a form named
// after the file without its first letter ("TReportForm"), so the container tells the order form
// from the report form by name as it does with the real ones. The library records what reaches
// its form (the calls, the param streams, the keys, the messages from WM_USER on) in a log the
// tests read through StandInLog; the key 'U' it uses (Result 1); ExportParam writes back the stream last imported, or a fresh one.
#include "components/message.h"
#include "platform/core/streams.h"
#include "platform/core/wintypes.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"

#include <dlfcn.h>

#include <string>

namespace {

TForm* g_form = nullptr;
std::string g_log;
std::string g_saved;
bool g_imported = false;

std::string OwnName()
{
    Dl_info info{};
    std::string path = dladdr(reinterpret_cast<void*>(&OwnName), &info) && info.dli_fname ? info.dli_fname : "";
    path = path.substr(path.find_last_of('/') + 1);
    return path.substr(0, path.find('.'));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) const char* StandInLog()
{
    return g_log.c_str();
}

__attribute__((visibility("default"))) void StandInClear()
{
    g_log.clear();
}

__attribute__((visibility("default"))) TForm* StandInForm()
{
    return g_form;
}

__attribute__((visibility("default"))) void Initialize(void*) { }

__attribute__((visibility("default"))) TForm* ChildCreate(TComponent* owner, std::int32_t mode)
{
    const std::string file = OwnName();
    g_log += "ChildCreate(" + std::to_string(mode) + ");";
    g_form = CreateForm<TForm>(owner);
    g_form->SetName(file.substr(1));
    g_form->SetCaption(file);
    const bool report = file.find("Report") != std::string::npos;
    g_form->resize(1024, report ? 200 : 300);
    g_form->setAutoFillBackground(true);
    QPalette palette = g_form->palette();
    palette.setColor(QPalette::Window, report ? QColor(0xE8, 0xF0, 0xFF) : QColor(0xFF, 0xF4, 0xE0));
    g_form->setPalette(palette);
    auto* label = new TLabel(g_form, g_form);
    label->SetCaption((report ? "回報 " : "下單 ") + file);
    label->setGeometry(8, 8, 300, 20);
    g_form->HookWindowProc([](UINT msg, WPARAM w, LPARAM l, LRESULT&) {
        if (msg >= WM_USER && msg < 0x8000) {
            g_log += "Msg(" + std::to_string(msg) + "," + std::to_string(w) + "," + std::to_string(l != 0) + ");";
            // The account choice's tab.
            if (msg == WM_USER + 25 && l)
                g_log += "Tab(" + std::to_string(*reinterpret_cast<const unsigned char*>(l)) + ");";
        } else if (msg == 0x87D1)
            g_log += "Link;";
        return false;
    });
    g_form->OnDestroy = [] { g_form = nullptr; };
    return g_form;
}

__attribute__((visibility("default"))) void ChildDestroy(TForm* form)
{
    if (form)
        form->Free();
}

__attribute__((visibility("default"))) void ImportParam(TForm*, TStream* params, TStream*)
{
    if (!params) {
        g_log += "Import(null);";
        return;
    }
    std::string text(static_cast<std::size_t>(params->Size() - params->Position()), '\0');
    if (!text.empty())
        params->ReadBuffer(text.data(), static_cast<int>(text.size()));
    g_log += "Import(" + std::to_string(text.size()) + ");";
    g_saved = text;
    g_imported = true;
}

__attribute__((visibility("default"))) void ExportParam(TForm*, TStream* params)
{
    g_log += "Export;";
    const std::string text = g_imported ? g_saved : "[" + OwnName() + "]\r\nFresh=1\r\n";
    params->WriteBuffer(text.data(), static_cast<int>(text.size()));
}

__attribute__((visibility("default"))) void ShortCutEvent(TForm*, TWMKey* key, bool*)
{
    g_log += "Key(" + std::to_string(key ? key->CharCode : 0) + ");";
    // 'U' is a key the form uses, as a hosted order form says so: a result of its own.
    if (key && key->CharCode == 'U')
        key->Result = 1;
}
}
