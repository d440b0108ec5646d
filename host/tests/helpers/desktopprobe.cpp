// What the desktop tests ask of the X server they run DeskHost on, answered at once (the tests
// poll it under their own deadline):
//   desktopprobe tray          exit 0 when a system tray owns the notification area
//   desktopprobe windows CLASS one line per viewable window of that WM_CLASS class, anywhere in
//                              the tree: "<id> <x> <y> <width> <height> <popup> <types> <title>",
//                              x and y on the screen, popup 1 for a window the window manager
//                              does not manage (menus), types the window types of
//                              _NET_WM_WINDOW_TYPE without their "_NET_WM_WINDOW_TYPE_" ("-" when
//                              unset) joined by ",", title _NET_WM_NAME
//   desktopprobe grabbed       exit 0 while another client holds the pointer (an open menu
//                              does), 1 when it is free
//   desktopprobe focus         "<id> <class> <title>" of the client window that holds the
//                              keyboard focus (the top-level window of the focus window's
//                              WM_CLASS), "0" when none holds it
//   desktopprobe shot FILE     a PNG picture of the whole screen
//   desktopprobe watch CLASS SUFFIX
//                              says "ready" once it watches the screen, then, as soon as a
//                              viewable window of that class larger than an icon whose title
//                              ends with SUFFIX is there, "seen <ns> <us>": the monotonic clock
//                              (CLOCK_MONOTONIC, in ns) when it saw it and the longest look at the
//                              windows (us), and exits 0. It looks at the whole screen before it
//                              says "ready", then only at the top-level windows made or mapped
//                              since (a window manager's frames and what it puts in them), and
//                              only when the server tells of one mapped or of a title or class
//                              given to one; at the whole screen again after a second without
//                              such news. A start is timed to the map, not to the next start of
//                              a probe, and between the server's news the probe sleeps, off the
//                              cores that the program being timed shares with the server.
#include <QtCore/QString>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>

#include <poll.h>
#include <time.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type)
{
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 1024), nullptr);
    std::string value;
    if (reply && reply->type != XCB_ATOM_NONE)
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

std::string AtomName(xcb_connection_t* c, xcb_atom_t atom)
{
    xcb_get_atom_name_reply_t* reply = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr);
    std::string name = reply ? std::string(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply)) : "";
    std::free(reply);
    return name;
}

const xcb_screen_t* ScreenOf(xcb_connection_t* c, int screen)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&it);
    return it.data;
}

// The class of a WM_CLASS value ("instance\0class\0"), empty when it names none.
std::string ClassName(const std::string& wmClass)
{
    const std::size_t split = wmClass.find('\0');
    return split == std::string::npos ? std::string() : std::string(wmClass.c_str() + split + 1);
}

int Tray(xcb_connection_t* c, int screen)
{
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, Atom(c, name.c_str())), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned ? 0 : 1;
}

