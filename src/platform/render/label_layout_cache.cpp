/*
 * A table with one entry per slot: SlotOf picks the slot from a hash, and Matches compares the
 * whole key, so two keys that share a slot cost a miss and never give wrong glyphs. What Find and
 * Store return points into the slot and holds the key's quads only until the slot is stored again.
 */
#include "platform/render/label_layout_cache.h"

#include "platform/base/math.h"

namespace pm {

// FNV-1a over the text and the key's other fields; sizes by their bits, so -0 and +0 differ
// like any other two values that could place glyphs differently.
size_t LabelLayoutCache::SlotOf(const Key& key) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (char c : key.text) mix(static_cast<unsigned char>(c));
    mix(key.fontRevision);
    mix(FloatBits(key.size));
    mix(FloatBits(key.scale));
    // Packs alignments from -1 to 1 and the rich-text flag into distinct numbers: 1, 0 and rich
    // give (6 + 1) * 2 + 1 = 15.
    mix(static_cast<uint64_t>((key.horizontal + 1) * 3 + (key.vertical + 1)) * 2 + (key.richText ? 1 : 0));
    // The mask needs kSlots to be a power of two.
    return static_cast<size_t>(h ^ (h >> 29)) & (kSlots - 1);
}

bool LabelLayoutCache::Matches(const Entry& entry, const Key& key) {
    return entry.used && entry.fontRevision == key.fontRevision && entry.sizeBits == FloatBits(key.size) &&
           entry.scaleBits == FloatBits(key.scale) && entry.richText == key.richText &&
           entry.horizontal == key.horizontal && entry.vertical == key.vertical && entry.text == key.text;
}

const std::vector<GlyphQuad>* LabelLayoutCache::Find(const Key& key) const {
    const Entry& entry = mEntries[SlotOf(key)];
    return Matches(entry, key) ? &entry.quads : nullptr;
}

const std::vector<GlyphQuad>& LabelLayoutCache::Store(const Key& key, const std::vector<GlyphQuad>& quads) {
    Entry& entry = mEntries[SlotOf(key)];
    entry.used = true;
    entry.fontRevision = key.fontRevision;
    entry.text.assign(key.text);
    entry.richText = key.richText;
    entry.sizeBits = FloatBits(key.size);
    entry.scaleBits = FloatBits(key.scale);
    entry.horizontal = key.horizontal;
    entry.vertical = key.vertical;
    entry.quads.assign(quads.begin(), quads.end());  // keeps the slot's capacity
    return entry.quads;
}

void LabelLayoutCache::Clear() {
    // Text and quads keep their memory for the next Store.
    for (Entry& entry : mEntries) entry.used = false;
}

}  // namespace pm
