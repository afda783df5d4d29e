/*
 * Parses the kept-case list into a set of triples, dropping comments and blank lines and throwing
 * on any line without exactly three fields.
 */
#include "KeptCases.h"

#include <sstream>
#include <stdexcept>

std::set<KeptCase> ReadKeptCases(const std::string& text)
{
    std::set<KeptCase> cases;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // A '#' opens a comment only at the start of a line or after a space, so a point like
        // "<key>#2" survives.
        line = line.substr(0, line.find('#') == 0 ? 0 : line.find(" #"));
        std::istringstream fields(line);
        KeptCase kept;
        std::string more;
        if (!(fields >> kept.scenario))
            continue;
        if (!(fields >> kept.kind >> kept.point) || (fields >> more))
            throw std::runtime_error("line " + std::to_string(number) + " of the kept cases is not "
                                     "\"<scenario> <kind> <fault point>  # why\": " + line);
        cases.insert(kept);
    }
    return cases;
}
