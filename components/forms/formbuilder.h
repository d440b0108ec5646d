// The one way a form builds its controls: from its control table (name, class, parent, place and
// size, design properties, events), each event bound to the form's handler of that name.
//
// A form lists its controls as rows and its written handlers in a table:
//
//     const formbuilder::TControlRow<TSampleForm, TLabel, TBitBtn> Rows[] = {
//         {"Label1", &TSampleForm::Label1, "SampleForm", 16, 16, 208, 24, "Caption=Clicks", ""},
//         {"Button1", &TSampleForm::Button1, "SampleForm", 16, 56, 96, 28, "Caption=Count",
//          "OnClick=Button1Click"},
//     };
//     formbuilder::Build(this, "SampleForm", Rows,
//                        formbuilder::Handlers(formbuilder::Handler("Button1Click", &TSampleForm::Button1Click)));
//
// A handler that a panel of the form implements is bound straight to the panel: the table of
// handlers names the form's member that holds the panel (the panel itself, a pointer or a
// std::unique_ptr to it) and the panel's handlers under the names the control table uses:
//
//     formbuilder::Handlers(formbuilder::Handler("Button1Click", &TSampleForm::Button1Click),
//                           formbuilder::PanelHandlers(&TSampleForm::Prices,
//                               formbuilder::Handler("Edit1Change", &TPricePanel::Edit1Change)));
//
// A panel that an object of the form holds (a product tab's panel) is named through both members:
// PanelHandlers(&TSampleForm::Tab, &TSampleTab::Panel, handlers...).
//
// The panel is looked up when the event comes (a form may make it after its controls); while the
// form holds none, the event does nothing.
//
// An event whose handler is not written yet (or whose handler does not fit the event) is kept,
// never dropped: the form carries the sorted names (UnboundHandlers(form)), the module's tests
// list them exactly, and a debug build logs them at the first build of each form class. So a
// control that looks live and does nothing shows up in a test rather than in front of a user.
#pragma once

#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/findcomponent.h"
#include "platform/ui/panel.h"
#include "platform/ui/wincontrol.h"

#include <QtCore/QObject>

#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace formbuilder {

// One control of a form's table; Kinds are the classes of the form's control members.
template <class Form, class... Kinds>
struct TControlRow {
    using TSlot = std::variant<Kinds * Form::*...>;

    const char* Name;
    TSlot Slot;
    // Another control's name, or the form's own (the name given to Build).
    const char* Parent;
    int Left;
    int Top;
    int Width;
    int Height;
    // "Key=value" lines; a list's items are joined by "|".
    const char* Properties;
    // "Event=handler" lines.
    const char* Events;
};

// A written handler under the name the table uses: a member of the form taking the event's
// arguments, or none of them.
template <class Method>
struct THandler {
    std::string_view Name;
    Method Fn;
};

template <class Method>
constexpr THandler<Method> Handler(std::string_view name, Method fn)
{
    return {name, fn};
}

// The handlers of a panel the form holds in its member Holder.
template <class Form, class Holder, class... Methods>
struct TPanelHandlers {
    Holder Form::*Panel;
    std::tuple<THandler<Methods>...> Entries;
};

template <class Form, class Holder, class... Methods>
constexpr TPanelHandlers<Form, Holder, Methods...> PanelHandlers(Holder Form::*panel, THandler<Methods>... handlers)
{
    return {panel, {handlers...}};
}

// The handlers of a panel held in member Inner of the object the form holds in its member Outer
// (a product tab's panel), looked up through both when the event comes.
template <class Form, class Outer, class Mid, class Inner, class... Methods>
struct TNestedPanelHandlers {
    Outer Form::*Panel;
    Inner Mid::*Member;
    std::tuple<THandler<Methods>...> Entries;
};

