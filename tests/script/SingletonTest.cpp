#include "core/Singleton.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// ---------------------------------------------------------------------------------------------
// In-process behaviour: creation, identity, re-entrancy, failed construction.

struct Counted {
    static int constructions;
    Counted() { ++constructions; }
    int value = 42;
};
int Counted::constructions = 0;

TEST(Singleton, HolderExistsBeforeInstanceAndFirstAccessCreatesOnce)
{
    tessel::lifetime<Counted>* holder = tessel::lifetime<Counted>::holder();
    EXPECT_EQ(holder, tessel::lifetime<Counted>::holder());
    EXPECT_FALSE(holder->has_instance());
    EXPECT_EQ(Counted::constructions, 0);

    tessel::singleton_ptr<Counted> first;
    tessel::singleton_ptr<Counted> second;
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(&tessel::Singleton<Counted>::Instance(), first.get());
    EXPECT_EQ(first->value, 42);
    EXPECT_EQ(Counted::constructions, 1);
}

struct SelfReaching {
    SelfReaching() { tessel::singleton_ptr<SelfReaching> self; self->touch(); }
    void touch() {}
};

TEST(Singleton, ConstructorReachingItselfRaisesInvalidDereference)
{
    try {
        tessel::singleton_ptr<SelfReaching> p;
        FAIL() << "expected invalid_dereference";
    } catch (const tessel::invalid_dereference& e) {
        EXPECT_STREQ(e.what(),
                     "The singleton instance cannot be accessed, because it does not exist");
    }
    EXPECT_FALSE(tessel::Singleton<SelfReaching>::Exists());
}

TEST(Singleton, InvalidDereferenceIsARuntimeError)
{
    const std::runtime_error& error = tessel::invalid_dereference();
    EXPECT_STREQ(error.what(),
                 "The singleton instance cannot be accessed, because it does not exist");
}

struct FailsOnce {
    static int attempts;
    FailsOnce()
    {
        if (++attempts == 1)
            throw std::runtime_error("first attempt fails");
    }
};
int FailsOnce::attempts = 0;

TEST(Singleton, ThrowingConstructorLeavesNoInstanceAndNextAccessRetries)
{
    EXPECT_THROW(tessel::singleton_ptr<FailsOnce>(), std::runtime_error);
    EXPECT_FALSE(tessel::Singleton<FailsOnce>::Exists());
    tessel::singleton_ptr<FailsOnce> p;
    EXPECT_NE(p.get(), nullptr);
    EXPECT_EQ(FailsOnce::attempts, 2);
}

// ---------------------------------------------------------------------------------------------
// Exit order. It is only observable when a process ends, so each scenario runs in a forked child
// that writes a trace to a pipe and calls exit(); the parent compares the trace.

int traceFd = -1;

void Trace(const std::string& text)
{
    std::string line = text + " ";
    if (traceFd >= 0 && write(traceFd, line.data(), line.size()) < 0)
        _exit(3);
}

std::string RunInChild(const std::function<void()>& scenario)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        traceFd = fds[1];
        try {
            scenario();
        } catch (...) {
            Trace("uncaught");
        }
        std::exit(0);  // runs the atexit handlers, the singleton teardown among them
    }
    close(fds[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        out += "[child failed]";
    return out;
}

template <char Name>
struct Traced {
    Traced() { Trace(std::string("+") + Name); }
    ~Traced() { Trace(std::string("-") + Name); }
};
using A = Traced<'A'>;
using B = Traced<'B'>;
using C = Traced<'C'>;

TEST(SingletonExit, DestroysInReverseOrderOfCompletion)
{
    std::string trace = RunInChild([] {
        tessel::singleton_ptr<A>();
        tessel::singleton_ptr<B>();
        tessel::singleton_ptr<C>();
        Trace("exit");
    });
    EXPECT_EQ(trace, "+A +B +C exit -C -B -A ");
}

// B's constructor reaches D: D completes first, so it outlives B.
struct D : Traced<'D'> {};
struct BReachesD : Traced<'B'> {
    BReachesD() { tessel::singleton_ptr<D>(); Trace("B done"); }
};

TEST(SingletonExit, SingletonReachedInsideAConstructorOutlivesIt)
{
    std::string trace = RunInChild([] {
        tessel::singleton_ptr<A>();
        tessel::singleton_ptr<BReachesD>();
        Trace("exit");
    });
    EXPECT_EQ(trace, "+A +B +D B done exit -B -D -A ");
}

// E is destroyed before F; F's destructor reaches E again and gets a fresh E that never dies.
struct E : Traced<'E'> {};
struct F : Traced<'F'> {
    ~F() { tessel::singleton_ptr<E>(); }
};

TEST(SingletonExit, AccessAfterDestructionMakesAnInstanceThatIsNeverDestroyed)
{
    std::string trace = RunInChild([] {
        tessel::singleton_ptr<F>();
        tessel::singleton_ptr<E>();
    });
    EXPECT_EQ(trace, "+F +E -E +E -F ");  // the second E never prints "-E"
}

// A type first reached while the teardown runs is destroyed by the same teardown.
struct G : Traced<'G'> {};
struct H : Traced<'H'> {
    ~H() { tessel::singleton_ptr<G>(); }
};

TEST(SingletonExit, TypeFirstReachedDuringTeardownIsStillDestroyed)
{
    std::string trace = RunInChild([] { tessel::singleton_ptr<H>(); });
    EXPECT_EQ(trace, "+H +G -H -G ");
}

void TraceLateExitHandler() { Trace("late atexit"); }

TEST(SingletonExit, ExitHandlerRegisteredAfterFirstSingletonRunsBeforeTeardown)
{
    std::string trace = RunInChild([] {
        tessel::singleton_ptr<A>();
        std::atexit(TraceLateExitHandler);
    });
    EXPECT_EQ(trace, "+A late atexit -A ");
}

// A destructor that throws does not stop the others from being destroyed.
struct Throwing : Traced<'T'> {
    ~Throwing() noexcept(false) { throw std::runtime_error("boom"); }
};

TEST(SingletonExit, ThrowingDestructorDoesNotStopTheTeardown)
{
    std::string trace = RunInChild([] {
        tessel::singleton_ptr<A>();
        tessel::singleton_ptr<Throwing>();
    });
    EXPECT_EQ(trace, "+A +T -T -A ");
}

}  // namespace
