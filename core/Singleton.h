#pragma once
// Process-wide managers, created on first use and destroyed at exit in reverse order of
// completed construction.
//
// Usage (the managed type needs only a default constructor):
//
//   class AudioManager { public: AudioManager(); void Play(...); };
//
//   tessel::singleton_ptr<AudioManager> audio;      // creates the instance on first use
//   audio->Play(...);                               // throws invalid_dereference if absent
//
//   tessel::Singleton<AudioManager>::Instance().Play(...);   // same rule, returns a reference
//
// A class that keeps its constructor private befriends `tessel::create_using_new_ex`.
// Hot paths may take the holder once and keep it: `tessel::lifetime<T>::holder()` never
// changes; `Singleton<T>::Instance(holder)` then costs one virtual call and a null check.
//
// Order: an instance is registered only after its constructor has returned, so a singleton
// first reached inside another's constructor completes first and is destroyed after it.
// All instances are destroyed from one atexit handler, registered when the first singleton of
// the process completes. Consequences worth knowing:
//   - a singleton's constructor that reaches its own accessor gets invalid_dereference;
//   - a constructor that throws leaves no instance; the next access tries again;
//   - reaching a singleton after it was destroyed (from a later destructor) makes a fresh
//     instance that is never destroyed (the process end releases it);
//   - destructors must not use function-local statics made after the first singleton
//     (those are destroyed earlier, by the C++ runtime).
// No locking: every access happens on the program's one thread.

#include <stdexcept>

namespace tessel {

// Base of the facility's exceptions.
class exception : public std::runtime_error {
public:
    explicit exception(const char* message) : std::runtime_error(message) {}
};

// Raised when an access finds no instance (re-entrant construction, or none could be made).
class invalid_dereference : public exception {
public:
    invalid_dereference()
        : exception("The singleton instance cannot be accessed, because it does not exist") {}
};

// Policy tags. Every managed type of this system uses the same combination; the tags name it.
template <int Longevity, int Unused>
struct longevity_lifetime_ex {
    static constexpr int longevity = Longevity;
};
struct unlocked_ex {};

// Makes instances with `new` and its default constructor.
struct create_using_new_ex {
    template <class T>
    static T* create() { return new T(); }
    template <class T>
    static void destroy(T* instance) { delete instance; }
};

// What the registry needs from a holder of any type.
class lifetime_base {
public:
    virtual void create_instance() = 0;
    virtual void destroy_instance() = 0;
    virtual bool has_instance() const = 0;

protected:
    ~lifetime_base() = default;  // holders are never freed
};

namespace detail {
// Puts a holder whose instance has just completed into the exit-order registry.
// Returns false when the registry has already torn down (the instance then stays unregistered).
bool register_lifetime(lifetime_base* owner, int longevity);
}  // namespace detail

// The per-type holder: one per managed type per process, allocated on first use, never freed.
template <class T, class Lifetime = longevity_lifetime_ex<0, 3>,
          class Creator = create_using_new_ex, class Threading = unlocked_ex>
class lifetime final : public lifetime_base {
public:
    static lifetime* holder()
    {
        static lifetime* const theHolder = new lifetime();
        return theHolder;
    }

    void create_instance() override
    {
        create();
        if (instance != nullptr && !registered) {
            detail::register_lifetime(this, Lifetime::longevity);
            registered = true;
        }
    }

    void destroy_instance() override
    {
        if (instance == nullptr || destroying)
            return;
        destroying = true;
        T* dying = instance;
        try {
            Creator::destroy(dying);
        } catch (...) {
            instance = nullptr;
            destroying = false;
            throw;
        }
        instance = nullptr;
        destroying = false;
    }

    bool has_instance() const override { return instance != nullptr; }
    T* get() const { return instance; }

    // Puts another instance in the holder's place and returns the one it held; the caller owns
    // what it takes out. For tests that run two worlds in one process: the second world's managers
    // wait aside and are swapped in while it runs. At exit the facility destroys whichever
    // instance is in place, so a test swaps its own out again before it ends.
    T* exchange(T* replacement)
    {
        T* previous = instance;
        instance = replacement;
        return previous;
    }

private:
    lifetime() = default;

    void create()
    {
        if (instance != nullptr || creating)
            return;
        creating = true;
        try {
            instance = Creator::template create<T>();
        } catch (...) {
            creating = false;
            throw;
        }
        creating = false;
    }

    bool creating = false;
    bool destroying = false;
    T* instance = nullptr;
    bool registered = false;
};

// Accessor object: makes the instance when needed; dereferencing raises invalid_dereference
// when there is none.
template <class T>
class singleton_ptr {
public:
    singleton_ptr() : holder_(lifetime<T>::holder()) { holder_->create_instance(); }

    T* operator->() const { return &**this; }
    T& operator*() const
    {
        T* instance = holder_->get();
        if (instance == nullptr)
            throw invalid_dereference();
        return *instance;
    }
    T* get() const { return holder_->get(); }

private:
    lifetime<T>* holder_;
};

// Function-style access with the same rule as singleton_ptr.
template <class T>
struct Singleton {
    static T& Instance() { return Instance(lifetime<T>::holder()); }
    static T& Instance(lifetime<T>* holder)
    {
        holder->create_instance();
        T* instance = holder->get();
        if (instance == nullptr)
            throw invalid_dereference();
        return *instance;
    }
    // True while an instance exists (does not make one).
    static bool Exists() { return lifetime<T>::holder()->has_instance(); }
    // See lifetime::exchange.
    static T* Exchange(T* replacement) { return lifetime<T>::holder()->exchange(replacement); }
};

}  // namespace tessel
