// Reads an INI file the host wrote with Python's configparser (repeated sections and keys
// allowed), so that the tests see the files as another program reads them.
#pragma once

#include "testsupport/pythonini.h"

#include <QtCore/QStringList>

#include <map>
#include <optional>
#include <string>

namespace hosttest {

class PyIni {
public:
    // Sections in file order with their values; empty when Python cannot read the file.
    explicit PyIni(const std::string& file)
    {
        const plat::test::PythonIni ini(file, false);
        if (!ini.Error().empty())
            return;
        for (const std::string& section : ini.Sections()) {
            FSections << QString::fromStdString(section);
            for (const auto& [key, value] : ini.ItemsOf(section))
                FValues[section][key] = value;
        }
    }

    const QStringList& Sections() const { return FSections; }
    // The value, or nothing when the section or key is missing.
    std::optional<std::string> Value(const std::string& section, const std::string& key) const
    {
        const auto s = FValues.find(section);
        if (s == FValues.end())
            return std::nullopt;
        const auto k = s->second.find(key);
        if (k == s->second.end())
            return std::nullopt;
        return k->second;
    }

private:
    QStringList FSections;
    std::map<std::string, std::map<std::string, std::string>> FValues;
};

} // namespace hosttest
