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
  if (owner_) {
    auto& list = owner_->components_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  owner_ = owner;
  if (owner_)
    owner_->components_.push_back(this);
}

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
