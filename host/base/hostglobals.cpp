/*
 * Owns the configuration and the debug-text buffer, and publishes the latest THostGlobals through
 * one pointer that the free accessors dereference.
 */
#include "host/base/hostglobals.h"

#include "host/base/debugstring.h"
#include "host/base/systemparam.h"

namespace {
THostGlobals* g_globals = nullptr;
}

THostGlobals::THostGlobals(const std::string& folder)
    : SystemParam(std::make_unique<TSystemParam>(folder)), DebugText(std::make_unique<TDebugString>(256))
{
    g_globals = this;
}

THostGlobals::~THostGlobals()
{
    if (g_globals == this)
        g_globals = nullptr;
    DebugText.reset();
    SystemParam.reset();
}

THostGlobals* THostGlobals::Instance()
{
    return g_globals;
}

// Callable only while a THostGlobals exists: the pointer is not checked here.
TSystemParam& SystemParam()
{
    return *g_globals->SystemParam;
}

TDebugString& HostDebugText()
{
    return *g_globals->DebugText;
}