template <class Form, class Outer, class Mid, class Inner, class... Methods>
constexpr TNestedPanelHandlers<Form, Outer, Mid, Inner, Methods...>
PanelHandlers(Outer Form::*panel, Inner Mid::*member, THandler<Methods>... handlers)
{
    return {panel, member, {handlers...}};
}

// The form's own handlers (THandler) and its panels' (TPanelHandlers), in one table.
template <class... Entries>
constexpr std::tuple<Entries...> Handlers(Entries... entries)
{
    return {entries...};
}

// The handler names of a built form whose events are still unbound, sorted.
std::vector<std::string> UnboundHandlers(const QObject* form);

// Value readers for the tables' texts.
std::vector<std::string> SplitItems(std::string_view text);
TColor ColorNamed(std::string_view name);
TAlign AlignNamed(std::string_view name);
TComboBoxStyle ComboStyleNamed(std::string_view name);
TPanelBevel BevelNamed(std::string_view name);
int Number(std::string_view text);

namespace detail {

// Stores the unbound names on the form and logs them (debug builds, once per form class).
void RecordUnbound(QObject* form, std::string_view formName, std::vector<std::string> names);
QWidget* WidgetNamed(QWidget* form, std::string_view formName, std::string_view name);

// Calls f(key, value) for every "key=value" line.
template <class F>
void ForEachLine(std::string_view text, F&& f)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos)
            f(line.substr(0, eq), line.substr(eq + 1));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

template <class T, class Form>
T* NewControl(Form* form)
{
    if constexpr (std::is_constructible_v<T, Form*, Form*>)
        return new T(form, form); // owner and first parent
    else if constexpr (std::is_constructible_v<T, Form*>)
        return new T(form);
    else
        return new T();
}

template <class C, class P>
P FirstParameter(void (C::*)(P));

// The design properties every kind shares by name; a key a kind has no setter for is left out,
// as the design's own defaults hold there.
template <class T>
void ApplyProperty(const TComponent* form, T* c, std::string_view key, std::string_view value)
{
    const bool on = value == "True";
    const std::string text(value);
    if (key == "Caption") {
        if constexpr (requires { c->SetCaption(text); })
            c->SetCaption(text);
    } else if (key == "Tag") {
        if constexpr (requires { c->SetTag(1); })
            c->SetTag(Number(value));
    } else if (key == "Visible") {
        if constexpr (requires { c->SetVisible(on); })
            c->SetVisible(on);
    } else if (key == "Enabled") {
        if constexpr (requires { c->SetEnabled(on); })
            c->SetEnabled(on);
    } else if (key == "Hint") {
        if constexpr (requires { c->SetHint(text); })
            c->SetHint(text);
    } else if (key == "Align") {
        if constexpr (requires { c->SetAlign(alNone); })
            c->SetAlign(AlignNamed(value));
    } else if (key == "Color") {
        if constexpr (requires { c->SetColor(clDefault); })
            c->SetColor(ColorNamed(value));
    } else if (key == "FontColor") {
        if constexpr (requires { c->SetFontColor(clDefault); })
            c->SetFontColor(ColorNamed(value));
    } else if (key == "Style") {
        if constexpr (requires { c->SetStyle(csDropDown); })
            c->SetStyle(ComboStyleNamed(value));
    } else if (key == "BevelOuter") {
        if constexpr (requires { c->SetBevelOuter(bvPanelNone); })
            c->SetBevelOuter(BevelNamed(value));
    } else if (key == "Items") {
        if constexpr (requires { c->SetItems(std::vector<std::string>()); })
            c->SetItems(SplitItems(value));
    } else if (key == "MaxLength") {
        if constexpr (requires { c->SetMaxLength(1); })
            c->SetMaxLength(Number(value));
    } else if (key == "Text") {
        if constexpr (requires { c->SetText(text); })
            c->SetText(text);
    } else if (key == "CharCase") {
        if constexpr (requires { c->SetUpperCase(on); })
            c->SetUpperCase(value == "ecUpperCase");
    } else if (key == "AutoComplete") {
        if constexpr (requires { c->SetAutoComplete(on); })
            c->SetAutoComplete(on);
    } else if (key == "DropDownCount") {
        if constexpr (requires { c->SetDropDownCount(1); })
            c->SetDropDownCount(Number(value));
    } else if (key == "Position") {
        if constexpr (requires { c->SetPosition(1); })
            c->SetPosition(Number(value));
    } else if (key == "Min") {
        if constexpr (requires { c->SetMin(1); })
            c->SetMin(Number(value));
    } else if (key == "Max") {
        if constexpr (requires { c->SetMax(1); })
            c->SetMax(Number(value));
    } else if (key == "Associate") {
        if constexpr (requires { c->SetAssociate(nullptr); }) {
            using TTarget = decltype(FirstParameter(&T::SetAssociate));
            c->SetAssociate(dynamic_cast<TTarget>(::FindComponent(form, text)));
        }
    } else if (key == "Flat") {
        if constexpr (requires { c->SetFlat(on); })
            c->SetFlat(on);
    } else if (key == "Checked") {
        if constexpr (requires { c->SetChecked(on); })
            c->SetChecked(on);
    } else if (key == "BackColor") {
        if constexpr (requires { c->SetBackColor(clDefault); })
            c->SetBackColor(ColorNamed(value));
    } else if (key == "ForeColor") {
        if constexpr (requires { c->SetForeColor(clDefault); })
            c->SetForeColor(ColorNamed(value));
    } else if (key == "HoverColor") {
        if constexpr (requires { c->SetHoverColor(clDefault); })
            c->SetHoverColor(ColorNamed(value));
    } else if (key == "TabVisible") {
        if constexpr (requires { c->SetTabVisible(on); })
            c->SetTabVisible(on);
    } else if (key == "MinSize") {
        if constexpr (requires { c->SetMinSize(1); })
            c->SetMinSize(Number(value));
    } else if (key == "OwnerDraw") {
        if constexpr (requires { c->SetOwnerDraw(on); })
            c->SetOwnerDraw(on);
    }
}

