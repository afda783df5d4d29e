#pragma once
// The cases that a mend was made for, kept in tests/win/sweep/mended-cases.txt and run by every part of the
// sweep besides its hashed share, so that what they found stays found. One case a line:
//   <scenario> <kind> <fault point>  # what was mended
// (the fault point: an operation's key, or "<key>#2" for its second file); blank lines and lines starting
// with "#" are comments.
#include <set>
#include <string>
#include <tuple>

struct KeptCase {
    std::string scenario;
    std::string kind;
    std::string point;
    bool operator<(const KeptCase& other) const
    {
        return std::tie(scenario, kind, point) < std::tie(other.scenario, other.kind, other.point);
    }
};

// The cases of the list's text; throws std::runtime_error naming a line without the three fields.
std::set<KeptCase> ReadKeptCases(const std::string& text);
