// Component streams: a live component with the components it holds, written as the class
// library's component stream, in its binary form (signature "TPF0") or its text form
// ("object Name: TClass" ... "end"), and read back.
//
// C++ has no published properties, so a class takes part only once it is registered with the
// properties it streams. A stream never chooses which code runs: the reader creates only
// registered classes and binds only handlers that the method root publishes by name.
#pragma once

#include "platform/core/exceptions.h"
#include "platform/ui/component.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

class TStream;

// A text stream that is not well formed.
class EParserError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

// A class name that no registered class answers.
class EClassNotFound : public EReadError {
public:
    using EReadError::EReadError;
};

// ---- values and the object tree --------------------------------------------------------------

// The value kinds of the binary form (the numbers are the stream's own).
enum TValueType : unsigned char {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

// One property value. Text is UTF-8.
struct TStreamValue {
    enum Kind { Integer, Float, String, Ident, Boolean, Set };
    Kind kind = Integer;
    std::int64_t integer = 0;
    double number = 0;
    bool boolean = false;
    std::string text; // String and Ident
    std::vector<std::string> items; // Set

    static TStreamValue Int(std::int64_t v)
    {
        TStreamValue r;
        r.kind = Integer;
        r.integer = v;
        return r;
    }
    static TStreamValue Real(double v)
    {
        TStreamValue r;
        r.kind = Float;
        r.number = v;
        return r;
    }
    static TStreamValue Str(std::string v)
    {
        TStreamValue r;
        r.kind = String;
        r.text = std::move(v);
        return r;
    }
    static TStreamValue Id(std::string v)
    {
        TStreamValue r;
        r.kind = Ident;
        r.text = std::move(v);
        return r;
    }
    static TStreamValue Bool(bool v)
    {
        TStreamValue r;
        r.kind = Boolean;
        r.boolean = v;
        return r;
    }
    static TStreamValue SetOf(std::vector<std::string> v)
    {
        TStreamValue r;
        r.kind = Set;
        r.items = std::move(v);
        return r;
    }
    friend bool operator==(const TStreamValue&, const TStreamValue&) = default;
};

struct TStreamProperty {
    std::string name;
    TStreamValue value;
};

// One "object Name: TClass" with its properties and the objects nested in it.
struct TStreamObject {
    std::string className;
    std::string name;
    std::vector<TStreamProperty> properties;
    std::vector<TStreamObject> children;

    const TStreamValue* Find(const std::string& property) const;
};

// Binary form, from the stream's position: "TPF0" then the object. Reading raises EReadError
// on a bad signature or a value that runs past the end.
void WriteStreamObject(TStream* stream, const TStreamObject& object);
TStreamObject ReadStreamObject(TStream* stream);
// Text form: the whole text of one object; parsing raises EParserError with the line.
std::string StreamObjectToText(const TStreamObject& object);
TStreamObject StreamObjectFromText(std::string_view text);
// The class library's conversions between the forms, from each input's position.
void ObjectBinaryToText(TStream* input, TStream* output);
void ObjectTextToBinary(TStream* input, TStream* output);

// ---- handlers by name --------------------------------------------------------------------------

// A handler a stream can name: the name it was published under and the callable, held as a
// std::function of the event's own signature.
struct TMethod {
    std::string name;
    std::any code;
    explicit operator bool() const { return code.has_value(); }
};

// An event slot that remembers the name of the published handler bound to it, so a writer can
// name it. A handler assigned from code has no name and is not written.
template <class Sig>
class TEvent;

template <class R, class... Args>
class TEvent<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    TEvent() = default;
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TEvent>) TEvent(F&& f) : fn_(std::forward<F>(f)) { }
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TEvent>) TEvent& operator=(F&& f)
    {
        fn_ = Function(std::forward<F>(f));
        name_.clear();
        return *this;
    }

    // Binds a published handler; false when its signature is not this event's.
    bool Bind(const TMethod& method)
    {
        const Function* fn = std::any_cast<Function>(&method.code);
        if (!fn)
            return false;
        fn_ = *fn;
        name_ = method.name;
        return true;
    }
    void Clear()
    {
        fn_ = nullptr;
        name_.clear();
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
    const std::string& MethodName() const { return name_; }

private:
    Function fn_;
    std::string name_;
};

