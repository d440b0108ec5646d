// BrokerLink's message texts by number, copied from the language library once and again after
// each language change, so that any thread can ask for a text without calling the library.
#pragma once

#include <cstdint>
#include <shared_mutex>
#include <string>
#include <unordered_map>

class TSysString {
public:
    // Answered for a number the map does not hold (or before the first Load).
    static constexpr const char* FallbackText = "(BrokerLink):----";

    TSysString();

    // Asks the language library for every number of the set; does nothing when its GetString
    // entry point is not bound.
    void Load();
    // The stored text of the number, or FallbackText. Any thread.
    std::string GetText(std::int32_t number) const;
    std::size_t Count() const;

    // The fixed set of message numbers, ascending.
    static const std::int32_t* Numbers(std::size_t& count);

private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::int32_t, std::string> texts_;
};
