// TLibraryKernel: the one kernel of a service library, made on the first export call that needs
// it and destroyed when the library is unloaded. Nothing is made while the library loads: the
// loader holds its lock then, and a kernel that starts threads or touches the disk from a library
// constructor deadlocks or surprises whoever merely loads the library.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

template <typename Kernel>
class TLibraryKernel {
public:
    using TFactory = std::unique_ptr<Kernel> (*)();
    // Told after the kernel was destroyed.
    using TDestroyed = void (*)();

    // make may be null: the library then has no kernel until one is put in place.
    constexpr explicit TLibraryKernel(TFactory make, TDestroyed destroyed = nullptr)
        : make_(make), destroyed_(destroyed)
    {
    }
    ~TLibraryKernel() { Reset(); }
    TLibraryKernel(const TLibraryKernel&) = delete;
    TLibraryKernel& operator=(const TLibraryKernel&) = delete;

    // The kernel, made on the first call. Null when making it failed; that is not tried again
    // until Reset.
    Kernel* Get()
    {
        if (Kernel* k = current_.load(std::memory_order_acquire))
            return k;
        std::lock_guard lock(mutex_);
        if (!tried_ && make_) {
            tried_ = true;
            try {
                kernel_ = make_();
            } catch (...) {
                kernel_.reset();
            }
            current_.store(kernel_.get(), std::memory_order_release);
        }
        return kernel_.get();
    }

    // The kernel if it was made, without making it.
    Kernel* Made() const { return current_.load(std::memory_order_acquire); }

    // Destroys the kernel; the next Get makes a new one.
    void Reset()
    {
        std::unique_ptr<Kernel> old;
        {
            std::lock_guard lock(mutex_);
            current_.store(nullptr, std::memory_order_release);
            old = std::move(kernel_);
            tried_ = false;
        }
        if (!old)
            return;
        old.reset();
        if (destroyed_)
            destroyed_();
    }

    // Puts a kernel in place of the one made (null: none, and none is made until Reset).
    void Replace(std::unique_ptr<Kernel> kernel)
    {
        Reset();
        std::lock_guard lock(mutex_);
        kernel_ = std::move(kernel);
        tried_ = true;
        current_.store(kernel_.get(), std::memory_order_release);
    }

private:
    std::mutex mutex_;
    TFactory make_;
    TDestroyed destroyed_;
    std::unique_ptr<Kernel> kernel_;
    std::atomic<Kernel*> current_{nullptr};
    bool tried_ = false;
};
