// Recording stand-ins for the modules a composite window hosts by form class: each class the
// test names gets a catalogue entry (TLibInfo) whose entry points make, feed and free a plain
// recording form, and the host's class look-up (deskapi::GetLibraryInfo) answers from them while
// the fixture lives. A form keeps its state as bytes (ImportParam sets it, ExportParam writes
// it), the messages it was sent, and the calls are logged in one list in call order.
#pragma once

#include "common/bindings/vantoroplatform.h"
#include "common/contracts/plugincontract.h"
#include "platform/core/library.h"
#include "platform/core/streams.h"
#include "platform/ui/form.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace childfixtures {

// The host's SetDLLParent while it lives: the child's form becomes a child of the parent window.
class THostParenting {
public:
    THostParenting() : saved_(deskapi::SetDLLParent) { deskapi::SetDLLParent = &Reparent; }
    ~THostParenting() { deskapi::SetDLLParent = saved_; }
    THostParenting(const THostParenting&) = delete;
    THostParenting& operator=(const THostParenting&) = delete;

private:
    static void Reparent(HWND child, HWND parent)
    {
        if (auto* form = dynamic_cast<TForm*>(plat::WidgetOfHandle(child)))
            form->SetParent(parent ? plat::WidgetOfHandle(parent) : nullptr);
    }
    void (*saved_)(HWND, HWND);
};

class TFixtureForm : public TForm {
public:
    TFixtureForm(TComponent* owner, std::string className) : TForm(owner), ClassName(std::move(className))
    {
        SetName("Fixture" + ClassName);
        SetCaption(ClassName);
        // As module windows do, whoever owns them.
        SetFormStyle(fsMDIChild);
    }
    std::string ClassName;
    std::string State; // what ExportParam writes; ImportParam replaces it
    int Imports = 0;
    std::vector<std::pair<UINT, WPARAM>> Messages;
    // Called after a message is recorded, for a test that answers it.
    std::function<void(UINT, WPARAM, LPARAM)> OnMessage;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg >= 0x0400) {
            Messages.emplace_back(msg, wParam);
            if (OnMessage)
                OnMessage(msg, wParam, lParam);
        }
        return TForm::WndProc(msg, wParam, lParam);
    }
};

class TFixtureLibraries {
public:
    static constexpr int MaxClasses = 8;

    // The classes the host's look-up knows from now on; any other is unknown.
    explicit TFixtureLibraries(std::vector<std::string> classes)
    {
        Current() = this;
        parenting_ = std::make_unique<THostParenting>();
        saved_ = deskapi::GetLibraryInfo;
        deskapi::GetLibraryInfo = &Find;
        for (std::size_t i = 0; i < classes.size() && i < MaxClasses; ++i)
            Add(static_cast<int>(i), classes[i]);
    }
    ~TFixtureLibraries()
    {
        deskapi::GetLibraryInfo = saved_;
        parenting_.reset();
        Current() = nullptr;
    }
    TFixtureLibraries(const TFixtureLibraries&) = delete;
    TFixtureLibraries& operator=(const TFixtureLibraries&) = delete;

    // Every entry-point call in order: "Create TClass", "Import TClass <bytes>", "Export TClass",
    // "Destroy TClass", "Key TClass", "Sleep TClass", "Wake TClass".
    std::vector<std::string> Log;
    // The forms made and not yet freed through ChildDestroy.
    std::vector<TFixtureForm*> Live;

    TLibInfo* Entry(const std::string& className)
    {
        for (auto& e : entries_)
            if (e->ClassName == className)
                return e.get();
        return nullptr;
    }
    TFixtureForm* LiveForm(const std::string& className) const
    {
        for (TFixtureForm* f : Live)
            if (f->ClassName == className)
                return f;
        return nullptr;
    }
    // Calls whose text starts with the prefix, in order.
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& line : Log)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }

    static TFixtureLibraries*& Current()
    {
        static TFixtureLibraries* current = nullptr;
        return current;
    }

