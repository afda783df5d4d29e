/*
 * Drives SwapImage through scripted renames and a fake clock. The test checks that the image's
 * place is left empty only when both the new file and the image's way back are held for good, and
 * that the waits stay bounded. FakeRenames tracks a single place holding the image, the new file
 * or nothing. Each of its three renames follows a Script. FakeClock advances only through pauses,
 * so the time waited is exactly the sum of the pauses.
 */
#include "common/ImageSwap.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A clock that moves only when paused, adding up the pauses.
class FakeClock : public HoldClock {
public:
    // Time stands still between pauses, so the only waiting SwapImage can do is through Pause.
    std::uint64_t NowMs() override { return now; }
    void Pause(std::uint32_t milliseconds) override
    {
        now += milliseconds;
        paused += milliseconds;
    }

    std::uint64_t now = 1000;
    std::uint64_t paused = 0;
};

// A hold count that no case's bounded waits get through, so such a rename stays held throughout.
const int kForGood = 1000000;

// How one rename fares: refused by a hold so many times, then refused otherwise or done.
struct Script {
    // Each attempt uses one hold and fails with Held() true; once the holds run out, the rename
    // fails without a hold if refusedOtherwise is set, and succeeds otherwise.
    int holds = 0;
    bool refusedOtherwise = false;
};

enum class Place { Image, NewFile, Empty };

// The image's place, its aside name and the new file, as the renames leave them.
class FakeRenames : public ImageRenames {
public:
    FakeRenames(Script aside, Script in, Script back) : aside_(aside), in_(in), back_(back) {}

    // Aside moves the place from Image to Empty, the new file from Empty to NewFile, and back from
    // Empty to Image.
    bool ImageAside() override { return Move(aside_, Place::Image, Place::Empty); }
    bool NewFileIn() override { return Move(in_, Place::Empty, Place::NewFile); }
    bool ImageBack() override { return Move(back_, Place::Empty, Place::Image); }
    // Held reports on the last rename only, because Move clears held_ at every attempt.
    bool Held() override { return held_; }
    bool PlaceEmpty() override { return place == Place::Empty; }

    Place place = Place::Image;
    int newFileAttempts = 0;

private:
    // A rename onto a name that is taken fails, as no hold.
    bool Move(Script& script, Place from, Place to)
    {
        // Counts NewFileIn attempts by comparing the script's address with in_; the bool adds 0 or
        // 1.
        newFileAttempts += &script == &in_;
        held_ = false;
        // A rename from the wrong place, such as NewFileIn while the image is still there, fails
        // without a hold and uses none of the script's holds.
        if (place != from)
            return false;
        if (script.holds > 0) {
            --script.holds;
            held_ = true;
            return false;
        }
        if (script.refusedOtherwise)
            return false;
        place = to;
        return true;
    }

    Script aside_;
    Script in_;
    Script back_;
    bool held_ = false;
};

} // namespace

TEST(SwapImage, NeverLeavesTheImagesPlaceEmptyWhereARenameCanFillIt)
{
    const struct {
        const char* name;
        Script aside, in, back;
        bool swapped;
        Place place;
        // Only the last case sets this, so the others start with a full budget.
        bool budgetSpent = false;
    } cases[] = {
        {"nothing held", {}, {}, {}, true, Place::NewFile},
        {"the new file held for a moment: waited for", {}, {3}, {}, true, Place::NewFile},
        {"the new file refused: the image back", {}, {0, true}, {}, false, Place::Image},
        {"the new file held for good, then the image aside for a moment: the image back, waited for", {}, {kForGood},
         {3}, false, Place::Image},
        {"the new file held past the bound, the image aside for good: the new file in after all", {}, {20},
         {kForGood}, true, Place::NewFile},
        {"the image refused its rename aside: nothing more is tried", {0, true}, {}, {}, false, Place::Image},
        {"the image held for good: nothing more is tried", {kForGood}, {}, {}, false, Place::Image},
        {"both held for good: the place stays empty, the waits bounded", {}, {kForGood}, {kForGood}, false,
         Place::Empty},
        {"the budget spent before: the new file held for good, the image aside for a moment: the image back", {},
         {kForGood}, {3}, false, Place::Image, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        HoldBudget budget(clock, kHoldBounds);
        if (c.budgetSpent)
            budget.Take(kHoldBounds.perBudgetMs);
        HoldWait operation(budget);
        FakeRenames renames(c.aside, c.in, c.back);

        EXPECT_EQ(SwapImage(renames, operation), c.swapped);
        EXPECT_EQ(renames.place, c.place);
        // When the image's rename aside was held or refused, the new file must never have been
        // tried.
        if (c.place == Place::Image && c.aside.holds + c.aside.refusedOtherwise > 0) {
            EXPECT_EQ(renames.newFileAttempts, 0);
        }
        // All pauses together stay within two operation bounds, one per rename waited for.
        EXPECT_LE(clock.paused, 2u * kHoldBounds.perOperationMs);
    }
}
