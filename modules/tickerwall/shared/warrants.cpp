/*
 * Turns one part of the split warrant text into a symbol key, returning an all-zero key whenever
 * the index or the code cannot give one.
 */
#include "modules/tickerwall/shared/warrants.h"

#include <cstring>
#include <string>

records::TSymbolKey TWarrants::GetWarrantKey(int index) const
{
    records::TSymbolKey key{};
    if (!FRecord || index < 0 || index >= GetPartCount())
        return key;
    const std::string code = GetPart(index).bytes;
    // A cut code would name another symbol.
    if (code.empty() || code.size() >= sizeof key.sno)
        return key;
    key.exc = FKey.exc;
    key.sexc = 0xFFFF;
    // The size check above leaves at least one zero byte of key.sno behind the code as its
    // terminator.
    std::memcpy(key.sno, code.data(), code.size());
    return key;
}
