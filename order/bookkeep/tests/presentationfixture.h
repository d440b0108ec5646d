// A fresh settings folder for the presentation settings tests, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace bookkeeptest {

class SettingsFolder {
public:
    SettingsFolder()
    {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("bk_settings_" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~SettingsFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    std::string Path() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    void Write(const std::string& name, const std::string& text) const
    {
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};

} // namespace bookkeeptest

#include <cstdio>

namespace bookkeeptest {

// What a Python program prints (stdout and stderr).
inline std::string RunPython(const std::string& program)
{
    const std::string command = "python3 -c '" + program + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    while (p && std::fgets(buffer, sizeof buffer, p))
        out += buffer;
    if (p)
        pclose(p);
    return out;
}

} // namespace bookkeeptest
