#include "platform/ui/component.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner)
{
    SetOwner(owner);
}

TComponent::~TComponent()
{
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

void TComponent::AbandonComponents()
{
    for (TComponent* c : components_)
        c->owner_ = nullptr;
    components_.clear();
}