// The function type behind an event member: a std::function, or an event slot exposing its
// Function type.
template <class E>
struct EventFunction {
    using type = E;
};
template <class E>
requires requires
{
    typename E::Function;
}
struct EventFunction<E> {
    using type = typename E::Function;
};

template <class Fn>
struct Invoker {
    template <class Target, class M>
    static constexpr bool Fits = false;
};

template <class R, class... A>
struct Invoker<std::function<R(A...)>> {
    template <class Target, class M>
    static constexpr bool WithArgs = std::is_invocable_r_v<R, M, Target*, A...>;
    template <class Target, class M>
    static constexpr bool Fits = WithArgs<Target, M> || (std::is_void_v<R> && std::is_invocable_v<M, Target*>);

    // target() gives the object whose member m handles the event, or null (the event then does
    // nothing).
    template <class Target, class M, class Get>
    static std::function<R(A...)> Make(Get target, M m)
    {
        if constexpr (WithArgs<Target, M>)
            return [target, m](A... a) -> R {
                // An event that returns nothing drops what the handler returns.
                if constexpr (std::is_void_v<R>) {
                    if (Target* t = target())
                        std::invoke(m, t, std::forward<A>(a)...);
                } else {
                    if (Target* t = target())
                        return std::invoke(m, t, std::forward<A>(a)...);
                    return R{};
                }
            };
        else
            return [target, m](A...) {
                if (Target* t = target())
                    std::invoke(m, t);
            };
    }
};

// The panel a form's member holds: the member itself, or what its pointer points at.
template <class H>
struct PanelHolder {
    using type = H;
    static H* Get(H& panel) { return &panel; }
};
template <class P>
struct PanelHolder<P*> {
    using type = P;
    static P* Get(P* panel) { return panel; }
};
template <class P, class D>
struct PanelHolder<std::unique_ptr<P, D>> {
    using type = P;
    static P* Get(const std::unique_ptr<P, D>& panel) { return panel.get(); }
};

