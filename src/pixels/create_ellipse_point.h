// CreateEllipsePoint: builds a closed figure-of-eight path around two hole positions.
//
// On start the component lays eight anchors around its world position c with loop radius r:
// three round the right loop (centred at c + (r, 0, 0)), the crossing at c, three round the left
// loop (centred at c - (r, 0, 0)), and c again; one empty child object marks each anchor, and the
// closed Bezier path through them goes to `path`. It builds once per component.
#pragma once

#include <vector>

#include "core/custom_behaviour.h"
#include "platform/animation/path_component.h"
#include "platform/base/math.h"
#include "platform/world/weak.h"

namespace pm {

class CreateEllipsePoint final : public CustomBehaviour {
    PM_COMPONENT(CreateEllipsePoint)
public:
    float SmallRadius = 10;                          // radius of each loop, world units
    std::vector<Vec3> EllipsePoints;                 // world positions of the anchors, in path order
    std::vector<Weak<Transform>> EllipseTransforms;  // one marker child per anchor
    Weak<PathComponent> path;                        // receives the generated path

    // The eight anchors for centre `c` and loop radius `r`, in path order.
    static std::vector<Vec3> FigureOfEightPoints(Vec3 c, float r);

    // Builds the path now (Start calls this); later calls do nothing.
    void BuildPath();
    bool IsBuilt() const { return mBuilt; }

    void RemapReferences(const CloneMap& map) override;

protected:
    void Start() override { BuildPath(); }

private:
    bool mBuilt = false;
};

}  // namespace pm
