// What a Qt event handler throws reaches the application's exception handler with its form,
// and the event loop goes on.
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace qtapplication_test {

namespace {

class EventThrows : public TForm {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("event broke");
        return TForm::event(e);
    }
};

TEST(QtApplication, ExceptionsFromEventHandlersReachTheApplicationHandler)
{
    EventThrows form;
    TComponent* sender = nullptr;
    std::string text;
    Application->OnException = [&](TComponent* s, const std::exception& e) {
        sender = s;
        text = e.what();
    };
    QEvent user(QEvent::User);
    QCoreApplication::sendEvent(&form, &user);
    EXPECT_EQ(sender, &form);
    EXPECT_EQ(text, "event broke");

    // A throwing queued call is reported too, and later events still run.
    bool ranAfter = false;
    QMetaObject::invokeMethod(
        &form, [] { throw std::runtime_error("queued broke"); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        &form, [&] { ranAfter = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(plat::test::PumpUntil([&] { return ranAfter; }));
    EXPECT_EQ(text, "queued broke");
    Application->OnException = nullptr;
}

} // namespace

} // namespace qtapplication_test
