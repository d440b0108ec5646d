/*
 * Looks an error number up in a fixed table compiled into the program and returns its text as a
 * new string, or a general text holding the number when no entry fits. File errors and Winsock
 * errors share the one table because their numbers do not overlap, so a caller passes either kind
 * without saying which.
 */
#include "platform/core/syserror.h"

std::string SysErrorMessage(DWORD code)
{
    // Pairs a number with a string literal, so the table is constant data that needs no
    // construction or locking at run time.
    struct Text {
        DWORD code;
        const char* text;
    };
    // The numbers this layer sets, in the words a Traditional Chinese desktop gives them.
    static constexpr Text texts[] = {
        {ERROR_SUCCESS, "操作順利完成。"},
        {ERROR_INVALID_FUNCTION, "不正確的函數。"},
        {ERROR_FILE_NOT_FOUND, "系統找不到指定的檔案。"},
        {ERROR_PATH_NOT_FOUND, "系統找不到指定的路徑。"},
        {ERROR_ACCESS_DENIED, "存取被拒。"},
        {ERROR_INVALID_HANDLE, "控制代碼無效。"},
        {ERROR_NOT_ENOUGH_MEMORY, "記憶體不足，無法處理此命令。"},
        {ERROR_BAD_FORMAT, "嘗試載入格式不正確的程式。"},
        {ERROR_INVALID_DATA, "資料無效。"},
        {ERROR_NOT_SAME_DEVICE, "系統無法將檔案移到不同的磁碟機。"},
        {ERROR_GEN_FAILURE, "連接到系統的裝置無法運作。"},
        {ERROR_FILE_EXISTS, "檔案已存在。"},
        {ERROR_INVALID_PARAMETER, "參數不正確。"},
        {ERROR_DISK_FULL, "磁碟空間不足。"},
        {ERROR_INVALID_NAME, "檔案名稱、目錄名稱或磁碟區標籤語法錯誤。"},
        {ERROR_MOD_NOT_FOUND, "找不到指定的模組。"},
        {ERROR_PROC_NOT_FOUND, "找不到指定的程序。"},
        {ERROR_DIR_NOT_EMPTY, "目錄不是空的。"},
        {ERROR_ALREADY_EXISTS, "當檔案已存在時，無法建立該檔案。"},
        {WAIT_TIMEOUT_ERROR, "等候操作逾時。"},
        {288, "嘗試釋放不屬於呼叫者的 mutex。"},
        {298, "號誌的張貼次數過多。"},
        {ERROR_REQUEST_ABORTED, "要求已中止。"},
        {ERROR_INVALID_WINDOW_HANDLE, "無效的視窗控制代碼。"},
        {1444, "無效的執行緒識別碼。"},
        {ERROR_RESOURCE_TYPE_NOT_FOUND, "在映像檔中找不到指定的資源類型。"},
        {WSAEINTR, "封鎖作業被中斷。"},
        {WSAEBADF, "提供的檔案控制代碼無效。"},
        {WSAEINVAL, "提供的引數無效。"},
        {WSAEWOULDBLOCK, "伺服器忙碌中。"},
        {WSAEINPROGRESS, "封鎖作業正在執行中。"},
        {WSAENOTSOCK, "嘗試在非通訊端上執行作業。"},
        {WSAEADDRINUSE, "本機的連線位址已在使用中。"},
        {WSAENETDOWN, "網路已中斷，請檢查網路連線。"},
        {WSAENETUNREACH, "無法連到網路，請檢查網路連線。"},
        {WSAENETRESET, "網路連線逾時已中斷。"},
        {WSAECONNABORTED, "連線已被本機中止。"},
        {WSAECONNRESET, "連線已被主機中斷。"},
        {WSAENOTCONN, "尚未連線到主機。"},
        {WSAESHUTDOWN, "連線已關閉。"},
        {WSAETIMEDOUT, "連線逾時，主機沒有回應。"},
        {WSAECONNREFUSED, "主機拒絕連線，伺服器可能尚未啟動或暫停服務。"},
        {10049, "無法使用所指定的連線位址。"},
        {10064, "無法連到主機，請檢查網路連線。"},
        {WSAEHOSTUNREACH, "無法連到主機，請檢查網路連線。"},
        {WSAHOST_NOT_FOUND, "找不到主機名稱。"},
        {WSATRY_AGAIN, "暫時無法查詢主機名稱，請稍後再試。"},
        {11003, "查不到主機的位址。"},
        {WSANO_DATA, "查不到主機的位址。"},
    };
    // A linear scan in which the first match wins, so the order of entries would matter only for a
    // code listed twice.
    for (const Text& t : texts)
        if (t.code == code)
            return t.text;
    // Keeps the number readable for the user: code 99999 gives "未知的錯誤 99999。", so an unlisted code
    // still yields a usable message.
    return "未知的錯誤 " + std::to_string(code) + "。";
}
