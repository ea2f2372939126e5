/*
 * Keeps one process-wide list of enabled mesh renderers and, once DrawRecords() has been called, a
 * parallel array of compact draw records. Enabling a renderer adds to both, disabling or
 * destroying it removes from both, and its setters rewrite the record at its slot. Layer changes
 * do not pass through the renderer, so a global counter is compared whenever the records are asked
 * for. Material property names are interned to small ids, which the override block searches to
 * settle a renderer's colour.
 */
#include "platform/render/mesh_renderer.h"

#include <vector>

#include "platform/base/assert.h"
#include "platform/render/draw_list.h"
#include "platform/render/enabled_list.h"
#include "platform/world/game_object.h"

namespace pm {

namespace {

// The visible renderers and, once anyone asked for them, their draw records, index for index:
// a removal moves the last record into the freed slot exactly as the list moves its last member.
struct VisibleTable {
    EnabledList<MeshRenderer> list;
    std::vector<MeshDrawRecord> records;
    bool keepsRecords = false;  // false until the first DrawRecords(); records is empty until then
    uint32_t layerChanges = 0;  // GameObject::LayerChanges() when the layers were last read

    template <class MakeRecord>
    void Add(MeshRenderer* renderer, int& slot, MakeRecord makeRecord) {
        // A slot of 0 or more means already listed; a second entry would leave one of them behind
        // on removal.
        if (slot >= 0) return;
        list.Add(renderer, slot);
        // The record comes from a callable, so none is built while records are not kept.
        if (keepsRecords) records.push_back(makeRecord());
        PM_ASSERT(!keepsRecords || records.size() == list.Items().size());
    }
    void Remove(int& slot) {
        if (slot < 0) return;
        if (keepsRecords) {
            // Runs before list.Remove(), which takes the slot by reference and may change it. With
            // records A B C D and slot 1, D overwrites B and the pop leaves A D C.
            records[static_cast<size_t>(slot)] = records.back();
            records.pop_back();
        }
        list.Remove(slot);
        PM_ASSERT(!keepsRecords || records.size() == list.Items().size());
    }
};

VisibleTable& Visible() {
    static VisibleTable table;
    return table;
}

// C++ % keeps the sign, hence the second wrap: 33 gives 1, and -1 gives 31.
uint8_t LayerBit(int layer) { return static_cast<uint8_t>(((layer % 32) + 32) % 32); }

// Index = id; slot 0 is the empty name so that 0 can mean "none".
std::vector<std::string>& PropertyNames() {
    static std::vector<std::string> names{std::string{}};
    return names;
}

}  // namespace

MaterialPropertyId FindMaterialProperty(std::string_view name) {
    const auto& names = PropertyNames();
    // Starts past the reserved slot, so an empty name is not found there.
    for (size_t i = 1; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<MaterialPropertyId>(i);
    }
    return 0;
}

MaterialPropertyId MaterialPropertyFromName(std::string_view name) {
    if (MaterialPropertyId id = FindMaterialProperty(name)) return id;
    auto& names = PropertyNames();
    // Growth can move the strings, so a reference from MaterialPropertyName() must not be held
    // across this.
    names.emplace_back(name);
    return static_cast<MaterialPropertyId>(names.size() - 1);
}

const std::string& MaterialPropertyName(MaterialPropertyId id) {
    const auto& names = PropertyNames();
    return id < names.size() ? names[id] : names[0];
}

bool MaterialOverrides::SetColor(MaterialPropertyId property, Color color) {
    if (property == 0) return false;
    for (int i = 0; i < mCount; ++i) {
        if (mEntries[static_cast<size_t>(i)].property == property) {
            mEntries[static_cast<size_t>(i)].color = color;
            return true;
        }
    }
    // Checked only after the search, so a full block still accepts a new colour for a property it
    // holds.
    if (mCount == kCapacity) return false;
    mEntries[static_cast<size_t>(mCount++)] = {property, color};
    return true;
}

std::optional<Color> MaterialOverrides::GetColor(MaterialPropertyId property) const {
    if (property == 0) return std::nullopt;
    for (int i = 0; i < mCount; ++i) {
        if (mEntries[static_cast<size_t>(i)].property == property) return mEntries[static_cast<size_t>(i)].color;
    }
    return std::nullopt;
}

// Same properties with the same colours, in any order.
bool MaterialOverrides::operator==(const MaterialOverrides& other) const {
    if (mCount != other.mCount) return false;
    for (int i = 0; i < mCount; ++i) {
        const Entry& e = mEntries[static_cast<size_t>(i)];
        // One direction is enough: the counts match and SetColor() stores a property only once. A
        // property missing from the other block compares as different.
        if (other.GetColor(e.property) != e.color) return false;
    }
    return true;
}

// mListSlot is left at -1; a copied slot would make the copy's destructor remove the original's
// entry.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      mMesh(other.mMesh),
      mMeshId(other.mMeshId),
      mMaterial(other.mMaterial),
      mBaseColor(other.mBaseColor),
      mOverrides(other.mOverrides) {}

MeshRenderer::~MeshRenderer() { pm::Visible().Remove(mListSlot); }

void MeshRenderer::OnEnable() {
    pm::Visible().Add(this, mListSlot, [this] { return MakeDrawRecord(); });
}

void MeshRenderer::OnDisable() { pm::Visible().Remove(mListSlot); }

const std::vector<MeshRenderer*>& MeshRenderer::Visible() { return pm::Visible().list.Items(); }

void MeshRenderer::CollectVisible(const World& world, std::vector<MeshRenderer*>& out) {
    for (MeshRenderer* renderer : pm::Visible().list.Items()) {
        if (&renderer->GetWorld() == &world) out.push_back(renderer);
    }
}

const std::vector<MeshDrawRecord>& MeshRenderer::DrawRecords() {
    VisibleTable& table = pm::Visible();
    if (!table.keepsRecords) {
        // First ask: make every record now (each with a fresh layer), and keep them from here on.
        table.keepsRecords = true;
        // Noted here so that the check below does not re-read layers that were just read.
        table.layerChanges = GameObject::LayerChanges();
        const auto& renderers = table.list.Items();
        table.records.clear();
        table.records.reserve(renderers.size());
        for (const MeshRenderer* renderer : renderers) table.records.push_back(renderer->MakeDrawRecord());
    }
    if (table.layerChanges != GameObject::LayerChanges()) {
        table.layerChanges = GameObject::LayerChanges();
        const auto& renderers = table.list.Items();
        for (size_t i = 0; i < renderers.size(); ++i) table.records[i].layer = LayerBit(renderers[i]->Object().Layer());
    }
    return table.records;
}

MeshDrawRecord MeshRenderer::MakeDrawRecord() const {
    const Color color = EffectiveColor();
    MeshDrawRecord record;
    // Held by pointer, so movement needs no refresh.
    record.transform = &GetTransform();
    record.world = &GetWorld();
    record.color = PackColor(color);
    record.layer = LayerBit(Object().Layer());
    // Count is no drawable mesh, so 0 stands in and drawn stays false.
    record.mesh = static_cast<uint8_t>(mMeshId == BuiltInMesh::Count ? 0 : static_cast<int>(mMeshId));
    record.drawn = mMeshId != BuiltInMesh::Count && color.a > 0;
    return record;
}

void MeshRenderer::RefreshDrawRecord() {
    VisibleTable& table = pm::Visible();
    if (table.keepsRecords && mListSlot >= 0) table.records[static_cast<size_t>(mListSlot)] = MakeDrawRecord();
}

Color MeshRenderer::EffectiveColor() const {
    // Interned on the first call only; later calls compare ids, not strings.
    static const MaterialPropertyId kBaseColor = MaterialPropertyFromName("_BaseColor");
    static const MaterialPropertyId kColor = MaterialPropertyFromName("_Color");
    // Tests presence, not visibility: an override with alpha 0 still wins and hides the mesh.
    if (auto c = mOverrides.GetColor(kBaseColor)) return *c;
    if (auto c = mOverrides.GetColor(kColor)) return *c;
    return mBaseColor;
}

}  // namespace pm
