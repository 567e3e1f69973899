// Reading the devices and asking the action maps allocate nothing per frame: the record arrays are sized once.
#include "InputFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Replaces the global operator new with one that counts, then compares the count before and after
// twenty frames of input and queries. The replacement holds for the whole program, so anything
// that allocates between the two loads would be counted too.
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would look like exhausted memory, so an empty request takes
    // one byte.
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace input_test {
namespace {

TEST_F(InputFixture, FramesAllocateNothing) {
    ASSERT_TRUE(a->MapActionToKey(0, tessel::Key(0x1E, 0x2A)));
    ASSERT_TRUE(a->MapActionToMouse(1, tessel::Key(1)));
    ASSERT_TRUE(a->MapActionToMouseUp(2, tessel::Key(2)));
    // Taken after the bindings are made, since only the running frames must be free of
    // allocations.
    const long before = allocations.load();
    for (int frame = 0; frame < 20; ++frame) {
        devices->KeyDown(0x2A);
        devices->KeyDown(0x1E);
        devices->Click(0);
        devices->Motion(frame, frame, 1, 1);
        Frame();
        manager->TakeActiveInput(a);
        a->WasActionPressed(0);
        a->IsActionDown(0);
        a->WasActionPressed(1);
        a->IsActionDown(2);
        a->GetTypedChar();
        a->ClearAction(1);
        manager->ReleaseActiveInput(a);
        devices->KeyUp(0x1E);
        devices->KeyUp(0x2A);
    }
    EXPECT_EQ(allocations.load() - before, 0);
    const long beforeCreate = allocations.load();
    // A control: a counter that never moved would make the check above pass for nothing.
    manager->CreateInput();
    EXPECT_GT(allocations.load() - beforeCreate, 0) << "the counter sees allocations at all";
}

}  // namespace
}  // namespace input_test
