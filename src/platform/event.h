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
// Raising allocates nothing; subscribing copies the list (lists are short).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/object_id.h"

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
        e.call = [owner, method](Args... args) { (owner->*method)(args...); };
        Append(std::move(e));
    }

    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        RemoveLatest([&](const Entry& e) {
            return e.target == owner && e.key == 0 && e.method == MethodBytes(method);
        });
    }

    // Callable handler tied to `owner`'s life (a null id means "lives forever").
    SubscriptionKey Subscribe(ObjectId owner, std::function<void(Args...)> handler) {
        Entry e;
        e.owner = owner;
        e.hasOwner = !owner.IsNull();
        e.key = ++sNextKey;
        e.call = std::move(handler);
        SubscriptionKey key = e.key;
        Append(std::move(e));
        return key;
    }

    void Unsubscribe(SubscriptionKey key) {
        RemoveLatest([&](const Entry& e) { return e.key == key; });
    }

    void Raise(Args... args) const {
        if (!mEntries) return;
        std::shared_ptr<const std::vector<Entry>> snapshot = mEntries;
        for (const Entry& e : *snapshot) {
            if (e.hasOwner && !e.owner.IsAlive()) continue;
            e.call(args...);
        }
    }

    int Count() const { return mEntries ? static_cast<int>(mEntries->size()) : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() { mEntries.reset(); }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Entry {
        ObjectId owner;
        bool hasOwner = true;
        const void* target = nullptr;
        MethodKey method{};
        SubscriptionKey key = 0;
        std::function<void(Args...)> call;
    };

    template <class M>
    static MethodKey MethodBytes(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "unexpected member pointer size");
        MethodKey bytes{};
        std::memcpy(bytes.data(), &method, sizeof(M));
        return bytes;
    }

    void Append(Entry e) {
        auto next = mEntries ? std::make_shared<std::vector<Entry>>(*mEntries)
                             : std::make_shared<std::vector<Entry>>();
        next->push_back(std::move(e));
        mEntries = std::move(next);
    }

    template <class Match>
    void RemoveLatest(Match match) {
        if (!mEntries) return;
        for (size_t i = mEntries->size(); i-- > 0;) {
            if (!match((*mEntries)[i])) continue;
            auto next = std::make_shared<std::vector<Entry>>(*mEntries);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            mEntries = std::move(next);
            return;
        }
    }

    std::shared_ptr<const std::vector<Entry>> mEntries;
    static inline SubscriptionKey sNextKey = 0;
};

}  // namespace pm
