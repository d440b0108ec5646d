// The configuration side of the uploader: the server's list of stored files (one element a
// frame), the synchronisation decision between the local file and the server's, and the
// results file "Config/SyncResult_<user>.ini" that records them.
#pragma once

#include <string>
#include <vector>

class TFrameFields;

// Time stamps are "yyyymmddhhnnss"; shorter ones are padded with "X" to 14 characters.
std::string PadStamp(std::string stamp);

class TConfigList {
public:
    std::vector<std::string> Elements; // element texts in arrival order
    std::string ServerMd5; // of the user's configuration ("dfocfg"), lower case
    std::string ServerStamp; // its time stamp
    std::string ServerFileName; // its stored name

    // One "rcvlst" frame; true when the list is complete, after its elements were written to
    // section ConfigFileList of the results file.
    bool ReadListElement(const TFrameFields& frame, const std::string& resultsFile);
};

enum class TSyncDirection { None, Upload, Download };

// Compares the results file's last synchronisation stamp with the server's (and records the
// server's there): the later side wins, and only when the two digests differ.
TSyncDirection DecideSync(const std::string& resultsFile, const std::string& serverStamp, const std::string& localMd5,
                          const std::string& serverMd5);

// Notes a download whose digest differs from the service's in "Config/UploaderErrorList.ini"
// under the application folder.
void RecordMd5Mismatch(const std::string& appFolder, const std::string& path, const std::string& localMd5,
                       const std::string& serverMd5);
