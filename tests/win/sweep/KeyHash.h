#pragma once
// The hash by which the sweep picks its cases from their keys (FNV-1a, 32 bits): the same in every run and on
// every machine, so that a part of the sweep is always the same cases.
#include <string>

inline unsigned KeyHash(const std::string& text)
{
    unsigned hash = 2166136261u;
    for (const char byte : text)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    return hash;
}
