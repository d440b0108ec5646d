// For the tests of a module loaded as the host loads it: the tests' output folder, a module
// window found by its form name, and a picture of a window saved there.
#pragma once

#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace modulewindows {

inline std::filesystem::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return std::filesystem::path(libs ? libs : "libs").parent_path();
}

// A window of the module by its form name, when it is open (shown or hidden).
inline TForm* FindForm(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name))
            return dynamic_cast<TForm*>(w);
    return nullptr;
}

inline void Shot(QWidget* w, const char* file)
{
    plat::test::PumpEvents();
    w->grab().save(QString::fromStdString((TestsFolder() / file).string()));
}

} // namespace modulewindows
