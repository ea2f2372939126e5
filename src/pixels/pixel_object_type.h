// PixelObjectType: the pictures a pixel object can show, and PixelTexture, the texels of one
// picture as the cube factory reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pm {

enum class PixelObjectType : int32_t {
    Avocado = 0,
    BasketBall = 1,
    Bear = 2,
    Cat = 3,
    Coin = 4,
    Flower = 5,
    Fox = 6,
    Freedom = 7,
    Hamburger = 8,
    Heart = 9,
    Mushroom = 10,
    Pizza = 11,
    Flag = 12,
    Watermelon = 13,
    World = 14,
};

inline constexpr int kPixelObjectTypeCount = 15;

// One texel, 8 bits per channel. Alpha 0 is a hole in the picture: no cube is made for it.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};

// A small picture: `width` x `height` texels, row 0 first, each row from column 0 up
// (texels[row * width + column]). Content converts the authored pictures into this.
struct PixelTexture {
    int width = 0;
    int height = 0;
    std::vector<Color32> texels;

    bool IsValid() const {
        return width > 0 && height > 0 && texels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
    }
    Color32 At(int row, int column) const { return texels[static_cast<size_t>(row * width + column)]; }
    // Texels with alpha above 0: the number of cubes the picture makes.
    int OpaqueCount() const {
        int n = 0;
        for (const Color32& c : texels) n += c.a > 0 ? 1 : 0;
        return n;
    }
};

}  // namespace pm
