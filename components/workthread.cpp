/*
 * The first Start creates the worker and wires its events; later calls start that same worker
 * again, and StopBy passes the stop on to it.
 */
#include "components/workthread.h"

// ---------------------------------------------------------------------------------------------
// TWorkThread

TWorkThread::TWorkThread(TComponent* owner) : TComponent(owner) { }

TWorkThread::~TWorkThread() = default;

bool TWorkThread::Start(DWORD timeoutMs)
{
    if (!worker_) {
        worker_ = std::make_unique<THandleThread>();
        // The component's handler is looked up at each call, so one assigned after the worker was
        // made still counts.
        worker_->OnBegin = [this](void*) {
            if (OnBegin)
                OnBegin(this);
        };
        worker_->OnExecute = [this](void*) {
            if (OnExecute)
                OnExecute(this);
        };
        worker_->OnEnd = [this](void*) {
            if (OnEnd)
                OnEnd(this);
        };
    }
    return worker_->Start(timeoutMs);
}

void TWorkThread::StopBy(TStopThreadMethod method)
{
    if (worker_)
        worker_->StopBy(method);
}
