/*
 * Checks the order in which NullWindow's queue hands back posted messages and how it keeps mouse
 * moves from piling up. Window messages such as size, close and quit are taken ahead of waiting
 * input, and within each group the posting order holds. A new move takes the place of a waiting
 * one with the same button flags, but goes to the back of the queue. The last test puts both rules
 * together in a running application under a flood of moves.
 */
#include "ApplicationTestSupport.h"
#include "QueueTestSupport.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using foundation_test::DrainQueue;
using foundation_test::MessageIds;
using foundation_test::ScriptedRun;
using platform::MakeLParam;
using platform::Message;
namespace msg = platform::msg;
namespace mk = platform::mk;
using ::testing::ElementsAre;

// A window message posted after a burst of input is taken before that input.
class WindowMessageAfterInput : public ::testing::TestWithParam<platform::MessageId> {};

TEST_P(WindowMessageAfterInput, IsTakenFirst) {
    platform::NullWindow window;
    window.Post(msg::kKeyDown, 'A', 0);
    window.Post(msg::kMouseMove, 0, MakeLParam(1, 1));
    window.Post(msg::kLButtonDown, mk::kLButton, MakeLParam(1, 1));
    window.Post(msg::kChar, 'a', 0);
    window.Post(GetParam(), 0, 0);
    // The four input messages are of different kinds, so none replaces another and all must come
    // out in posting order behind the window message.
    EXPECT_THAT(MessageIds(DrainQueue(window)),
                ElementsAre(GetParam(), msg::kKeyDown, msg::kMouseMove, msg::kLButtonDown, msg::kChar));
}

INSTANTIATE_TEST_SUITE_P(Messages, WindowMessageAfterInput,
                         ::testing::Values(msg::kQuit, msg::kClose, msg::kDestroy, msg::kSize, msg::kMove));

TEST(WindowQueue, WindowMessagesKeepTheirOwnOrder) {
    platform::NullWindow window;
    window.Post(msg::kMouseMove, 0, 0);
    window.Post(msg::kSize, 0, MakeLParam(2, 3));
    window.Post(msg::kPaint);
    window.PostQuit(4);
    // The move was posted first yet comes out last. The quit from PostQuit joins the window
    // messages in turn and does not overtake the size and the paint.
    EXPECT_THAT(MessageIds(DrainQueue(window)),
                ElementsAre(msg::kSize, msg::kPaint, msg::kQuit, msg::kMouseMove));
}

TEST(WindowQueue, ANewerMoveReplacesThePendingOneAtTheBack) {
    platform::NullWindow window;
    for (int x = 0; x < 1000; ++x) window.Post(msg::kMouseMove, 0, MakeLParam(x, 7));
    // Each move carries the same flags, so each replaces the one before and a single entry is left
    // out of 1000.
    EXPECT_EQ(window.QueuedMessageCount(), 1u);
    window.Post(msg::kLButtonDown, mk::kLButton, MakeLParam(20, 7));
    window.Post(msg::kMouseMove, 0, MakeLParam(30, 7));
    const auto taken = DrainQueue(window);
    // The move that waited ahead of the button press is gone, and the new one stands behind the
    // press. Keeping the old place would report position 30 before the click at 20.
    ASSERT_THAT(MessageIds(taken), ElementsAre(msg::kLButtonDown, msg::kMouseMove));
    EXPECT_EQ(taken[1].lParam, MakeLParam(30, 7));
}

TEST(WindowQueue, MovesWithOtherButtonFlagsAreKept) {
    platform::NullWindow window;
    window.Post(msg::kMouseMove, mk::kLButton, MakeLParam(1, 1));
    window.Post(msg::kMouseMove, 0, MakeLParam(2, 2));
    window.Post(msg::kMouseMove, mk::kLButton, MakeLParam(3, 3));
    const auto taken = DrainQueue(window);
    // The third move removes the first, which has the same flags, although another move lies
    // between them. What remains is the move without buttons at 2,2 and then the left button move
    // at 3,3.
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].wParam, 0u);
    EXPECT_EQ(taken[1].lParam, MakeLParam(3, 3));
}

// Eight moves every turn for 200 turns, then the window's close button: the loop ends a few turns later and the
// queue never holds more than the one pending move.
class MouseFloodRun : public ScriptedRun {
protected:
    void OnPump(platform::NullWindow& window) override {
        if (window.PumpCount() <= kFloodTurns) {
            for (int i = 0; i < 8; ++i) window.Post(msg::kMouseMove, 0, MakeLParam(window.PumpCount(), i));
            // Measured before the close is posted, so the figure counts the moves alone.
            largestQueue = std::max(largestQueue, window.QueuedMessageCount());
        }
        // Posted on the same turn as the last moves, with one still pending, so the close has to
        // overtake it.
        if (window.PumpCount() == kFloodTurns) window.Post(msg::kClose);
        ScriptedRun::OnPump(window);
    }
    static constexpr int kFloodTurns = 200;
    std::size_t largestQueue = 0;
};

TEST_F(MouseFloodRun, CloseDoesNotWaitBehindTheMoves) {
    EXPECT_EQ(RunScript({}, false), 0);
    EXPECT_LE(created->PumpCount(), kFloodTurns + 3);  // close, destroy, quit
    // Exactly 1 also proves that the flood took place, since the value starts at 0.
    EXPECT_EQ(largestQueue, 1u);
}

}  // namespace
