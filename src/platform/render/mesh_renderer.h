// MeshRenderer: draws one built-in mesh with a named material and a colour.
//
// The renderer draws a MeshRenderer while it is active and enabled (the component's own enabled
// flag is the "draw me" switch) and its layer is in the camera's culling mask.
//
// Per-object colours go through MaterialOverrides, a small property block: pooled cubes share a
// material and each carries its own colour without a material copy. Up to four properties;
// names are interned once, so setting the same overrides again allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/mesh_geometry.h"
#include "platform/world/component.h"

namespace pm {

// Built-in mesh ids. Hosts may know more; unknown ids draw nothing.
namespace meshes {
inline constexpr std::string_view kCube = "Cube";
inline constexpr std::string_view kQuad = "Quad";
inline constexpr std::string_view kDisc = "Disc";
inline constexpr std::string_view kRing = "Ring";
inline constexpr std::string_view kSphere = "Sphere";
}  // namespace meshes

// Material property names as small integers, like tags. Interning the same name twice gives
// the same id; ids are never 0.
using MaterialPropertyId = uint16_t;
MaterialPropertyId MaterialPropertyFromName(std::string_view name);
// The id of a name already interned, or 0 (no allocation).
MaterialPropertyId FindMaterialProperty(std::string_view name);
const std::string& MaterialPropertyName(MaterialPropertyId id);

class MaterialOverrides {
public:
    static constexpr int kCapacity = 4;

    // Sets or replaces a colour. False when the block is full and `name` is not in it.
    bool SetColor(std::string_view name, Color color) { return SetColor(MaterialPropertyFromName(name), color); }
    bool SetColor(MaterialPropertyId property, Color color);
    std::optional<Color> GetColor(std::string_view name) const { return GetColor(FindMaterialProperty(name)); }
    std::optional<Color> GetColor(MaterialPropertyId property) const;
    bool HasColor(std::string_view name) const { return GetColor(name).has_value(); }
    void Clear() { mCount = 0; }
    int Count() const { return mCount; }
    bool IsEmpty() const { return mCount == 0; }
    bool operator==(const MaterialOverrides& other) const;

private:
    struct Entry {
        MaterialPropertyId property = 0;
        Color color;
    };
    std::array<Entry, kCapacity> mEntries{};
    int mCount = 0;
};

class Transform;

// What a frame's draw list needs of one visible renderer, kept in a contiguous table beside the
// visible list (same order), so building a frame reads one array instead of visiting each
// renderer, its object and its material. The renderer keeps its record up to date.
struct MeshDrawRecord {
    const Transform* transform = nullptr;
    const World* world = nullptr;
    uint32_t color = 0;  // EffectiveColor(), packed (see PackColor)
    uint8_t layer = 0;   // the object's layer, 0..31
    uint8_t mesh = 0;    // a BuiltInMesh below Count when `drawn`
    bool drawn = false;  // a known mesh and a colour that shows (alpha above 0)
};

class MeshRenderer final : public Component {
    PM_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::string_view mesh, std::string_view material = "Default")
        : mMesh(mesh), mMeshId(BuiltInMeshFromName(mesh)), mMaterial(material) {}
    // The copy is a new renderer: it lists itself when it is enabled.
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    const std::string& Mesh() const { return mMesh; }  // a meshes::k* id
    void SetMesh(std::string_view mesh) {
        mMesh.assign(mesh);
        mMeshId = BuiltInMeshFromName(mesh);
        RefreshDrawRecord();
    }
    // The mesh as a built-in id; BuiltInMesh::Count for a name no renderer knows.
    BuiltInMesh MeshId() const { return mMeshId; }
    const std::string& Material() const { return mMaterial; }
    void SetMaterial(std::string_view material) { mMaterial.assign(material); }

    // The material's own colour, used when no override says otherwise. Default white.
    Color BaseColor() const { return mBaseColor; }
    void SetBaseColor(Color color) {
        mBaseColor = color;
        RefreshDrawRecord();
    }

    const MaterialOverrides& GetOverrides() const { return mOverrides; }
    void SetOverrides(const MaterialOverrides& overrides) {
        mOverrides = overrides;
        RefreshDrawRecord();
    }
    void ClearOverrides() {
        mOverrides.Clear();
        RefreshDrawRecord();
    }

    // What gets drawn: the "_BaseColor" override, else "_Color", else the base colour. Worked
    // out when asked; a frame's draw list reads it from the draw records instead.
    Color EffectiveColor() const;

    // True when the renderer should draw it at all.
    bool IsVisible() const { return IsActiveAndEnabled(); }

    // Every visible MeshRenderer of every world, in no particular order (check GetWorld()).
    // Kept by enable / disable, so a renderer never walks the scene to find them.
    static const std::vector<MeshRenderer*>& Visible();
    // Appends the visible renderers of `world`.
    static void CollectVisible(const World& world, std::vector<MeshRenderer*>& out);
    // The draw records of Visible(), index for index. Layers are re-read here after any object
    // changed its layer (GameObject::LayerChanges()), so a record never shows a stale layer.
    // Records are kept from the first call on: a process that never builds a draw list (the
    // headless simulator) never pays for them as renderers switch and change colour.
    static const std::vector<MeshDrawRecord>& DrawRecords();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MeshDrawRecord MakeDrawRecord() const;
    void RefreshDrawRecord();  // when listed and records are kept

    int mListSlot = -1;  // index in the visible list; -1 = not listed
    std::string mMesh{meshes::kCube};
    BuiltInMesh mMeshId = BuiltInMesh::Cube;  // follows mMesh
    std::string mMaterial = "Default";
    Color mBaseColor = Color::White();
    MaterialOverrides mOverrides;
};

}  // namespace pm
