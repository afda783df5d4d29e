#pragma once
// The run's trace (UpTrace.txt) as the tests read it.
#include <string>
#include <vector>

// The first line of the trace that holds every one of the parts; empty when none does.
std::string TraceLineWith(const std::string& trace, const std::vector<std::string>& parts);
