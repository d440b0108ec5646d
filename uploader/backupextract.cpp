/*
 * Checks a zip package as a whole, unpacks it into a staging folder and then renames the files
 * into the target. Package size, member count, names, links and stated sizes are all judged before
 * anything is written, so those refusals return at once. From the staging step on, errors go
 * through the fail lambda, which clears the staging folder first.
 */
#include "uploader/backupextract.h"

#include "platform/net/zipfile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

bool SafeMemberName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    // One closing slash is allowed, as directories are stored that way: "cfg/" is checked as
    // "cfg", while "cfg//" leaves "cfg/", whose last component is empty and refused.
    const std::string body = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
    while (start <= body.size()) {
        const std::size_t slash = body.find('/', start);
        const std::string part = body.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

TBackupExtract ExtractBackup(const std::string& zipPath, const std::string& folder, std::uint64_t maxBytes,
                             int maxMembers)
{
    TBackupExtract result;
    std::error_code ec;
    const auto packageSize = fs::file_size(zipPath, ec);
    // ec is tested first because file_size returns no usable number on an error; the cap keeps an
    // oversized package from being read into memory.
    if (ec || packageSize > maxBytes) {
        result.Error = "package missing or too large";
        return result;
    }
    std::ifstream in(zipPath, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    zipfile::TZipReader zip(std::move(bytes));
    if (!zip.Valid()) {
        result.Error = "not a zip archive";
        return result;
    }
    const auto& entries = zip.Entries();
    if (static_cast<int>(entries.size()) > maxMembers) {
        result.Error = "too many members";
        return result;
    }
    std::uint64_t total = 0;
    for (const zipfile::Entry& e : entries) {
        if (e.link || !SafeMemberName(e.name)) {
            result.Error = "refused member name: " + e.name;
            return result;
        }
        total += e.size;
        if (total > maxBytes) {
            result.Error = "members too large";
            return result;
        }
    }

    const fs::path target = fs::path(folder).lexically_normal();
    // For the folder "data/backup" this is "data/backup.staging", a sibling, so the moves at the
    // end are normally renames within one file system.
    fs::path staging = target;
    staging += ".staging";
    fs::remove_all(staging, ec);
    fs::create_directories(staging, ec);
    auto fail = [&](const std::string& why) {
        fs::remove_all(staging, ec);
        result.Error = why;
        result.Files = 0;
        return result;
    };
    std::uint64_t budget = maxBytes;
    // Directories are not listed, so one that holds no file exists in staging but is not made in
    // the target.
    std::vector<std::string> files;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const zipfile::Entry& e = entries[static_cast<std::size_t>(i)];
        const fs::path out = staging / e.name;
        if (e.directory) {
            fs::create_directories(out, ec);
            continue;
        }
        std::vector<std::uint8_t> content;
        // The stated sizes are the archive's word only: the budget caps what is really read.
        if (!zip.Read(i, budget, &content))
            return fail("cannot read member: " + e.name);
        // With maxBytes 100, a first member of 60 bytes leaves 40 for the rest. The value is
        // unsigned, so this relies on Read keeping to the limit it was given.
        budget -= content.size();
        // An archive may hold "a/b.txt" without an entry for "a/".
        fs::create_directories(out.parent_path(), ec);
        std::ofstream f(out, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        if (!f)
            return fail("cannot write member: " + e.name);
        files.push_back(e.name);
    }
    fs::create_directories(target, ec);
    for (const std::string& name : files) {
        const fs::path to = target / name;
        fs::create_directories(to.parent_path(), ec);
        // A link already standing at the place is replaced, never followed.
        if (fs::is_symlink(to, ec))
            fs::remove(to, ec);
        // rename sets ec anew, so errors of the calls above count only when they make the move
        // itself fail.
        fs::rename(staging / name, to, ec);
        if (ec)
            return fail("cannot move member into place: " + name);
        ++result.Files;
    }
    fs::remove_all(staging, ec);
    result.Ok = true;
    return result;
}