// The handlers a component (normally a form) publishes for streams to name. A form that hosts
// streamed components derives from it and publishes its handlers in its constructor.
class TPublishedMethods {
public:
    virtual ~TPublishedMethods() = default;

    template <class Sig>
    void Publish(const std::string& name, std::function<Sig> fn)
    {
        methods_[name] = TMethod{name, std::move(fn)};
    }
    // The handler of that name, or nullptr.
    const TMethod* MethodAddress(const std::string& name) const;

private:
    std::map<std::string, TMethod> methods_;
};

// ---- registered classes --------------------------------------------------------------------

class TReader;

enum TPropertyKind { pkValue, pkEvent, pkReference };

// One streamed property of a registered class.
struct TPropertyInfo {
    std::string name;
    TPropertyKind kind = pkValue;
    // pkValue: the stored value (nothing when it has its default and is not written); the setter
    // raises EReadError for a value of the wrong kind.
    std::function<std::optional<TStreamValue>(TComponent*)> get;
    std::function<void(TComponent*, const TStreamValue&)> set;
    // pkEvent: the bound handler's name ("" for none); binding is false for a wrong signature.
    std::function<std::string(TComponent*)> getMethodName;
    std::function<bool(TComponent*, const TMethod&)> bind;
    // pkReference: the component referred to, or nullptr.
    std::function<TComponent*(TComponent*)> getReference;
    std::function<void(TComponent*, TComponent*)> setReference;
};

struct TComponentClass {
    std::string name;
    std::type_index type = typeid(void);
    const TComponentClass* parent = nullptr; // properties of the base class come first
    std::function<TComponent*(TComponent* owner)> create;
    std::vector<TPropertyInfo> properties;
    // The components written nested in this one: by default the child widgets that the root owns.
    std::function<std::vector<TComponent*>(TComponent* self, TComponent* root)> getChildren;
    // Places a component read nested in this one: by default as a child widget.
    std::function<void(TComponent* self, TComponent* child)> insertChild;
    // Runs for every component read, in stream order, once the whole stream is read.
    std::function<void(TComponent* self)> loaded;

    // The property of that name here or in a base class (case-insensitive), or nullptr.
    const TPropertyInfo* FindProperty(const std::string& name) const;
    bool IsInstance(const TComponent* component) const;
};

// Registers the class C under name, created by create(owner). parentName names a registered
// base class whose properties C shares. Registering a name again replaces it.
template <class C>
TComponentClass& RegisterComponentClass(const std::string& name, std::function<TComponent*(TComponent*)> create,
                                        const std::string& parentName = {});
void UnregisterComponentClass(const std::string& name);
// The class registered under name (case-insensitive), or nullptr.
const TComponentClass* FindComponentClass(const std::string& name);
// The class registered for the component's own type, or nullptr.
const TComponentClass* ComponentClassOf(const TComponent* component);

TComponentClass& RegisterComponentClassOfType(const std::string& name, std::type_index type,
                                              std::function<TComponent*(TComponent*)> create,
                                              const std::string& parentName);

template <class C>
TComponentClass& RegisterComponentClass(const std::string& name, std::function<TComponent*(TComponent*)> create,
                                        const std::string& parentName)
{
    return RegisterComponentClassOfType(name, typeid(C), std::move(create), parentName);
}

// ---- property makers ---------------------------------------------------------------------------

