// The Qt application the program (or the test main) creates on its GUI thread. It hands every
// exception that escapes a Qt event handler to Application->HandleException, with the form the
// event was for as sender, instead of letting it unwind through Qt's event loop.
#pragma once

#include "platform/core/export.h"

#include <QtWidgets/QApplication>

namespace plat {

class PLAT_API QtApplication : public QApplication {
public:
    QtApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace plat
