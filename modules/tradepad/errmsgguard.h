// The order windows share one error-message state in the order data store: while one of them
// shows an order message, the others keep theirs back. The guard raises the state for its life and
// lowers it on every exit, also when the code in between throws.
#pragma once

#include "common/bindings/bookkeepinterface.h"

#include <memory>

class TErrMsgGuard {
public:
    // The state is lowered only while the binding that raised it still exists.
    explicit TErrMsgGuard(const std::unique_ptr<TBookKeepInterface>& binding) : binding_(binding)
    {
        if (binding_)
            binding_->SetErrMsgStatus(1);
    }
    ~TErrMsgGuard()
    {
        if (binding_)
            binding_->SetErrMsgStatus(0);
    }
    TErrMsgGuard(const TErrMsgGuard&) = delete;
    TErrMsgGuard& operator=(const TErrMsgGuard&) = delete;

private:
    const std::unique_ptr<TBookKeepInterface>& binding_;
};