void ListWindows(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, const std::string& wanted)
{
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    const bool unmanaged = attributes && attributes->override_redirect;
    std::free(attributes);
    if (w != root && !viewable)
        return;
    const std::string className = ClassName(Property(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING));
    if (w != root && className == wanted) {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        xcb_translate_coordinates_reply_t* at =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr);
        const std::string types = Property(c, w, Atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
        std::string type;
        for (std::size_t at = 0; at + sizeof(xcb_atom_t) <= types.size(); at += sizeof(xcb_atom_t)) {
            xcb_atom_t atom = 0;
            std::memcpy(&atom, types.data() + at, sizeof atom);
            std::string name = AtomName(c, atom);
            const std::string prefix = "_NET_WM_WINDOW_TYPE_";
            if (name.compare(0, prefix.size(), prefix) == 0)
                name.erase(0, prefix.size());
            type += (type.empty() ? "" : ",") + name;
        }
        if (type.empty())
            type = "-";
        const std::string title = Property(c, w, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"));
        if (g && at)
            std::printf("%u %d %d %u %u %d %s %s\n", w, at->dst_x, at->dst_y, g->width, g->height, unmanaged ? 1 : 0,
                        type.c_str(), title.c_str());
        std::free(g);
        std::free(at);
    }
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const std::vector<xcb_window_t> list(children, children + xcb_query_tree_children_length(tree));
    std::free(tree);
    for (xcb_window_t child : list)
        ListWindows(c, root, child, wanted);
}

// Whether a viewable window of the class wanted, larger than an icon, whose title ends with the
// suffix, is in the trees under the windows of level (under the root: anywhere on the screen).
// The trees are walked a level at a time with every request of a level sent before the first
// reply is read: a look costs a few round trips to the server, not a few for each window, and
// keeps the server free for the program being timed.
bool Shows(xcb_connection_t* c, xcb_window_t root, std::vector<xcb_window_t> level, const std::string& wanted,
           const std::string& suffix, xcb_atom_t netName, xcb_atom_t utf8)
{
    while (!level.empty()) {
        struct Asked {
            xcb_window_t w;
            xcb_get_window_attributes_cookie_t attributes;
            xcb_get_property_cookie_t wmClass;
            xcb_query_tree_cookie_t tree;
        };
        std::vector<Asked> asked;
        asked.reserve(level.size());
        for (xcb_window_t w : level)
            asked.push_back({w, xcb_get_window_attributes(c, w),
                             xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
                             xcb_query_tree(c, w)});
        std::vector<xcb_window_t> next, candidates;
        for (const Asked& a : asked) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(c, a.attributes, nullptr);
            const bool viewable = a.w == root || (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE);
            const bool unmanaged = attributes && attributes->override_redirect;
            std::free(attributes);
            xcb_get_property_reply_t* cls = xcb_get_property_reply(c, a.wmClass, nullptr);
            std::string wmClass;
            if (cls && cls->type != XCB_ATOM_NONE)
                wmClass.assign(static_cast<const char*>(xcb_get_property_value(cls)),
                               static_cast<std::size_t>(xcb_get_property_value_length(cls)));
            std::free(cls);
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, a.tree, nullptr);
            if (!viewable) {
                std::free(tree);
                continue;
            }
            if (a.w != root && !unmanaged && ClassName(wmClass) == wanted)
                candidates.push_back(a.w);
            if (tree) {
                const xcb_window_t* children = xcb_query_tree_children(tree);
                next.insert(next.end(), children, children + xcb_query_tree_children_length(tree));
            }
            std::free(tree);
        }
        for (xcb_window_t w : candidates) {
            const std::string title = Property(c, w, netName, utf8);
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
            const bool large = g && (g->width > 48 || g->height > 48);
            std::free(g);
            if (large && title.size() >= suffix.size() &&
                title.compare(title.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        }
        level.swap(next);
    }
    return false;
}

std::int64_t MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// The watch mode: see the top of this file.
int Watch(xcb_connection_t* c, xcb_window_t root, const std::string& wanted, const std::string& suffix)
{
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    // The first look at the whole screen is made before the watch says it is ready: a program
    // started on "ready" does not share its first moments with it.
    std::int64_t wholeAt = MonotonicNs();
    bool seenAtOnce = Shows(c, root, {root}, wanted, suffix, netName, utf8);
    std::printf("ready\n");
    std::fflush(stdout);
    // The top-level windows made or mapped since the whole screen was last looked at. Each is
    // watched too, so that a window put into a frame and mapped there is an event as well.
    std::vector<xcb_window_t> fresh;
    const auto Add = [&](xcb_window_t w) {
        if (std::find(fresh.begin(), fresh.end(), w) != fresh.end())
            return;
        fresh.push_back(w);
        const std::uint32_t freshMask = mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &freshMask);
    };
    std::int64_t longest = 0;
    std::int64_t mapAt = 0; // when the first map since the last look was read
    bool whole = false;
    for (;;) {
        const std::int64_t before = MonotonicNs();
        if (whole)
            wholeAt = before;
        const bool seen = std::exchange(seenAtOnce, false) ||
            (whole ? Shows(c, root, {root}, wanted, suffix, netName, utf8)
                   : !fresh.empty() && Shows(c, root, fresh, wanted, suffix, netName, utf8));
        const std::int64_t after = MonotonicNs();
        longest = std::max(longest, after - before);
        if (seen) {
            // The window became viewable with the maps read just before this look, unless another
            // came in with its replies: the time is when the map reached the probe, not how long
            // the server, busy with the program's first paint, took to answer the look.
            bool mappedDuring = false;
            while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c)) {
                mappedDuring = mappedDuring || (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
                std::free(e);
            }
            const std::int64_t at = mapAt != 0 && !mappedDuring ? mapAt : before + (after - before) / 2;
            std::printf("seen %lld %lld\n", static_cast<long long>(at), static_cast<long long>(longest / 1000));
            std::fflush(stdout);
            return 0;
        }
        if (xcb_connection_has_error(c))
            return 3;
        mapAt = 0;
        // A window made goes on the list; one mapped (anywhere watched) sends the next look at
        // once. A map that came in with the last look's replies is already read: look again now.
        const auto Mapped = [&] {
            bool mapped = false;
            while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
                switch (e->response_type & 0x7f) {
                case XCB_CREATE_NOTIFY: {
                    const auto* made = reinterpret_cast<const xcb_create_notify_event_t*>(e);
                    if (made->parent == root)
                        Add(made->window);
                    break;
                }
                case XCB_REPARENT_NOTIFY: {
                    const auto* moved = reinterpret_cast<const xcb_reparent_notify_event_t*>(e);
                    if (moved->parent == root)
                        Add(moved->window);
                    break;
                }
                case XCB_MAP_NOTIFY: {
                    const auto* shown = reinterpret_cast<const xcb_map_notify_event_t*>(e);
                    if (shown->event == root)
                        Add(shown->window);
                    if (!mapped)
                        mapAt = MonotonicNs();
                    mapped = true;
                    break;
                }
                case XCB_PROPERTY_NOTIFY: {
                    // A title or class given after the map is looked at as a map is.
                    const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                    if (changed->atom == netName || changed->atom == XCB_ATOM_WM_CLASS) {
                        if (!mapped)
                            mapAt = MonotonicNs();
                        mapped = true;
                    }
                    break;
                }
                case XCB_DESTROY_NOTIFY: {
                    const auto* gone = reinterpret_cast<const xcb_destroy_notify_event_t*>(e);
                    if (gone->event == root)
                        fresh.erase(std::remove(fresh.begin(), fresh.end(), gone->window), fresh.end());
                    break;
                }
                default: // a window gone before it could be watched answers with an error: no matter
                    break;
                }
                std::free(e);
            }
            return mapped;
        };
        // Asleep until the server tells of a window or a title: no look between events weighs on
        // a server the timed program is starting on. A second without one brings a look at the
        // whole screen, in case a window came in a way that sent nothing.
        bool told = Mapped();
        while (!told && !xcb_connection_has_error(c)) {
            const std::int64_t left = 1'000'000'000 - (MonotonicNs() - wholeAt);
            if (left <= 0)
                break;
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(left / 1'000'000) + 1) == 0)
                break;
            told = Mapped();
        }
        whole = !told;
    }
}

