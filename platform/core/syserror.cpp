#include "platform/core/syserror.h"

std::string SysErrorMessage(DWORD code)
{
    struct Text {
        DWORD code;
        const char* text;
    };
    // The numbers this layer sets, in the words users know them by.
    static constexpr Text texts[] = {
        {ERROR_SUCCESS, "The operation completed successfully."},
        {ERROR_INVALID_FUNCTION, "Incorrect function."},
        {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
        {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
        {ERROR_ACCESS_DENIED, "Access is denied."},
        {ERROR_INVALID_HANDLE, "The handle is invalid."},
        {ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command."},
        {ERROR_BAD_FORMAT, "An attempt was made to load a program with an incorrect format."},
        {ERROR_INVALID_DATA, "The data is invalid."},
        {ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive."},
        {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
        {ERROR_FILE_EXISTS, "The file exists."},
        {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
        {ERROR_DISK_FULL, "There is not enough space on the disk."},
        {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
        {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
        {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
        {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
        {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
        {WAIT_TIMEOUT_ERROR, "The wait operation timed out."},
        {288, "Attempt to release mutex not owned by caller."},
        {298, "Too many posts were made to a semaphore."},
        {ERROR_REQUEST_ABORTED, "The request was aborted."},
        {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle."},
        {1444, "Invalid thread identifier."},
        {ERROR_RESOURCE_TYPE_NOT_FOUND, "The specified resource type cannot be found in the image file."},
        {WSAEINTR, "A blocking operation was interrupted."},
        {WSAEBADF, "The file handle supplied is not valid."},
        {WSAEINVAL, "An invalid argument was supplied."},
        {WSAEWOULDBLOCK, "A non-blocking socket operation could not be completed immediately."},
        {WSAEINPROGRESS, "A blocking operation is currently executing."},
        {WSAENOTSOCK, "An operation was attempted on something that is not a socket."},
        {WSAEADDRINUSE, "Only one usage of each socket address is normally permitted."},
        {WSAENETDOWN, "A socket operation encountered a dead network."},
        {WSAENETUNREACH, "A socket operation was attempted to an unreachable network."},
        {WSAENETRESET, "The connection has been broken due to keep-alive activity."},
        {WSAECONNABORTED, "An established connection was aborted by the software in your host machine."},
        {WSAECONNRESET, "An existing connection was forcibly closed by the remote host."},
        {WSAENOTCONN, "The socket is not connected."},
        {WSAESHUTDOWN, "The socket has been shut down."},
        {WSAETIMEDOUT, "The connection attempt timed out."},
        {WSAECONNREFUSED, "No connection could be made because the target machine actively refused it."},
        {WSAEHOSTUNREACH, "A socket operation was attempted to an unreachable host."},
        {WSAHOST_NOT_FOUND, "No such host is known."},
        {WSATRY_AGAIN, "This is usually a temporary error during hostname resolution."},
        {WSANO_DATA, "The requested name is valid, but no data of the requested type was found."},
    };
    for (const Text& t : texts)
        if (t.code == code)
            return t.text;
    return "Unknown error " + std::to_string(code) + ".";
}