private:
    static TLibInfo* Find(const char* className)
    {
        TFixtureLibraries* self = Current();
        return self && className ? self->Entry(className) : nullptr;
    }
    static TFixtureForm* Fixture(TForm* form) { return dynamic_cast<TFixtureForm*>(form); }
    static void Note(const std::string& line)
    {
        if (Current())
            Current()->Log.push_back(line);
    }

    template <int N>
    static TForm* Create(TComponent* owner, std::int32_t)
    {
        TFixtureLibraries* self = Current();
        if (!self || N >= static_cast<int>(self->entries_.size()))
            return nullptr;
        auto* form = new TFixtureForm(owner, self->entries_[N]->ClassName);
        self->Live.push_back(form);
        Note("Create " + form->ClassName);
        return form;
    }
    static void Destroy(TForm* form)
    {
        TFixtureForm* f = Fixture(form);
        if (!f)
            return;
        Note("Destroy " + f->ClassName);
        if (TFixtureLibraries* self = Current())
            std::erase(self->Live, f);
        f->Free();
    }
    static void Import(TForm* form, TStream* stream, TStream*)
    {
        TFixtureForm* f = Fixture(form);
        if (!f || !stream)
            return;
        std::string bytes(static_cast<std::size_t>(stream->Size() - stream->Position()), '\0');
        if (!bytes.empty())
            stream->ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
        f->State = bytes;
        ++f->Imports;
        Note("Import " + f->ClassName + " " + bytes);
    }
    static void Export(TForm* form, TStream* stream)
    {
        TFixtureForm* f = Fixture(form);
        if (!f || !stream)
            return;
        if (!f->State.empty())
            stream->WriteBuffer(f->State.data(), static_cast<int>(f->State.size()));
        Note("Export " + f->ClassName);
    }
    static void Key(TForm* form, TWMKey*, bool* handled)
    {
        if (TFixtureForm* f = Fixture(form)) {
            Note("Key " + f->ClassName);
            if (handled)
                *handled = true;
        }
    }
    static void Sleep(TForm* form)
    {
        if (TFixtureForm* f = Fixture(form))
            Note("Sleep " + f->ClassName);
    }
    static void Wake(TForm* form)
    {
        if (TFixtureForm* f = Fixture(form))
            Note("Wake " + f->ClassName);
    }

    void Add(int index, const std::string& className)
    {
        static constexpr TChildCreateProc creators[MaxClasses] = {&Create<0>, &Create<1>, &Create<2>, &Create<3>,
                                                                  &Create<4>, &Create<5>, &Create<6>, &Create<7>};
        auto entry = std::make_unique<TLibInfo>();
        entry->ClassName = className;
        entry->FileName = className + ".dll";
        entry->Functions.ChildCreate = creators[index];
        entry->Functions.ChildDestroy = &Destroy;
        entry->Functions.ImportParam = &Import;
        entry->Functions.ExportParam = &Export;
        entry->Functions.ShortCutEvent = &Key;
        entry->Functions.GoSleep = &Sleep;
        entry->Functions.WakeUp = &Wake;
        entries_.push_back(std::move(entry));
    }

    TLibInfo* (*saved_)(const char*) = nullptr;
    std::unique_ptr<THostParenting> parenting_;
    std::vector<std::unique_ptr<TLibInfo>> entries_;
};

// A module library loaded as the host loads it, its entry points bound into a catalogue entry.
class TLoadedModule {
public:
    TLoadedModule(const std::string& path, const std::string& className)
    {
        handle_ = ::LoadLibrary(path.c_str());
        entry_.ClassName = className;
        if (!handle_)
            return;
        entry_.Handle = handle_;
        auto** table = reinterpret_cast<void**>(&entry_.Functions);
        for (int i = 0; i < LibFunctionCount; ++i)
            table[i] = reinterpret_cast<void*>(::GetProcAddress(handle_, LibFunctionNames[i]));
        if (entry_.Functions.Initialize)
            entry_.Functions.Initialize(nullptr);
    }
    TLoadedModule(const TLoadedModule&) = delete;
    TLoadedModule& operator=(const TLoadedModule&) = delete;
    bool Loaded() const { return handle_ != 0; }
    TLibInfo* Entry() { return handle_ ? &entry_ : nullptr; }

private:
    HMODULE handle_ = 0;
    TLibInfo entry_;
};

} // namespace childfixtures
