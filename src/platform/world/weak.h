// Weak references to engine objects.
//
// A Weak<T> remembers an object and its ObjectId. Get() returns null once the object is
// destroyed ("missing or destroyed"), so a stale reference can be checked instead of crashing.
// T is anything with `ObjectId Id() const`: GameObject, Transform and every Component.
#pragma once

#include "platform/world/object_id.h"

namespace pm {

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* object) : mObject(object), mId(object ? object->Id() : ObjectId{}) {}  // NOLINT: implicit by design

    // The object, or null when it was never set or has been destroyed.
    T* Get() const { return mId.IsAlive() ? mObject : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsMissingOrDestroyed() const { return Get() == nullptr; }
    // True when this was set to an object that has since died (as opposed to never set).
    bool WasDestroyed() const { return !mId.IsNull() && !mId.IsAlive(); }
    ObjectId Id() const { return mId; }
    void Reset() { *this = Weak{}; }

    bool operator==(const Weak& o) const { return mId == o.mId; }
    bool operator==(const T* o) const { return Get() == o; }

    // Raw pointer even when dead; only for identity (e.g. remapping a template copy).
    T* Unchecked() const { return mObject; }

private:
    T* mObject = nullptr;
    ObjectId mId;
};

}  // namespace pm
