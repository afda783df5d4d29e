/*
 * Spells each fault kind and reads it back, says which calls a kind's fault can meet, and gives
 * the error a faulted call reports. The Kinds table alone drives both name lookups and Admits.
 * Kill and PowerCut pass Admits for any call through EndsRun before the table is read.
 */
#include "FaultPlan.h"

namespace {

// One row per FaultKind. `admits` is the FaultAdmits bit a call must carry for that kind to meet
// it.
const struct {
    FaultKind kind;
    const char* name;
    unsigned admits;
} Kinds[] = {
    {FaultKind::None, "none", kAdmitsNothing},
    {FaultKind::HoldOnce, "hold-once", kAdmitsHold},
    {FaultKind::Hold, "hold", kAdmitsHold},
    {FaultKind::DiskFull, "disk-full", kAdmitsDiskFull},
    {FaultKind::Refusal, "refusal", kAdmitsRefusal},
    {FaultKind::Kill, "kill", kAdmitsHold | kAdmitsDiskFull | kAdmitsRefusal},
    {FaultKind::PowerCut, "power-cut", kAdmitsHold | kAdmitsDiskFull | kAdmitsRefusal},
};

const unsigned long kSharingViolation = 32;
const unsigned long kAccessDenied = 5;
const unsigned long kDiskFull = 112;

} // namespace

const char* FaultKindName(FaultKind kind)
{
    for (const auto& entry : Kinds)
        if (entry.kind == kind)
            return entry.name;
    // Reached only for a value outside the table.
    return "none";
}

FaultKind FaultKindNamed(const std::string& name)
{
    for (const auto& entry : Kinds)
        if (name == entry.name)
            return entry.kind;
    // An unknown or misspelt name yields None, the same as asking only to count.
    return FaultKind::None;
}

// Example: admits = kAdmitsRefusal (4) with Hold gives 4 & 1 = 0, so false. With Refusal it gives
// 4 & 4 = 4, so true.
bool Admits(unsigned admits, FaultKind kind)
{
    if (EndsRun(kind))
        return true;
    for (const auto& entry : Kinds)
        if (entry.kind == kind)
            return (admits & entry.admits) != 0;
    return false;
}

bool EndsRun(FaultKind kind)
{
    return kind == FaultKind::Kill || kind == FaultKind::PowerCut;
}

unsigned long FaultError(FaultKind kind, bool onDestination)
{
    switch (kind) {
    case FaultKind::HoldOnce:
    case FaultKind::Hold:
        // A hold on the destination of a rename is refused outright (5); a hold elsewhere refuses
        // for sharing (32).
        return onDestination ? kAccessDenied : kSharingViolation;
    case FaultKind::DiskFull:
        return kDiskFull;
    default:
        // Refusal, and any kind without its own error, gives 5.
        return kAccessDenied;
    }
}