namespace streamprops {

// Raises EReadError naming the property when a value is not of the kind it needs.
std::int64_t AsInteger(const TStreamValue& v);
bool AsBoolean(const TStreamValue& v);
std::string AsString(const TStreamValue& v);
double AsFloat(const TStreamValue& v);
std::string AsIdent(const TStreamValue& v);

// Colours as the stream writes them: the named colours (clBtnFace ...) as identifiers, the
// others as numbers.
TStreamValue ColorValue(std::int32_t color);
std::int32_t ColorFromValue(const TStreamValue& v);

template <class C>
C* Cast(TComponent* c)
{
    C* r = dynamic_cast<C*>(c);
    if (!r)
        throw EReadError("Invalid property value");
    return r;
}

template <class C>
TPropertyInfo Integer(std::string name, std::function<std::int64_t(C*)> get, std::function<void(C*, std::int64_t)> set,
                      std::optional<std::int64_t> defaultValue = std::nullopt)
{
    TPropertyInfo p;
    p.name = std::move(name);
    p.get = [get, defaultValue](TComponent* c) -> std::optional<TStreamValue> {
        const std::int64_t v = get(Cast<C>(c));
        if (defaultValue && *defaultValue == v)
            return std::nullopt;
        return TStreamValue::Int(v);
    };
    p.set = [set](TComponent* c, const TStreamValue& v) { set(Cast<C>(c), AsInteger(v)); };
    return p;
}

template <class C>
TPropertyInfo Boolean(std::string name, std::function<bool(C*)> get, std::function<void(C*, bool)> set,
                      std::optional<bool> defaultValue = std::nullopt)
{
    TPropertyInfo p;
    p.name = std::move(name);
    p.get = [get, defaultValue](TComponent* c) -> std::optional<TStreamValue> {
        const bool v = get(Cast<C>(c));
        if (defaultValue && *defaultValue == v)
            return std::nullopt;
        return TStreamValue::Bool(v);
    };
    p.set = [set](TComponent* c, const TStreamValue& v) { set(Cast<C>(c), AsBoolean(v)); };
    return p;
}

template <class C>
TPropertyInfo String(std::string name, std::function<std::string(C*)> get,
                     std::function<void(C*, const std::string&)> set, bool storeEmpty = false)
{
    TPropertyInfo p;
    p.name = std::move(name);
    p.get = [get, storeEmpty](TComponent* c) -> std::optional<TStreamValue> {
        std::string v = get(Cast<C>(c));
        if (v.empty() && !storeEmpty)
            return std::nullopt;
        return TStreamValue::Str(std::move(v));
    };
    p.set = [set](TComponent* c, const TStreamValue& v) { set(Cast<C>(c), AsString(v)); };
    return p;
}

// An enumeration written by the names of its values (names[i] is value i).
template <class C>
TPropertyInfo Enumeration(std::string name, std::vector<std::string> names, std::function<int(C*)> get,
                          std::function<void(C*, int)> set, std::optional<int> defaultValue = std::nullopt)
{
    TPropertyInfo p;
    p.name = std::move(name);
    p.get = [get, names, defaultValue](TComponent* c) -> std::optional<TStreamValue> {
        const int v = get(Cast<C>(c));
        if ((defaultValue && *defaultValue == v) || v < 0 || v >= static_cast<int>(names.size()))
            return std::nullopt;
        return TStreamValue::Id(names[v]);
    };
    p.set = [set, names](TComponent* c, const TStreamValue& v) {
        const std::string id = AsIdent(v);
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == id) {
                set(Cast<C>(c), static_cast<int>(i));
                return;
            }
        throw EReadError("Invalid property value");
    };
    return p;
}

template <class C>
TPropertyInfo Color(std::string name, std::function<std::int32_t(C*)> get, std::function<void(C*, std::int32_t)> set,
                    std::optional<std::int32_t> defaultValue = std::nullopt)
{
    TPropertyInfo p;
    p.name = std::move(name);
    p.get = [get, defaultValue](TComponent* c) -> std::optional<TStreamValue> {
        const std::int32_t v = get(Cast<C>(c));
        if (defaultValue && *defaultValue == v)
            return std::nullopt;
        return ColorValue(v);
    };
    p.set = [set](TComponent* c, const TStreamValue& v) { set(Cast<C>(c), ColorFromValue(v)); };
    return p;
}

