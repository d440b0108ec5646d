/*
 * Forwards error number and direction unchanged to the platform layer.
 */
#include "common/base/fileerrortext.h"

#include "platform/core/exceptions.h"

std::string FileErrorReason(int errorCode, bool writing)
{
    return plat::FileErrorReason(errorCode, writing);
}
