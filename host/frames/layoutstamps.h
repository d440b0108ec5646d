// What the host last saw of each layout file it reads and writes (views, frame files, the list
// of frames): its size and time of change on disk. A file that differs from that when the host
// is about to write it was replaced by another program while the host ran (a settings package
// imported from the tray): the host keeps that file, and its layout comes up at the next start.
#pragma once

#include <string>

namespace layoutstamps {

// The file as it is now on disk is the host's own: read or written by it just now.
void Note(const std::string& file);
// The file is on disk and is not as the host last read or wrote it. A file the host never noted
// or one that has gone is not replaced.
bool Replaced(const std::string& file);
// Every note dropped (a new root).
void Clear();

} // namespace layoutstamps
