// ChildList: a transform's children, in the order they were attached.
//
// The order is observable (hierarchy walks, draw order), so a removal keeps it. Each child is
// handed a ticket when it joins, counting up, so the list is sorted by ticket: a removal finds
// its entry by a binary search over the tickets, kept in their own array beside the children,
// and closes the gap by shifting the shorter side. Pooled cubes leave the level object's long
// list all the time; this keeps each leave at a few dozen loads whatever the list's length.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/assert.h"

namespace pm {

class Transform;

class ChildList {
public:
    // The children in order. Valid until the list changes.
    std::span<Transform* const> View() const { return {mChildren.data() + mFirst, mChildren.size() - mFirst}; }
    size_t Size() const { return mChildren.size() - mFirst; }
    Transform* At(size_t index) const {
        PM_ASSERT(index < Size());
        return mChildren[mFirst + index];
    }

    // Appends `child`; returns the ticket that removes it again. Tickets are 64-bit: they do
    // not run out.
    uint64_t PushBack(Transform* child) {
        // Full, and the free front is at least half the children: slide them down instead of
        // growing. Each slide moves at most twice as many entries as the pushes it makes room for.
        if (mFirst > 0 && mChildren.size() == mChildren.capacity() && 2 * mFirst >= Size()) {
            const auto gap = static_cast<std::ptrdiff_t>(mFirst);
            mChildren.erase(mChildren.begin(), mChildren.begin() + gap);
            mTickets.erase(mTickets.begin(), mTickets.begin() + gap);
            mFirst = 0;
        }
        mChildren.push_back(child);
        mTickets.push_back(mNextTicket);
        return mNextTicket++;
    }

    // Removes `child`, which PushBack gave `ticket`; false when it is not listed.
    bool Remove(const Transform* child, uint64_t ticket) {
        const size_t at = Find(ticket);
        if (at == kNotFound) return false;
        PM_ASSERT(mChildren[at] == child);
        if (at == mFirst) {
            // The oldest child: cubes leave the level object in about the order they joined.
            ++mFirst;
        } else if (at + 1 == mChildren.size()) {
            mChildren.pop_back();
            mTickets.pop_back();
        } else if (at - mFirst < mChildren.size() - 1 - at) {
            // Nearer the front: move the ones before it up by one.
            ShiftUp(mChildren, mFirst, at);
            ShiftUp(mTickets, mFirst, at);
            ++mFirst;
        } else {
            mChildren.erase(mChildren.begin() + static_cast<std::ptrdiff_t>(at));
            mTickets.erase(mTickets.begin() + static_cast<std::ptrdiff_t>(at));
        }
        if (mFirst == mChildren.size()) Clear();
        return true;
    }

    // Forgets every child; tickets keep counting up.
    void Clear() {
        mChildren.clear();
        mTickets.clear();
        mFirst = 0;
    }

private:
    static constexpr size_t kNotFound = SIZE_MAX;

    // Index of `ticket` in the arrays, or kNotFound. The ends are looked at first (most leaves
    // happen there); between them a binary search with no data-dependent branch, since which way
    // each halving goes cannot be predicted.
    size_t Find(uint64_t ticket) const {
        const size_t size = mChildren.size();
        if (mFirst == size) return kNotFound;
        if (mTickets[mFirst] == ticket) return mFirst;
        if (mTickets[size - 1] == ticket) return size - 1;
        const uint64_t* it = mTickets.data() + mFirst;
        size_t length = size - mFirst;
        // The first ticket >= `ticket` lies in [it, it + length] throughout.
        while (length > 1) {
            const size_t half = length / 2;
            it += it[half] < ticket ? half : 0;
            length -= half;
        }
        it += *it < ticket ? 1 : 0;
        const size_t at = static_cast<size_t>(it - mTickets.data());
        return at < size && *it == ticket ? at : kNotFound;
    }

    template <typename T>
    static void ShiftUp(std::vector<T>& v, size_t from, size_t to) {
        std::move_backward(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(to),
                           v.begin() + static_cast<std::ptrdiff_t>(to + 1));
    }

    // [mFirst, size) of both arrays are live; the front is free room.
    std::vector<Transform*> mChildren;
    std::vector<uint64_t> mTickets;  // ascending
    size_t mFirst = 0;
    uint64_t mNextTicket = 0;
};

}  // namespace pm
