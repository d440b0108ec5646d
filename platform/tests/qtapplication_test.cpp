// What a Qt event handler throws reaches the application's exception handler with its form,
// and the event loop goes on.
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

class PressThrows : public TForm {
protected:
    void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("press broke"); }
};

TEST(QtApplication, ExceptionsFromEventHandlersReachTheApplicationHandler)
{
    PressThrows form;
    TComponent* sender = nullptr;
    std::string text;
    Application->OnException = [&](TComponent* s, const std::exception& e) {
        sender = s;
        text = e.what();
    };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &press);
    EXPECT_EQ(sender, &form);
    EXPECT_EQ(text, "press broke");

    // A throwing queued call is reported too, and later events still run.
    bool ranAfter = false;
    QMetaObject::invokeMethod(&form, [] { throw std::runtime_error("queued broke"); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&form, [&] { ranAfter = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(plat::test::PumpUntil([&] { return ranAfter; }));
    EXPECT_EQ(text, "queued broke");
    Application->OnException = nullptr;
}

} // namespace
