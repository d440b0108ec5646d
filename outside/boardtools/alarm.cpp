// Our stand-in for the alarm library (price-alarm conditions): the quote board binds its five
// entry points. It keeps the change callbacks that boards register per window and, for the
// tests, announces a condition item added, removed, changed (or of another kind) to every
// registered callback. Like the real library it calls back on the caller's thread, which is the
// GUI thread (boards take no lock); Execute and ShowAlarmListForm log their calls, SetHDSymbol
// does nothing yet.
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#define ALARM_API extern "C" __attribute__((visibility("default")))

namespace {

// callback(condition item, number, change kind: 1 added, 2 removed, 3 changed, text, user data).
using TAlarmChangeProc = void (*)(void* item, std::int32_t number, std::uint8_t kind, const char* text, void* user);

struct Registration {
    std::intptr_t Window;
    TAlarmChangeProc Callback;
    void* User;
};

struct State {
    std::mutex Mutex;
    std::vector<Registration> Registrations;
    std::int32_t Sets = 0;
    std::int32_t Cancels = 0;
    std::string Calls;
    std::string LastCalls;
};

State& Alarms()
{
    static State state;
    return state;
}

} // namespace

// The alert set-up and the alert list would open here: each call is logged for the tests as
// text (the launch texts as they came, whether an owner came), keeping nothing of the caller's.
ALARM_API std::intptr_t Execute(void* application, void* owner, const char* first, const char* second)
{
    State& s = Alarms();
    std::lock_guard lock(s.Mutex);
    s.Calls += std::string("Execute(") + (application ? "app" : "0") + ", " + (owner ? "owner" : "0") + ", " +
        (first ? first : "(null)") + ", " + (second ? second : "(null)") + ")\n";
    return 0;
}
ALARM_API std::intptr_t ShowAlarmListForm(void* form)
{
    State& s = Alarms();
    std::lock_guard lock(s.Mutex);
    s.Calls += std::string("ShowAlarmListForm(") + (form ? "form" : "0") + ")\n";
    return 0;
}
ALARM_API std::intptr_t SetHDSymbol()
{
    return 0;
}

// One registration per window: a second call for the window replaces its callback.
ALARM_API std::intptr_t SetCallAlarmChangeEvent(std::intptr_t window, TAlarmChangeProc callback, void* user)
{
    State& s = Alarms();
    std::lock_guard lock(s.Mutex);
    ++s.Sets;
    for (Registration& r : s.Registrations)
        if (r.Window == window) {
            r = Registration{window, callback, user};
            return 1;
        }
    if (callback)
        s.Registrations.push_back(Registration{window, callback, user});
    return 1;
}

ALARM_API std::intptr_t CancelCallAlarmChangeEvent(std::intptr_t window, TAlarmChangeProc callback)
{
    State& s = Alarms();
    std::lock_guard lock(s.Mutex);
    ++s.Cancels;
    const auto before = s.Registrations.size();
    std::erase_if(s.Registrations, [&](const Registration& r) { return r.Window == window && r.Callback == callback; });
    return before != s.Registrations.size() ? 1 : 0;
}

// Test export: announces a change of an item to every registered callback, in registration
// order; the number of callbacks reached.
ALARM_API std::int32_t AlarmAnnounceForTest(void* item, std::uint8_t kind)
{
    std::vector<Registration> copy;
    {
        State& s = Alarms();
        std::lock_guard lock(s.Mutex);
        copy = s.Registrations;
    }
    for (const Registration& r : copy)
        r.Callback(item, 0, kind, "", r.User);
    return static_cast<std::int32_t>(copy.size());
}

// Test export: how often the two registration entry points were called, and how many
// registrations are held.
ALARM_API void AlarmCountsForTest(std::int32_t* sets, std::int32_t* cancels, std::int32_t* registered)
{
    State& s = Alarms();
    std::lock_guard lock(s.Mutex);
    if (sets)
        *sets = s.Sets;
    if (cancels)
        *cancels = s.Cancels;
    if (registered)
        *registered = static_cast<std::int32_t>(s.Registrations.size());
}

// Test export: the set-up and list calls logged so far, one a line (valid until the next call);
// clear empties the log.
ALARM_API const char* AlarmCallsForTest(bool clear)
{
    State& s = Alarms();
    std::lock_guard lock(s.Mutex);
    s.LastCalls = s.Calls;
    if (clear)
        s.Calls.clear();
    return s.LastCalls.c_str();
}
