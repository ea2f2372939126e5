// Events: lists of handlers called synchronously, in subscription order.
//
//   Event<int> OnCoinCountChanged;
//   OnCoinCountChanged.Subscribe(this, &HudPanel::OnCoinCountChanged);
//   OnCoinCountChanged.Raise(coins);
//   OnCoinCountChanged.Unsubscribe(this, &HudPanel::OnCoinCountChanged);
//
// Rules the game relies on:
// - a raise walks the list as it was when the raise began (handlers may subscribe or
//   unsubscribe during it; that affects the next raise only);
// - subscribing the same handler twice runs it twice;
// - unsubscribing removes the most recently added matching entry, if any;
// - a handler whose owner (a component or scene object) has been destroyed is never called.
// Copying an event gives an empty one: subscriptions belong to the original.
// Raising allocates nothing, and neither do subscribing and unsubscribing member-function
// handlers once the list has reached its size (objects that come and go every few seconds
// subscribe and unsubscribe all the time). A callable handler allocates its callable.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/world/object_id.h"

namespace pm {

// Identifies a handler subscribed as a callable rather than a member function.
using SubscriptionKey = uint64_t;

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }

    // Member-function handler. `owner` needs `ObjectId Id() const` (every engine object has it).
    template <class T>
    void Subscribe(T* owner, void (T::*method)(Args...)) {
        Entry e;
        e.owner = owner->Id();
        e.target = owner;
        e.method = MethodBytes(method);
        e.thunk = &CallMember<T>;
        Append(std::move(e));
    }

    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        const MethodKey bytes = MethodBytes(method);
        RemoveLatest([&](const Entry& e) { return e.target == owner && e.key == 0 && e.method == bytes; });
    }

    // Callable handler tied to `owner`'s life (a null id means "lives forever").
    SubscriptionKey Subscribe(ObjectId owner, std::function<void(Args...)> handler) {
        Entry e;
        e.owner = owner;
        e.hasOwner = !owner.IsNull();
        e.key = ++sNextKey;
        e.callable = std::make_shared<std::function<void(Args...)>>(std::move(handler));
        SubscriptionKey key = e.key;
        Append(std::move(e));
        return key;
    }

    void Unsubscribe(SubscriptionKey key) {
        RemoveLatest([&](const Entry& e) { return e.key == key; });
    }

    // Removes every member-function handler of `owner`, whichever its methods. Returns how many.
    template <class T>
    int UnsubscribeAll(const T* owner) {
        int removed = 0;
        while (RemoveLatest([&](const Entry& e) { return e.target == owner && e.key == 0; })) ++removed;
        return removed;
    }

    void Raise(Args... args) const {
        if (mEntries.empty()) return;
        // Entries added from here on lie past `count`; entries removed from here on carry a
        // removal stamp of at least `seq` and are still called by this raise.
        const uint64_t seq = ++mRaiseSeq;
        const size_t count = mEntries.size();
        ++mRaising;
        for (size_t i = 0; i < count; ++i) {
            const Entry& e = mEntries[i];  // re-read each time: a handler may grow the list
            if (e.removedAt < seq) continue;
            if (e.hasOwner && !e.owner.IsAlive()) continue;
            if (e.thunk) {
                // Copied out first: the entry may move if a handler subscribes.
                const void* target = e.target;
                const MethodKey method = e.method;
                const auto thunk = e.thunk;
                thunk(target, method, args...);
            } else if (e.callable) {
                std::function<void(Args...)>* call = e.callable.get();  // kept alive until compaction
                (*call)(args...);
            }
        }
        if (--mRaising == 0 && mHasRemoved) Compact();
    }

    int Count() const { return mLiveCount; }
    bool Empty() const { return mLiveCount == 0; }
    void Clear() {
        if (mRaising > 0) {
            for (Entry& e : mEntries) MarkRemoved(e);
        } else {
            mEntries.clear();
            mLiveCount = 0;
        }
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    static constexpr uint64_t kLive = ~uint64_t{0};

    struct Entry {
        ObjectId owner;
        bool hasOwner = true;
        const void* target = nullptr;
        MethodKey method{};
        SubscriptionKey key = 0;
        void (*thunk)(const void*, const MethodKey&, Args...) = nullptr;  // member handlers
        std::shared_ptr<std::function<void(Args...)>> callable;           // callable handlers
        uint64_t removedAt = kLive;  // raise stamp of an unsubscription made during a raise
    };

    template <class M>
    static MethodKey MethodBytes(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "unexpected member pointer size");
        MethodKey bytes{};
        std::memcpy(bytes.data(), &method, sizeof(M));
        return bytes;
    }

    template <class T>
    static void CallMember(const void* target, const MethodKey& bytes, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, bytes.data(), sizeof method);
        (static_cast<T*>(const_cast<void*>(target))->*method)(args...);
    }

    void Append(Entry e) {
        mEntries.push_back(std::move(e));
        ++mLiveCount;
    }

    void MarkRemoved(Entry& e) {
        if (e.removedAt != kLive) return;
        e.removedAt = mRaiseSeq;
        mHasRemoved = true;
        --mLiveCount;
    }

    template <class Match>
    bool RemoveLatest(Match match) {
        for (size_t i = mEntries.size(); i-- > 0;) {
            Entry& e = mEntries[i];
            if (e.removedAt != kLive || !match(e)) continue;
            if (mRaising > 0) {
                MarkRemoved(e);  // raises under way still call it; later ones do not
            } else {
                mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(i));
                --mLiveCount;
            }
            return true;
        }
        return false;
    }

    void Compact() const {
        std::erase_if(mEntries, [](const Entry& e) { return e.removedAt != kLive; });
        mHasRemoved = false;
    }

    // Mutable: a raise may end by compacting entries unsubscribed while it ran.
    mutable std::vector<Entry> mEntries;
    mutable uint64_t mRaiseSeq = 0;
    mutable int mRaising = 0;
    mutable bool mHasRemoved = false;
    int mLiveCount = 0;
    static inline SubscriptionKey sNextKey = 0;
};

}  // namespace pm
