// Bodies of the query, reference and log-out requests, and the small routines that composing,
// sending and receiving share: the envelope checksum text, the condition text, the contract-code
// mark, market kinds and exchange letters, and the names of the worker threads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace records {
struct AccountRecord;
struct EntrustRecord;
} // namespace records

// The body of category-2 request `function` into out (NUL-terminated, cut to size). packed
// carries the exchange (low 16 bits) and sub-exchange (high 16 bits, 0xFFFF none) for functions
// 4, 5 and 27, the valid-orders-only flag for 8 and 20, and the risk-control selector for 18.
// riskPart adds "500=1;" to a symbol request (function 5). Fields of a missing account or
// report are left out. Returns out.
char* BuildRequestBody(int function, const records::AccountRecord* account, const records::EntrustRecord* report,
                       std::int32_t packed, const char* text, char* out, std::size_t size, bool riskPart = false);

// "1=9;2=11;4=..;5=..;48=.;" of the account (empty for none). Returns out.
char* BuildLogoutBody(const records::AccountRecord* account, char* out, std::size_t size);

// The byte sum of data modulo 256 as three digits, in one process-wide buffer that the next
// call overwrites.
const char* EnvelopeChecksum(const char* data, std::size_t length);
// The same into a caller's 4-byte buffer (no shared state).
void EnvelopeChecksumInto(const char* data, std::size_t length, char out[4]);

// "*1#a*2#b*3#c" of the three condition texts; empty or null texts add nothing. Returns out.
char* BuildConditionText(const char* first, const char* second, const char* third, char* out, std::size_t size);

// A contract code longer than two characters gets 'P' as its third character (in place).
char* MarkContractCode(char* code);

// Market kind of the exchange information to its exchange letter; 0 for an unknown kind.
char MarketKindLetter(int kind);
// The inverse; 0 for an unknown letter.
int LetterMarketKind(char letter);

// Names the calling thread for debuggers ("OrderRecv", ...; cut to 15 characters).
void NameWorkerThread(const char* name);
