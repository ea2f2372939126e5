/*
 * Manages the reuse of camera passes between frames, with the matrix arithmetic they need.
 */
#include "platform/render/draw_list.h"

namespace pm {

Mat4 Mat4::Identity() {
    Mat4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.At(row, k) * b.At(k, c);
            r.At(row, c) = sum;
        }
    }
    return r;
}

CameraPass& DrawList::AddCamera() {
    // Passes left from earlier frames are reused with their buffers. Growing the vector can move
    // them, so a reference returned earlier may dangle after this call.
    if (static_cast<int>(cameras.size()) <= cameraCount) cameras.emplace_back();
    CameraPass& pass = cameras[static_cast<size_t>(cameraCount++)];
    for (auto& list : pass.meshes) list.clear();
    pass.effects.clear();
    pass.labels.clear();
    // The count has already been raised, so 1 means the first camera.
    pass.clearColor = cameraCount == 1;
    return pass;
}

void DrawList::Clear() {
    cameraCount = 0;
    ui.clear();
}

int DrawList::MeshInstanceCount() const {
    int count = 0;
    // Passes past cameraCount still hold old instances and must not be counted.
    for (int i = 0; i < cameraCount; ++i) {
        for (const auto& list : cameras[static_cast<size_t>(i)].meshes) count += static_cast<int>(list.size());
    }
    return count;
}

}  // namespace pm
