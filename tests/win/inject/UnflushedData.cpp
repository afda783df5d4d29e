#include "UnflushedData.h"

void UnflushedData::MadeEmpty(const std::string& file, bool truncated)
{
    fresh_.insert(file);
    if (truncated)
        dirty_.insert(file);
}

bool UnflushedData::Changed(const std::string& file)
{
    dirty_.insert(file);
    return fresh_.count(file) != 0;
}

void UnflushedData::Flushed(const std::string& file)
{
    dirty_.erase(file);
    fresh_.erase(file);
}

void UnflushedData::Inherit(const std::string& file)
{
    dirty_.insert(file);
}
