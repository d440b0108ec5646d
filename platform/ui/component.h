// Ownership as the class library has it, apart from Qt's visual parent: an owner frees the
// components it owns when it goes, and a component that goes first leaves its owner's list.
// An owner is asked before a component joins (ValidateInsert may throw to refuse it, so a
// refused component never joins) and told of every one that joins or leaves (Notification).
#pragma once

#include "platform/core/export.h"

#include <cstdint>
#include <string>
#include <vector>

enum TOperation { opInsert, opRemove };

class PLAT_API TComponent {
public:
    // Joins the owner's list; throws what the owner's ValidateInsert throws.
    explicit TComponent(TComponent* owner = nullptr);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;
    // Moves the component to another owner (nullptr: owned by nobody). The new owner is asked
    // first; when it refuses, the component stays where it was.
    void SetOwner(TComponent* owner);
    // owner->InsertComponent(c) is c->SetOwner(owner); RemoveComponent leaves c owned by nobody.
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    const std::string& Name() const { return name_; }
    virtual void SetName(const std::string& name) { name_ = name; }
    // A free value for the owner's use; may carry a pointer.
    std::intptr_t Tag() const { return tag_; }
    void SetTag(std::intptr_t tag) { tag_ = tag; }

    // Called once, just before the object is freed through Free() or by its owner, while the
    // whole object still exists (forms raise OnDestroy here).
    virtual void BeforeDestruction() { }
    // Runs BeforeDestruction, then deletes the object.
    void Free();
    // Frees every owned component, newest first.
    void DestroyComponents();
    // Lets go, unfreed, of the owned components whose class's code is no longer loaded (a
    // library unloaded while a window of it lived): freeing one would run code that is gone.
    // Returns how many; each is named in the debug output.
    int LetGoOfUnloadedComponents();

protected:
    // Asked before a component joins this one's list; throwing refuses it. A component being
    // constructed is only a TComponent so far (its own class is not known yet).
    virtual void ValidateInsert(TComponent* component);
    // Told after a component joined (opInsert) or left (opRemove) this one's list. A component
    // that leaves as it is destroyed is only a TComponent by then.
    virtual void Notification(TComponent* component, TOperation operation);

    bool BeforeDestructionDone() const { return beforeDestructionDone_; }
    void RunBeforeDestruction();
    // Lets go of the owned components without freeing them (at process exit, once the toolkit
    // they need is gone).
    void AbandonComponents();

private:
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_; // owned, freed by this object
    std::string name_;
    std::intptr_t tag_ = 0;
    bool beforeDestructionDone_ = false;
};
