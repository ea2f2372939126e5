// The decorative templates of the display spawners, one per picture: a ready-made model of the
// picture (a box per run of one colour, laid out as the cubifier lays cubes) that rides the
// display spawner's ring and spins. Made only when the content has a display spawner; they are
// pooled by name ("Dummy" + the picture's name).
#pragma once

namespace pm {

class World;
class PixelObjectManager;
struct FieldContent;

void BuildDecorativeTemplates(World& world, PixelObjectManager& pixelObjects, const FieldContent& content);

}  // namespace pm
