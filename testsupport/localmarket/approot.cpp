#include "testsupport/localmarket/approot.h"

#include <fstream>
#include <sstream>

namespace localmarket {

namespace fs = std::filesystem;

namespace {

bool IsProgram(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    return in.gcount() == 4 && magic[0] == 0x7F && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
}

} // namespace

std::string ReadWholeFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void LayOutAppRoot(const fs::path& build, const fs::path& shipped, const fs::path& to)
{
    fs::create_directories(to);
    // Other tests run beside from the build's root, and a save there leaves a temporary file for
    // a moment: the walk reads no more of an entry than its name, and one gone meanwhile is passed.
    for (auto e = fs::recursive_directory_iterator(build); e != fs::recursive_directory_iterator(); ++e) {
        const fs::path relative = e->path().lexically_relative(build);
        const fs::path target = to / relative;
        std::error_code gone;
        if (e->is_directory(gone)) {
            if (relative.filename() == "Log" || relative == "Temp") {
                e.disable_recursion_pending();
                continue;
            }
            fs::create_directories(target);
        } else if (IsProgram(e->path()) || relative.parent_path() == "Icons") {
            // Programs and the pictures the build draws. The host loads libraries only from
            // inside its root: a link, not a symbolic one.
            std::error_code linked;
            fs::create_hard_link(e->path(), target, linked);
            if (linked)
                fs::copy_file(e->path(), target);
        }
    }
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(shipped)) {
        const fs::path target = to / fs::relative(e.path(), shipped);
        if (e.is_directory()) {
            fs::create_directories(target);
        } else {
            // A shipped file may stand where a link to the build's file was made (the shipped
            // pictures among the drawn ones): the link goes first, so the copy never writes
            // through it into the build's root, which the tests running beside read.
            fs::remove(target);
            fs::copy_file(e.path(), target);
        }
    }
}

pid_t HostPidOfRoot(const fs::path& root)
{
    std::error_code error;
    const fs::path wanted = fs::canonical(root, error);
    for (const fs::directory_entry& e : fs::directory_iterator("/proc", error)) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code gone;
        if (fs::read_symlink(e.path() / "cwd", gone) == wanted &&
            ReadWholeFile(e.path() / "comm").rfind("DeskHost", 0) == 0)
            return static_cast<pid_t>(std::stol(name));
    }
    return 0;
}

} // namespace localmarket