// The events a table's rows may name, in the order they are tried.
#define VN_FORMBUILDER_EVENTS(X)                                                                                       \
    X(OnClick)                                                                                                         \
    X(OnDblClick)                                                                                                      \
    X(OnChange)                                                                                                        \
    X(OnChanging)                                                                                                      \
    X(OnSelect)                                                                                                        \
    X(OnEnter)                                                                                                         \
    X(OnExit)                                                                                                          \
    X(OnResize)                                                                                                        \
    X(OnKeyDown)                                                                                                       \
    X(OnKeyUp)                                                                                                         \
    X(OnKeyPress)                                                                                                      \
    X(OnMouseDown)                                                                                                     \
    X(OnMouseUp)                                                                                                       \
    X(OnDrawItem)                                                                                                      \
    X(OnGetImageIndex)                                                                                                 \
    X(OnButtonClick)                                                                                                   \
    X(OnClickCell)                                                                                                     \
    X(OnMoved)

// The function type of kind T's event E, or void when T has no such event.
#define VN_FORMBUILDER_EVENT_TYPE(E)                                                                                   \
    template <class T>                                                                                                 \
    struct TEventFn_##E {                                                                                              \
        using type = void;                                                                                             \
    };                                                                                                                 \
    template <class T>                                                                                                 \
    requires requires(T & c)                                                                                           \
    {                                                                                                                  \
        c.E;                                                                                                           \
    }                                                                                                                  \
    struct TEventFn_##E<T> {                                                                                           \
        using type = typename EventFunction<std::remove_cvref_t<decltype(std::declval<T&>().E)>>::type;                \
    };
VN_FORMBUILDER_EVENTS(VN_FORMBUILDER_EVENT_TYPE)
#undef VN_FORMBUILDER_EVENT_TYPE

template <class... Ts>
struct TTypes {
};

// List with every non-void type of Fs... added once, in order.
template <class List, class... Fs>
struct TAddTypes {
    using type = List;
};
template <class... Ts, class F, class... Fs>
struct TAddTypes<TTypes<Ts...>, F, Fs...> {
    using type = typename TAddTypes<
        std::conditional_t<std::is_void_v<F> || (std::is_same_v<F, Ts> || ...), TTypes<Ts...>, TTypes<Ts..., F>>,
        Fs...>::type;
};

template <class F, class... Ts>
constexpr std::size_t IndexOf(TTypes<Ts...>*)
{
    constexpr bool same[] = {std::is_same_v<F, Ts>...};
    std::size_t i = 0;
    while (!same[i])
        ++i;
    return i;
}

// The distinct event function types of a table's control kinds.
template <class Row>
struct TRowEvents;
template <class Form, class... Kinds>
struct TRowEvents<TControlRow<Form, Kinds...>> {
#define VN_FORMBUILDER_EVENT_TYPES(E) , typename TEventFn_##E<Kinds>::type...
    using type = typename TAddTypes<TTypes<> VN_FORMBUILDER_EVENTS(VN_FORMBUILDER_EVENT_TYPES)>::type;
#undef VN_FORMBUILDER_EVENT_TYPES
};

// A handler of the table made ready for every kind of event at once: for each event function
// type, the function an event of that type calls, or nothing when the handler does not fit it.
// Made once per handler and copied into each control that names it, so a form's table costs a
// handler's instantiations once per function type, not once per control kind and event.
template <class Events>
struct TReadyHandler;
template <class... Fns>
struct TReadyHandler<TTypes<Fns...>> {
    std::string_view Name;
    std::tuple<std::optional<Fns>...> Calls;
};

