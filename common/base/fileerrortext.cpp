#include "common/base/fileerrortext.h"

#include <cerrno>
#include <cstring>

std::string FileErrorReason(int errorCode, bool writing)
{
    switch (errorCode) {
    case ENOSPC:
    case EDQUOT:
        return "磁碟空間不足";
    case EACCES:
    case EPERM:
        return writing ? "沒有寫入權限" : "沒有讀取權限";
    case EROFS:
        return "磁碟或資料夾為唯讀";
    case ENOENT:
    case ENOTDIR:
        return writing ? "資料夾不存在" : "檔案不存在";
    case EISDIR:
        return "同名的資料夾佔用了這個檔名";
    case EIO:
        return writing ? "磁碟寫入錯誤" : "磁碟讀取錯誤";
    case 0:
        return "不明原因";
    default:
        return std::strerror(errorCode);
    }
}