// An event slot of C, written by the name of its handler.
template <class C, class Sig>
TPropertyInfo Event(std::string name, TEvent<Sig> C::*slot)
{
    TPropertyInfo p;
    p.name = std::move(name);
    p.kind = pkEvent;
    p.getMethodName = [slot](TComponent* c) { return (Cast<C>(c)->*slot).MethodName(); };
    p.bind = [slot](TComponent* c, const TMethod& m) { return (Cast<C>(c)->*slot).Bind(m); };
    return p;
}

template <class C>
TPropertyInfo Reference(std::string name, std::function<TComponent*(C*)> get, std::function<void(C*, TComponent*)> set)
{
    TPropertyInfo p;
    p.name = std::move(name);
    p.kind = pkReference;
    p.getReference = [get](TComponent* c) { return get(Cast<C>(c)); };
    p.setReference = [set](TComponent* c, TComponent* target) { set(Cast<C>(c), target); };
    return p;
}

// Left, Top, Width, Height, Align, Visible, Enabled and Tag of a widget component.
void AddControlProperties(TComponentClass& cls);

} // namespace streamprops

// ---- reading and writing components ----------------------------------------------------------

// The reader's state, handed to the reader events.
class TReader {
public:
    // The component being read into (the stream's root object).
    TComponent* Root() const { return root_; }
    // The owner of the components created while reading.
    TComponent* Owner() const { return owner_; }
    // The component whose nested objects are being read.
    TComponent* Parent() const { return parent_; }
    // The component whose published methods resolve handler names (may be nullptr).
    TComponent* MethodRoot() const { return methodRoot_; }

    // Events, as the owner of the reading sets them; each may be empty.
    std::function<void(TReader* reader, const std::string& className, const TComponentClass*& componentClass)>
        OnFindComponentClass;
    std::function<void(TReader* reader, const TComponentClass* componentClass, TComponent*& component)>
        OnCreateComponent;
    std::function<void(TReader* reader, const std::string& message, bool& handled)> OnError;
    std::function<void(TReader* reader, const std::string& methodName, TMethod& address, bool& error)> OnFindMethod;
    std::function<void(TReader* reader, std::string& name)> OnReferenceName;
    std::function<void(TReader* reader, TComponent* component, std::string& name)> OnSetName;

    // Reads the tree into instance (a new component of the root's class when nullptr); nested
    // components are created with owner (instance when nullptr). Raises on the first error that
    // OnError leaves unhandled; what was read before stays.
    TComponent* ReadRootComponent(const TStreamObject& object, TComponent* instance, TComponent* owner,
                                  TComponent* methodRoot);

private:
    const TComponentClass* ResolveClass(const std::string& className);
    void ReadProperties(const TStreamObject& object, const TComponentClass* cls, TComponent* component);
    void ReadChildren(const TStreamObject& object, const TComponentClass* cls, TComponent* component);
    void Error(const std::string& message);
    void ResolveReferences();

    struct Fixup {
        TComponent* component;
        const TPropertyInfo* property;
        std::string name;
    };
    TComponent* root_ = nullptr;
    TComponent* owner_ = nullptr;
    TComponent* parent_ = nullptr;
    // How deep ReadChildren is nested.
    int depth_ = 0;
    TComponent* methodRoot_ = nullptr;
    std::vector<Fixup> fixups_;
    std::vector<std::pair<TComponent*, const TComponentClass*>> read_;
};

// Builds the tree of a component: its registered properties, then the components that its class
// nests in it (those the root owns), recursively. Raises EWriteError for a component whose
// class is not registered.
TStreamObject WriteComponentTree(TComponent* component, TComponent* root);