// The object whose member handles an event: the form, a panel it holds, or a panel held by an
// object it holds; null while the form holds none.
template <class Form>
struct TFormTarget {
    Form* form;
    Form* operator()() const { return form; }
};
template <class Form, class Holder>
struct TPanelTarget {
    Form* form;
    Holder Form::*holder;
    typename PanelHolder<Holder>::type* operator()() const { return PanelHolder<Holder>::Get(form->*holder); }
};
template <class Form, class Outer, class Mid, class Inner>
struct TNestedTarget {
    Form* form;
    Outer Form::*outer;
    Inner Mid::*member;
    typename PanelHolder<Inner>::type* operator()() const
    {
        Mid* holder = PanelHolder<Outer>::Get(form->*outer);
        return holder ? PanelHolder<Inner>::Get(holder->*member) : nullptr;
    }
};

template <class Fn, class Target, class Get, class M>
std::optional<Fn> CallIfFits(const Get& target, M m)
{
    if constexpr (Invoker<Fn>::template Fits<Target, M>)
        return Invoker<Fn>::template Make<Target>(target, m);
    else
        return std::nullopt;
}

template <class Target, class... Fns, class Get, class M>
TReadyHandler<TTypes<Fns...>> Ready(TTypes<Fns...>*, std::string_view name, const Get& target, M m)
{
    return {name, {CallIfFits<Fns, Target>(target, m)...}};
}

template <class Events, class Form, class Method>
void AddReady(std::vector<TReadyHandler<Events>>& out, Form* form, const THandler<Method>& h)
{
    out.push_back(Ready<Form>(static_cast<Events*>(nullptr), h.Name, TFormTarget<Form>{form}, h.Fn));
}

template <class Events, class Form, class Holder, class... Methods>
void AddReady(std::vector<TReadyHandler<Events>>& out, Form* form,
              const TPanelHandlers<Form, Holder, Methods...>& panel)
{
    using TTarget = typename PanelHolder<Holder>::type;
    const TPanelTarget<Form, Holder> target{form, panel.Panel};
    std::apply(
        [&](const auto&... h) {
            (out.push_back(Ready<TTarget>(static_cast<Events*>(nullptr), h.Name, target, h.Fn)), ...);
        },
        panel.Entries);
}

template <class Events, class Form, class Outer, class Mid, class Inner, class... Methods>
void AddReady(std::vector<TReadyHandler<Events>>& out, Form* form,
              const TNestedPanelHandlers<Form, Outer, Mid, Inner, Methods...>& panel)
{
    using TTarget = typename PanelHolder<Inner>::type;
    const TNestedTarget<Form, Outer, Mid, Inner> target{form, panel.Panel, panel.Member};
    std::apply(
        [&](const auto&... h) {
            (out.push_back(Ready<TTarget>(static_cast<Events*>(nullptr), h.Name, target, h.Fn)), ...);
        },
        panel.Entries);
}

// Sets control's event to the first handler of that name that fits it; false when the kind has no
// such event or no handler of that name fits.
template <class Events, class T>
bool BindReady(T* control, std::string_view event, std::string_view name,
               const std::vector<TReadyHandler<Events>>& handlers)
{
#define VN_FORMBUILDER_EVENT(E)                                                                                        \
    if (event == #E) {                                                                                                 \
        if constexpr (requires { control->E; }) {                                                                      \
            using TFn = typename TEventFn_##E<T>::type;                                                                \
            constexpr std::size_t i = IndexOf<TFn>(static_cast<Events*>(nullptr));                                     \
            for (const auto& h : handlers)                                                                             \
                if (h.Name == name && std::get<i>(h.Calls)) {                                                          \
                    control->E = TFn(*std::get<i>(h.Calls));                                                           \
                    return true;                                                                                       \
                }                                                                                                      \
        }                                                                                                              \
        return false;                                                                                                  \
    }
    VN_FORMBUILDER_EVENTS(VN_FORMBUILDER_EVENT)
#undef VN_FORMBUILDER_EVENT
    return false;
}

