#include "Singleton.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <queue>
#include <vector>

namespace tessel {
namespace {

// One entry of the exit-order queue; destroying it destroys the owner's instance.
struct lifetime_node {
    lifetime_node(int nodeLongevity, unsigned nodeSequence, lifetime_base* nodeOwner)
        : longevity(nodeLongevity), sequence(nodeSequence), owner(nodeOwner) {}

    ~lifetime_node()
    {
        // A throwing destructor must not stop the teardown of the others.
        try {
            if (owner->has_instance())
                owner->destroy_instance();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "singleton destructor failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "singleton destructor failed\n");
        }
    }

    int longevity;
    unsigned sequence;
    lifetime_base* owner;
};

using node_ptr = std::shared_ptr<lifetime_node>;

// a ranks below b: the top is the smallest longevity and, among equals, the latest node.
struct node_order {
    bool operator()(const node_ptr& a, const node_ptr& b) const
    {
        if (a->longevity != b->longevity)
            return a->longevity > b->longevity;
        return a->sequence < b->sequence;
    }
};

class lifetime_registry {
public:
    lifetime_registry();
    ~lifetime_registry()
    {
        while (!queue_.empty()) {
            // The node is taken out before it dies: its owner's destructor may reach a singleton
            // not made yet, whose registration pushes onto this queue, which must not happen
            // while the queue is itself destroying an element.
            node_ptr top = queue_.top();
            queue_.pop();
            top.reset();  // the last pointer: the node destroys its owner
        }
    }

    unsigned take_sequence() { return nextSequence_++; }
    void push(node_ptr node) { queue_.push(std::move(node)); }

private:
    unsigned nextSequence_ = 0;
    std::priority_queue<node_ptr, std::vector<node_ptr>, node_order> queue_;
};

// The registry's own holder: the instance lives while counted references exist.
class registry_lifetime {
public:
    static registry_lifetime* holder()
    {
        static registry_lifetime* const theHolder = new registry_lifetime();
        return theHolder;
    }

    void create_instance()
    {
        if (instance != nullptr || creating || closed)
            return;
        creating = true;
        try {
            instance = new lifetime_registry();
        } catch (...) {
            creating = false;
            throw;
        }
        creating = false;
    }

    void destroy_instance()
    {
        if (instance == nullptr || destroying)
            return;
        destroying = true;
        delete instance;
        instance = nullptr;
        destroying = false;
        // Once torn down at exit the registry stays gone: later singletons are left to the
        // process end instead of being destroyed the moment they register.
        closed = true;
    }

    bool creating = false;
    bool destroying = false;
    lifetime_registry* instance = nullptr;
    bool closed = false;
    int users = 0;
};

// Counted reference to the registry's holder.
class lifetime_ref {
public:
    lifetime_ref() : holder_(registry_lifetime::holder())
    {
        holder_->create_instance();
        ++holder_->users;
    }
    ~lifetime_ref()
    {
        if (--holder_->users == 0)
            holder_->destroy_instance();
    }
    lifetime_ref(const lifetime_ref&) = delete;
    lifetime_ref& operator=(const lifetime_ref&) = delete;

    lifetime_registry* registry() const { return holder_->instance; }

private:
    registry_lifetime* holder_;
};

lifetime_ref* permanentRegistryRef = nullptr;

void release_registry_at_exit()
{
    lifetime_ref* last = permanentRegistryRef;
    permanentRegistryRef = nullptr;
    delete last;
}

lifetime_registry::lifetime_registry()
{
    static bool firstRun = true;
    if (!firstRun)
        return;
    firstRun = false;
    permanentRegistryRef = new lifetime_ref();
    std::atexit(release_registry_at_exit);
}

}  // namespace

namespace detail {

bool register_lifetime(lifetime_base* owner, int longevity)
{
    if (registry_lifetime::holder()->closed)
        return false;
    unsigned sequence;
    {
        lifetime_ref ref;
        if (ref.registry() == nullptr)
            throw invalid_dereference();
        sequence = ref.registry()->take_sequence();
    }
    auto node = std::make_shared<lifetime_node>(longevity, sequence, owner);
    lifetime_ref ref;
    if (ref.registry() == nullptr)
        throw invalid_dereference();
    ref.registry()->push(std::move(node));
    return true;
}

}  // namespace detail
}  // namespace tessel
