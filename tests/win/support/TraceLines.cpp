#include "support/TraceLines.h"

std::string TraceLineWith(const std::string& trace, const std::vector<std::string>& parts)
{
    std::size_t start = 0;
    for (std::size_t end; (end = trace.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = trace.substr(start, end - start);
        bool all = true;
        for (const std::string& part : parts)
            all = all && line.find(part) != std::string::npos;
        if (all)
            return line;
    }
    return "";
}
