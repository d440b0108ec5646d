// The texts the order link gives the trader about an order it could not send, or whose fate a
// dropped link left open: shown as the order's reason in the order windows and in the link's
// message boxes (UTF-8; records carry them in the server's code page).
#pragma once

namespace ordertexts {

// A pending order whose command the link dropped before writing it.
inline constexpr const char* Unsent = "委託未送出(連線中斷或傳送失敗)";
// A pending order sent before a drop that the day's reports after the log-in do not hold.
inline constexpr const char* NotReceived = "主機未收到此筆委託(連線中斷)，委託未成立，請確認後重新下單";
// A new order refused at once because the order link is down.
inline constexpr const char* LinkDown = "下單連線中斷，委託未送出，請待連線恢復後重新下單。";
// A change or delete refused at once because the order link is down.
inline constexpr const char* LinkDownChange = "下單連線中斷，刪改單未送出，請待連線恢復後再試。";
// A new order whose account the link does not list.
inline constexpr const char* UnknownAccount = "下單帳號不在已登入的帳號中，委託未送出。";
// A change or delete of an order whose account the link does not list.
inline constexpr const char* UnknownAccountChange = "此筆委託的帳號不在已登入的帳號中，刪改單未送出。";
// The caption of the link's message box about an order not sent.
inline constexpr const char* NotSentCaption = "下單訊息(M) - 委託未送出";

} // namespace ordertexts
