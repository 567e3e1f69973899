#include "core/Singleton.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <ostream>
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
// Exit order. It is only observable when a process ends, and it depends on which singleton is the
// process's first, so each scenario runs in a fresh copy of this program: the copy runs the named
// scenario during static initialisation (before any test could make a singleton), writes a trace
// to a pipe from constructors and destructors, and calls exit(); the test compares the trace.

int traceFd = -1;

void Trace(const std::string& text)
{
    std::string line = text + " ";
    if (traceFd >= 0 && write(traceFd, line.data(), line.size()) < 0)
        _exit(3);
}

template <char Name>
struct Traced {
    Traced() { Trace(std::string("+") + Name); }
    ~Traced() { Trace(std::string("-") + Name); }
};
using A = Traced<'A'>;
using B = Traced<'B'>;
using C = Traced<'C'>;

// B's constructor reaches D: D completes first, so it outlives B.
struct D : Traced<'D'> {};
struct BReachesD : Traced<'B'> {
    BReachesD() { tessel::singleton_ptr<D>(); Trace("B done"); }
};

// E is destroyed before F; F's destructor reaches E again and gets a fresh E that never dies.
struct E : Traced<'E'> {};
struct F : Traced<'F'> {
    ~F() { tessel::singleton_ptr<E>(); }
};

// A type first reached while the teardown runs is destroyed by the same teardown.
struct G : Traced<'G'> {};
struct H : Traced<'H'> {
    ~H() { tessel::singleton_ptr<G>(); }
};

// A destructor that throws does not stop the others from being destroyed.
struct Throwing : Traced<'T'> {
    ~Throwing() noexcept(false) { throw std::runtime_error("boom"); }
};

// A type first reached after the teardown (from an exit handler that runs later) is usable and
// left to the process end.
struct J : Traced<'J'> {};

void TraceLateExitHandler() { Trace("late atexit"); }

void ReachJAfterTeardown()
{
    try {
        tessel::singleton_ptr<J>();
        Trace("J usable");
    } catch (...) {
        Trace("J threw");
    }
}

const std::map<std::string, void (*)()>& Scenarios()
{
    static const std::map<std::string, void (*)()> scenarios = {
        {"three", [] {
             tessel::singleton_ptr<A>();
             tessel::singleton_ptr<B>();
             tessel::singleton_ptr<C>();
             Trace("exit");
         }},
        {"nested", [] {
             tessel::singleton_ptr<A>();
             tessel::singleton_ptr<BReachesD>();
             Trace("exit");
         }},
        {"revived", [] {
             tessel::singleton_ptr<F>();
             tessel::singleton_ptr<E>();
         }},
        {"during teardown", [] { tessel::singleton_ptr<H>(); }},
        {"late handler", [] {
             tessel::singleton_ptr<A>();
             std::atexit(TraceLateExitHandler);
         }},
        {"throwing", [] {
             tessel::singleton_ptr<A>();
             tessel::singleton_ptr<Throwing>();
         }},
        {"after teardown", [] {
             std::atexit(ReachJAfterTeardown);
             tessel::singleton_ptr<A>();
         }},
    };
    return scenarios;
}

const char* const kScenarioVariable = "GM_SINGLETON_EXIT_SCENARIO";
const char* const kTraceFdVariable = "GM_SINGLETON_TRACE_FD";

// In the copy started by RunScenario: run the scenario and exit before main.
const bool scenarioCopy = [] {
    const char* name = std::getenv(kScenarioVariable);
    const char* fd = std::getenv(kTraceFdVariable);
    if (name == nullptr || fd == nullptr)
        return false;
    traceFd = std::atoi(fd);
    auto found = Scenarios().find(name);
    if (found == Scenarios().end())
        _exit(4);
    try {
        found->second();
    } catch (...) {
        Trace("uncaught");
    }
    std::exit(0);  // runs the atexit handlers, the singleton teardown among them
}();

std::string RunScenario(const std::string& name)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        setenv(kScenarioVariable, name.c_str(), 1);
        setenv(kTraceFdVariable, std::to_string(fds[1]).c_str(), 1);
        execl("/proc/self/exe", "test_script", static_cast<char*>(nullptr));
        _exit(5);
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
        out += "[copy failed]";
    return out;
}

struct ExitCase {
    const char* scenario;
    const char* trace;
};

std::ostream& operator<<(std::ostream& out, const ExitCase& c) { return out << c.scenario; }

class SingletonExit : public testing::TestWithParam<ExitCase> {};

TEST_P(SingletonExit, TraceShowsTheTeardownOrder)
{
    EXPECT_EQ(RunScenario(GetParam().scenario), GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SingletonExit, testing::Values(
    // Reverse order of completed construction.
    ExitCase{"three", "+A +B +C exit -C -B -A "},
    // D completes inside B's constructor, before B, so it is destroyed after B.
    ExitCase{"nested", "+A +B +D B done exit -B -D -A "},
    // The second E, made from F's destructor, never prints "-E".
    ExitCase{"revived", "+F +E -E +E -F "},
    ExitCase{"during teardown", "+H +G -H -G "},
    // Exit handlers registered after the first singleton run before the teardown.
    ExitCase{"late handler", "+A late atexit -A "},
    ExitCase{"throwing", "+A +T -T -A "},
    ExitCase{"after teardown", "+A -A +J J usable "}));

}  // namespace
