// Ownership as the class library has it, apart from Qt's visual parent: an owner frees the
// components it owns when it goes, and a component that goes first leaves its owner's list.
#pragma once

#include "platform/core/export.h"

#include <cstdint>
#include <string>
#include <vector>

class PLAT_API TComponent {
public:
  explicit TComponent(TComponent* owner = nullptr);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const;
  // Moves the component to another owner (nullptr: owned by nobody).
  void SetOwner(TComponent* owner);

  const std::string& Name() const { return name_; }
  virtual void SetName(const std::string& name) { name_ = name; }
  // A free value for the owner's use; may carry a pointer.
  std::intptr_t Tag() const { return tag_; }
  void SetTag(std::intptr_t tag) { tag_ = tag; }

  // Called once, just before the object is freed through Free() or by its owner, while the
  // whole object still exists (forms raise OnDestroy here).
  virtual void BeforeDestruction() {}
  // Runs BeforeDestruction, then deletes the object.
  void Free();
  // Frees every owned component, newest first.
  void DestroyComponents();

protected:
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