// The client window holding the keyboard focus: the focus window or the nearest of its ancestors
// that a program named with a WM_CLASS, or the outermost ancestor of that class above it (a
// program's native child windows lie inside its top-level window; a window manager's frame, of
// another class or none, around it); none for no focus or the root.
xcb_window_t FocusedClient(xcb_connection_t* c, xcb_window_t root)
{
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    xcb_window_t w = focus ? focus->focus : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    std::free(focus);
    xcb_window_t client = XCB_WINDOW_NONE;
    std::string clientClass;
    while (w != XCB_WINDOW_NONE && w != XCB_INPUT_FOCUS_POINTER_ROOT && w != root) {
        const std::string wmClass = Property(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
        if (!wmClass.empty() && (client == XCB_WINDOW_NONE || wmClass == clientClass)) {
            client = w;
            clientClass = wmClass;
        }
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        w = tree ? tree->parent : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
        std::free(tree);
    }
    return client;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string mode = argv[1];
    if (mode == "shot") {
        if (argc < 3)
            return 2;
        int qtArgc = 3;
        char platformArg[] = "-platform";
        char platformName[] = "xcb";
        char* qtArgv[] = {argv[0], platformArg, platformName, nullptr};
        QGuiApplication app(qtArgc, qtArgv);
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen && screen->grabWindow(0).save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    }
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c))
        return 3;
    int rc = 2;
    if (mode == "tray") {
        rc = Tray(c, screen);
    } else if (mode == "grabbed") {
        const xcb_screen_t* scr = ScreenOf(c, screen);
        xcb_grab_pointer_reply_t* reply =
            xcb_grab_pointer_reply(c,
                                   xcb_grab_pointer(c, 0, scr->root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                    XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                   nullptr);
        const bool held = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
        if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS)
            xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        std::free(reply);
        rc = held ? 0 : 1;
    } else if (mode == "workarea") {
        // 0 once the window manager has published a work area that leaves room for its panel.
        const xcb_screen_t* scr = ScreenOf(c, screen);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, scr->root, Atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
        rc = 1;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 16) {
            const auto* area = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            if (area[3] > 0 && area[3] < scr->height_in_pixels)
                rc = 0;
        }
        std::free(reply);
    } else if (mode == "focus") {
        const xcb_screen_t* scr = ScreenOf(c, screen);
        const xcb_window_t w = FocusedClient(c, scr->root);
        if (w == XCB_WINDOW_NONE)
            std::printf("0\n");
        else {
            const std::string className = ClassName(Property(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING));
            std::printf("%u %s %s\n", w, className.empty() ? "-" : className.c_str(),
                        Property(c, w, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING")).c_str());
        }
        rc = 0;
    } else if (mode == "watch" && argc >= 4) {
        const xcb_screen_t* scr = ScreenOf(c, screen);
        rc = Watch(c, scr->root, argv[2], argv[3]);
    } else if (mode == "windows" && argc >= 3) {
        const xcb_screen_t* scr = ScreenOf(c, screen);
        ListWindows(c, scr->root, scr->root, argv[2]);
        rc = 0;
    }
    xcb_disconnect(c);
    return rc;
}
