/*
 * Carries out one image swap through SwapImage, each rename outlasting holds in the order the swap
 * needs.
 */
#include "common/ImageSwap.h"

bool SwapImage(ImageRenames& renames, HoldWait& operation)
{
    const auto held = [&] { return renames.Held(); };
    if (!OutlastHolds(operation, [&] { return renames.ImageAside(); }, held))
        return false;
    if (OutlastHolds(operation, [&] { return renames.NewFileIn(); }, held))
        return true;
    bool newFileIn = false;
    const auto fill = [&] {
        if (renames.ImageBack())
            return true;
        newFileIn = renames.PlaceEmpty() && renames.NewFileIn();
        return newFileIn;
    };
    // A fresh budget on the same clock and bounds, so the refill still has waits after the
    // operation's are spent.
    HoldBudget own(operation.Budget().Clock(), operation.Budget().Bounds());
    HoldWait refill(own);
    OutlastHolds(refill, fill, held);
    return newFileIn;
}
