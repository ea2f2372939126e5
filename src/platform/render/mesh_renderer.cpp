#include "platform/render/mesh_renderer.h"

#include <vector>

#include "platform/render/enabled_list.h"

namespace pm {

namespace {

EnabledList<MeshRenderer>& VisibleRenderers() {
    static EnabledList<MeshRenderer> list;
    return list;
}

// Index = id; slot 0 is the empty name so that 0 can mean "none".
std::vector<std::string>& PropertyNames() {
    static std::vector<std::string> names{std::string{}};
    return names;
}

}  // namespace

MaterialPropertyId FindMaterialProperty(std::string_view name) {
    const auto& names = PropertyNames();
    for (size_t i = 1; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<MaterialPropertyId>(i);
    }
    return 0;
}

MaterialPropertyId MaterialPropertyFromName(std::string_view name) {
    if (MaterialPropertyId id = FindMaterialProperty(name)) return id;
    auto& names = PropertyNames();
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
        if (other.GetColor(e.property) != e.color) return false;
    }
    return true;
}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      mMesh(other.mMesh),
      mMeshId(other.mMeshId),
      mMaterial(other.mMaterial),
      mBaseColor(other.mBaseColor),
      mEffectiveColor(other.mEffectiveColor),
      mOverrides(other.mOverrides) {}

MeshRenderer::~MeshRenderer() { VisibleRenderers().Remove(mListSlot); }

void MeshRenderer::OnEnable() { VisibleRenderers().Add(this, mListSlot); }

void MeshRenderer::OnDisable() { VisibleRenderers().Remove(mListSlot); }

const std::vector<MeshRenderer*>& MeshRenderer::Visible() { return VisibleRenderers().Items(); }

void MeshRenderer::CollectVisible(const World& world, std::vector<MeshRenderer*>& out) {
    for (MeshRenderer* renderer : VisibleRenderers().Items()) {
        if (&renderer->GetWorld() == &world) out.push_back(renderer);
    }
}

void MeshRenderer::RefreshEffectiveColor() {
    static const MaterialPropertyId kBaseColor = MaterialPropertyFromName("_BaseColor");
    static const MaterialPropertyId kColor = MaterialPropertyFromName("_Color");
    if (auto c = mOverrides.GetColor(kBaseColor)) {
        mEffectiveColor = *c;
    } else if (auto c2 = mOverrides.GetColor(kColor)) {
        mEffectiveColor = *c2;
    } else {
        mEffectiveColor = mBaseColor;
    }
}

}  // namespace pm
