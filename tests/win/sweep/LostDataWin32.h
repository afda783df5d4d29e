#pragma once
// What the disk holds after a power cut, made from what a run left: every file whose data was not flushed
// since its last change (named by identity in the injector's trace, inject/UnflushedData.h) holds zeros,
// its size kept, since names and sizes are journaled but its bytes never reached the disk. A file renamed
// after such a change holds neither its old bytes nor its new ones.
#include <set>
#include <string>
#include <vector>

// Zeroes every such file under the folder (ending in "\"); gives the relative paths of those it could not.
std::vector<std::string> LoseUnflushedData(const std::string& folder, const std::set<std::string>& dirty);
