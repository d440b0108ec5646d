// An INI file as another program reads it: Python's configparser, keys as written, no
// interpolation, UTF-8. One Python run a file (its start-up is slow on a busy machine), so a
// test reads the file once and asks the answer as often as it likes.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat::test {

class PythonIni {
public:
    using Items = std::vector<std::pair<std::string, std::string>>;

    // strict: a repeated section or key is an error, as configparser has it by default;
    // encoding: the file's, as Python names it.
    explicit PythonIni(const std::string& path, bool strict = true, const std::string& encoding = "utf-8");

    // The name of the exception when Python could not read the file (FileNotFoundError,
    // DuplicateSectionError, ...); empty when it read it.
    const std::string& Error() const { return error_; }
    // The sections in file order.
    std::vector<std::string> Sections() const;
    // A section's keys and values in file order; empty for a missing section.
    Items ItemsOf(const std::string& section) const;
    // The value; nothing when the section or key is missing.
    std::optional<std::string> Find(const std::string& section, const std::string& key) const;
    // The value; empty when missing.
    std::string Value(const std::string& section, const std::string& key) const;
    // The values of "section/key" items in their order, missing ones as missing.
    std::vector<std::string> Values(const std::vector<std::string>& items, const std::string& missing) const;

private:
    std::string error_;
    std::vector<std::pair<std::string, Items>> sections_;
};

} // namespace plat::test
