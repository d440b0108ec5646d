/*
 * Keeps the two sides of ownership in step: a component's owner_ and its place in the owner's
 * components_. Joining and leaving normally go through SetOwner, which also sends the
 * notifications; the two methods that let components go without freeing them edit both sides
 * directly and notify nobody.
 */
#include "platform/ui/component.h"

#include "platform/core/debugoutput.h"
#include "platform/core/library.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner)
{
    SetOwner(owner);
}

TComponent::~TComponent()
{
    // Children go first. By now virtual calls reach TComponent's own versions, so a derived
    // Notification hears nothing of children freed here.
    DestroyComponents();
    SetOwner(nullptr);
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        return nullptr;
    return components_[static_cast<std::size_t>(index)];
}

void TComponent::SetOwner(TComponent* owner)
{
    if (owner == owner_)
        return;
    // Asked before anything changes, so a throw leaves the old ownership intact.
    if (owner)
        owner->ValidateInsert(this);
    if (TComponent* old = owner_) {
        auto& list = old->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        owner_ = nullptr;
        old->Notification(this, opRemove);
    }
    if (owner) {
        owner_ = owner;
        owner->components_.push_back(this);
        owner->Notification(this, opInsert);
    }
}

void TComponent::InsertComponent(TComponent* component)
{
    if (component)
        component->SetOwner(this);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (component && component->owner_ == this)
        component->SetOwner(nullptr);
}

void TComponent::ValidateInsert(TComponent*) { }

void TComponent::Notification(TComponent*, TOperation) { }

void TComponent::RunBeforeDestruction()
{
    if (beforeDestructionDone_)
        return;
    // Set before the call, so that re-entry from BeforeDestruction does not run it twice.
    beforeDestructionDone_ = true;
    BeforeDestruction();
}

void TComponent::Free()
{
    RunBeforeDestruction();
    delete this;
}

void TComponent::DestroyComponents()
{
    // Each freed component takes itself off the list; one may free others meanwhile.
    while (!components_.empty())
        components_.back()->Free();
}

int TComponent::LetGoOfUnloadedComponents()
{
    int count = 0;
    // Walking backwards keeps erasing harmless to the walk: removing index 1 of 3 shifts only
    // index 2, already visited.
    for (std::size_t i = components_.size(); i-- > 0;) {
        TComponent* c = components_[i];
        // The class's virtual table lies in the code of the library that holds the class.
        if (plat::ModuleOfAddress(*reinterpret_cast<void* const*>(c)) != 0)
            continue;
        components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(i));
        c->owner_ = nullptr;
        ::OutputDebugString(("<Component><LetGo><" + c->name_ + "><its library was unloaded while it lived>").c_str());
        ++count;
    }
    return count;
}

void TComponent::AbandonComponents()
{
    // Cleared so that a component destroyed later does not reach back into this list.
    for (TComponent* c : components_)
        c->owner_ = nullptr;
    components_.clear();
}
