// Folders a test program makes for itself (application roots, a terminal run's home) that go
// whatever becomes of the program. Each is named "<prefix>-<pid>-XXXXXX" and held locked while the
// program runs. The fixtures remove theirs when a test ends, failed or not; a watcher process of
// the program's own, in a session of its own so that an interrupted run's signals pass it by,
// removes the ones left when the program dies (a crash, a kill, a timeout); and one whose
// watcher died too is removed by the next test program that makes a folder beside it, once its
// program has gone and its lock is free.
#pragma once

#include <string>

namespace plat::test {

// Makes a folder of this program under parent (which must exist) and answers its path, without
// a trailing '/'; empty when it cannot be made. Removes first the folders of this prefix under
// parent whose programs have gone.
std::string MakeOwnFolder(const std::string& parent, const std::string& prefix);

// Removes a folder that MakeOwnFolder made (a trailing '/' is allowed), with all it holds.
void RemoveOwnFolder(const std::string& path);

// A folder of MakeOwnFolder for a scope: removed at its end.
class OwnFolder {
public:
    OwnFolder(const std::string& parent, const std::string& prefix) : path_(MakeOwnFolder(parent, prefix)) { }
    ~OwnFolder()
    {
        if (!path_.empty())
            RemoveOwnFolder(path_);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    // Without a trailing '/'; empty when it could not be made.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace plat::test