// The control type a row's slot holds.
template <class Form, class Slot>
using ControlOf = std::remove_pointer_t<std::remove_reference_t<decltype(std::declval<Form&>().*std::declval<Slot>())>>;

struct TNoExtraProperties {
    template <class T>
    bool operator()(T*, std::string_view, std::string_view) const
    {
        return false;
    }
};

} // namespace detail

// Creates every control of rows, owned by the form, then places each under its parent (a row's
// parent may come later in the table) and applies its properties. extra(control, key, value) is
// asked first for every property and returns true when it applied one the builder does not know
// (a kind's own enumerations).
template <class Form, class Rows, class Extra = detail::TNoExtraProperties>
void CreateControls(Form* form, std::string_view formName, const Rows& rows, Extra extra = {})
{
    for (const auto& row : rows)
        std::visit(
            [&](auto slot) {
                using T = detail::ControlOf<Form, decltype(slot)>;
                T* control = detail::NewControl<T>(form);
                if constexpr (std::is_base_of_v<TComponent, T>)
                    control->SetName(row.Name);
                if constexpr (std::is_base_of_v<QObject, T>)
                    control->setObjectName(QString::fromUtf8(row.Name));
                form->*slot = control;
            },
            row.Slot);
    for (const auto& row : rows)
        std::visit(
            [&](auto slot) {
                using T = detail::ControlOf<Form, decltype(slot)>;
                T* control = form->*slot;
                if constexpr (requires { control->SetPageControl(nullptr); }) {
                    using TPages = decltype(detail::FirstParameter(&T::SetPageControl));
                    control->SetPageControl(dynamic_cast<TPages>(detail::WidgetNamed(form, formName, row.Parent)));
                } else if constexpr (std::is_base_of_v<QWidget, T>) {
                    QWidget* parent = detail::WidgetNamed(form, formName, row.Parent);
                    if (parent && parent != form)
                        control->setParent(parent);
                    control->setGeometry(row.Left, row.Top, row.Width, row.Height);
                }
                detail::ForEachLine(row.Properties, [&](std::string_view key, std::string_view value) {
                    if (!extra(control, key, value))
                        detail::ApplyProperty(form, control, key, value);
                });
            },
            row.Slot);
}

// Binds every event of rows to the handler of its name and records the rest on the form (see
// UnboundHandlers). Returns the unbound names, sorted.
template <class Form, class Rows, class... Entries>
std::vector<std::string> BindEvents(Form* form, std::string_view formName, const Rows& rows,
                                    const std::tuple<Entries...>& handlers)
{
    using TRow = std::remove_cvref_t<decltype(*std::begin(rows))>;
    using TEvents = typename detail::TRowEvents<TRow>::type;
    std::vector<detail::TReadyHandler<TEvents>> ready;
    ready.reserve(sizeof...(Entries));
    std::apply([&](const auto&... h) { (detail::AddReady(ready, form, h), ...); }, handlers);
    std::vector<std::string> unbound;
    for (const auto& row : rows)
        std::visit(
            [&](auto slot) {
                auto* control = form->*slot;
                detail::ForEachLine(row.Events, [&](std::string_view event, std::string_view name) {
                    if (!detail::BindReady(control, event, name, ready))
                        unbound.emplace_back(name);
                });
            },
            row.Slot);
    detail::RecordUnbound(form, formName, unbound);
    return UnboundHandlers(form);
}

// CreateControls, then BindEvents.
template <class Form, class Rows, class... Entries, class Extra = detail::TNoExtraProperties>
std::vector<std::string> Build(Form* form, std::string_view formName, const Rows& rows,
                               const std::tuple<Entries...>& handlers, Extra extra = {})
{
    CreateControls(form, formName, rows, extra);
    return BindEvents(form, formName, rows, handlers);
}

} // namespace formbuilder
