// The web library's side of the browser engine: the engine's module is opened the first time a
// view asks for a page, from the folder this library was loaded from. Loading the engine costs
// a program tens of megabytes and a good part of its start; windows that never show a page
// (the log-in among them) do not pay it.
#include "platform/web/enginepage.h"

#include "platform/core/library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QOpenGLContext>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

// Qt's context that every GL context of the process may share, exported by Qt GUI: the engine
// draws through it. The application no longer asks for it before it starts (a GL driver, in
// software a compiler of its own, costs tens of megabytes and a part of the start that no
// window before the first page needs), so the first page makes it.
QOpenGLContext* qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace plat {

namespace {

// Makes the shared context once, on the GUI thread, before the engine's module loads (the
// engine looks for it as it starts), and has the GL widgets made from now on share it (the
// engine's view is one: without sharing it shows none of the page's frames). Without GL the
// engine draws without it.
void EnsureSharedGlContext()
{
    if (qt_gl_global_share_context())
        return;
    auto* context = new QOpenGLContext; // kept for the process's life, as the engine needs it
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        delete context;
        return;
    }
    qt_gl_set_global_share_context(context);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

using MakePage = TWebView::Page* (*)(TWebView*);

// The module's page maker, or null when the module cannot be loaded (said once on stderr).
MakePage EngineMaker()
{
    static const MakePage maker = []() -> MakePage {
        const std::string path =
            FileBesideModuleOf(reinterpret_cast<const void*>(&EngineMaker), "libvplatform_webengine.so");
        if (path.empty())
            return nullptr;
        EnsureSharedGlContext();
        TWebView::SwitchSandboxOffForRoot(); // read by the engine as it starts
        // Never unloaded (the module is linked with nodelete): the engine's threads outlive any unload.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = ::dlerror();
            std::fprintf(stderr, "web view: the browser engine did not load: %s\n", why ? why : path.c_str());
            return nullptr;
        }
        return reinterpret_cast<MakePage>(::dlsym(module, "vantoro_web_make_page"));
    }();
    return maker;
}

} // namespace

std::unique_ptr<TWebView::Page> TWebView::Page::Make(TWebView* view)
{
    const MakePage make = EngineMaker();
    return std::unique_ptr<Page>(make ? make(view) : nullptr);
}

bool TWebView::Page::Built()
{
    return true;
}

bool TWebView::Page::HelperPresent()
{
    const QString helper =
        QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)).filePath("QtWebEngineProcess");
    return QFileInfo(helper).isExecutable() || std::getenv("QTWEBENGINEPROCESS_PATH");
}

} // namespace plat
