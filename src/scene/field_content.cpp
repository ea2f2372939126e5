/*
 * Loads the field's pictures, holes, paths, levels, camera poses and colours from the assets
 * folder into one FieldContent, checking the data as it goes. LoadFieldContent runs one loader per
 * JSON file; each reads through a Reader, which throws a ContentError at the first broken rule,
 * and the catch turns that into a log line and an empty result. The order matters: the ring check
 * needs both holes and paths, and the levels are checked against the number of rings. LoadTextArt
 * runs the picture parser alone, for a single art file.
 */
#include "scene/field_content.h"

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "boosters/booster_type.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/services/file_system.h"

namespace pm {

namespace {

// The position in this table is the numeric value of the PixelObjectType, since the lookups below
// cast between the two. LoadPictures also requires the picture index to follow this order, so the
// table, the enumeration and pictures.json have to change together.
constexpr std::array<std::string_view, kPixelObjectTypeCount> kPixelObjectTypeNames = {
    "Avocado",   "BasketBall", "Bear",     "Cat",   "Coin", "Flower",     "Fox",  "Freedom",
    "Hamburger", "Heart",      "Mushroom", "Pizza", "Flag", "Watermelon", "World"};

// These paths are relative to the assets folder and also open each error message, so a failed load
// says which file to correct.
constexpr const char* kPicturesFile = "field/pictures.json";
constexpr const char* kHolesFile = "field/holes.json";
constexpr const char* kPathsFile = "field/paths.json";
constexpr const char* kLevelsFile = "field/levels.json";
constexpr const char* kCameraFile = "field/camera.json";
constexpr const char* kGalaxiesFile = "field/galaxies.json";

// Thrown only inside this file and caught by LoadFieldContent: every rule below is one line,
// and the first broken rule ends the load.
struct ContentError {
    std::string message;
};

// Being noreturn, it lets callers test a value, call this on failure and use the value on the next
// line without an else branch.
[[noreturn]] void Broken(const std::string& file, const std::string& rule) { throw ContentError{file + ": " + rule}; }

std::string Str(int v) { return std::to_string(v); }
std::string Str(size_t v) { return std::to_string(v); }

// ---- JSON access: a missing member or one of the wrong type is a broken rule ---------------

class Reader {
public:
    explicit Reader(std::string file) : mFile(std::move(file)) {}
    const std::string& File() const { return mFile; }
    [[noreturn]] void Fail(const std::string& rule) const { Broken(mFile, rule); }

    // The reference returned points into the object passed in, so the caller has to keep the
    // parsed document alive while using it. The where text only serves the message.
    const Json& Member(const Json& object, const char* key, const std::string& where) const {
        if (!object.is_object()) Fail(where + " is not an object");
        auto it = object.find(key);
        if (it == object.end()) Fail(where + " needs \"" + key + "\"");
        return *it;
    }
    const Json& Array(const Json& object, const char* key, const std::string& where) const {
        const Json& v = Member(object, key, where);
        if (!v.is_array()) Fail(where + " needs \"" + key + "\" to be a list");
        return v;
    }
    template <class T>
    T Get(const Json& object, const char* key, const std::string& where) const {
        // The value read must have the requested type, and a floating-point value must be finite
        // as well. A failure does not return, so callers can use the result unchecked.
        T out{};
        // The result is dropped on purpose: the call makes a missing member fail with its own
        // message, before ReadField could report it as one of the wrong type.
        Member(object, key, where);
        if (!ReadField(object, key, out)) Fail(where + " has \"" + key + "\" of the wrong type");
        // Infinity would pass later tests such as v > 0, so it is stopped here, once for all
        // floating-point members.
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(out)) Fail(where + " has \"" + key + "\" that is not a finite number");
        }
        return out;
    }
    template <class T>
    T Optional(const Json& object, const char* key, T fallback, const std::string& where) const {
        // Only absence yields the fallback; a member that is present with the wrong type still
        // ends the load. A value that is not an object gives the fallback too, and the loaders
        // catch that case by also reading a required member of the same object.
        if (!object.is_object() || !object.contains(key)) return fallback;
        return Get<T>(object, key, where);
    }
    Vec3 GetVec3(const Json& object, const char* key, const std::string& where) const {
        return ToVec3(Member(object, key, where), where + " \"" + key + "\"");
    }
    Vec3 ToVec3(const Json& v, const std::string& where) const {
        // The type tests come before get so that a bad entry is reported as a ContentError naming
        // its place, which is the error the loaders' callers catch. A list of four numbers is
        // refused as well, not cut short.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            Fail(where + " must be a list of three numbers");
        }
        Vec3 out{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z)) {
            Fail(where + " must be finite");
        }
        return out;
    }
    Color GetColor(const Json& object, const char* key, const std::string& where) const {
        return ToColor(Member(object, key, where), where + " \"" + key + "\"");
    }
    Color ToColor(const Json& v, const std::string& where) const {
        // A value that is not a string takes the same path as a malformed string, so both end in
        // the one message below.
        std::optional<Color> c = v.is_string() ? ParseHexColor(v.get<std::string>()) : std::nullopt;
        if (!c) Fail(where + " must be a colour written \"#RRGGBB\" or \"#RRGGBBAA\"");
        return *c;
    }
    std::vector<float> FloatList(const Json& object, const char* key, const std::string& where) const {
        // An empty list is accepted here. The callers check the length themselves, either against
        // the number of hole levels or for at least one entry.
        std::vector<float> out;
        for (const Json& v : Array(object, key, where)) {
            if (!v.is_number() || !std::isfinite(v.get<float>())) {
                Fail(where + " \"" + key + "\" must hold numbers only");
            }
            out.push_back(v.get<float>());
        }
        return out;
    }

    // Takes "#RRGGBB" or "#RRGGBBAA", with digits in either case, and gives an opaque colour when
    // alpha is left out. It returns nothing instead of failing, so that each caller can word the
    // error for its own syntax.
    static std::optional<Color> ParseHexColor(std::string_view text) {
        if (text.size() != 7 && text.size() != 9) return std::nullopt;
        if (text[0] != '#') return std::nullopt;
        uint8_t channels[4] = {0, 0, 0, 255};
        // Here i stands just before a pair of digits and i / 2 is its channel. For "#2F5E1A" it
        // takes 0, 2 and 4; the first pair gives 2 * 16 + 15 = 47 for red. Nine characters add a
        // fourth step, which overwrites the default alpha.
        for (size_t i = 0; i + 1 < text.size(); i += 2) {
            int value = 0;
            for (size_t k = 1; k <= 2; ++k) {
                char c = text[i + k];
                int digit = (c >= '0' && c <= '9')   ? c - '0'
                            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                     : -1;
                if (digit < 0) return std::nullopt;
                value = value * 16 + digit;
            }
            channels[i / 2] = static_cast<uint8_t>(value);
        }
        return Color::FromRgba8(channels[0], channels[1], channels[2], channels[3]);
    }

private:
    std::string mFile;
};

// Whatever comes back is a JSON object, so the loaders can look up members at once. They hold the
// document in a local variable, because the references handed out by Reader point into it.
Json LoadJson(const std::filesystem::path& assetsDir, const std::string& file) {
    std::optional<std::string> text = ReadTextFile(assetsDir / file);
    if (!text) Broken(file, "cannot be read");
    std::string why;
    std::optional<Json> json = ParseJson(*text, &why);
    if (!json) Broken(file, "is not valid JSON (" + why + ")");
    if (!json->is_object()) Broken(file, "must hold one JSON object");
    return std::move(*json);
}

bool IsWhole(float v) { return std::floor(v) == v; }

// ---- Pictures ------------------------------------------------------------------------------

// Text art:
//   # comments (before the art)
//   name: Avocado
//   palette:
//     D = 2F5E1A   a note
//   art:
//   ....DD....     '.' is transparent; the first line is the top of the picture
Picture ParsePicture(const std::string& text, const std::string& file) {
    // Reads line by line in three sections. The header and palette lines are handled as they come,
    // while art rows are only collected, because the size of the picture is known once the last
    // row has been read. The checks after the loop then turn characters into texels.
    Picture picture;
    std::map<char, Color> palette;
    std::vector<std::string> art;
    enum class Section { Header, Palette, Art } section = Section::Header;
    size_t lineNumber = 0;
    size_t start = 0;
    // On the last line end becomes text.size(), so start moves to one past it and the loop stops.
    // Text that ends in a newline gives one more empty line, which is skipped as blank.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // With Windows line endings the carriage return would otherwise count as a texel, making
        // the row one wider and ending it in a character the palette lacks.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string where = "line " + Str(lineNumber) + " ";
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;  // blank lines never matter
        // Once the art has begun, each line that is not blank is a row, even one starting with '#'
        // or "name:", so the art has to be the last section. The line is kept with its spaces. A
        // fully transparent row must be written in dots, as a blank line adds no row.
        if (section == Section::Art) {
            art.push_back(line);
            continue;
        }
        // This test comes before the palette is read, so '#' cannot serve as a palette character.
        if (line[first] == '#') continue;
        if (line.rfind("name:", 0) == 0) {
            // Both ends are trimmed, and a line with nothing after the colon leaves the name
            // empty, which the check after the loop refuses.
            size_t b = line.find_first_not_of(" \t", 5);
            size_t e = line.find_last_not_of(" \t");
            picture.Name = b == std::string::npos ? "" : line.substr(b, e - b + 1);
        } else if (line.rfind("palette:", 0) == 0) {
            section = Section::Palette;
        } else if (line.rfind("art:", 0) == 0) {
            section = Section::Art;
        } else if (section == Section::Palette) {
            // "X = RRGGBB rest-is-a-note"
            size_t eq = line.find('=', first);
            // Looks back from the '=' for the last character that is not blank; it must be the
            // first one of the line, so the key is exactly one character. In "D = 2F5E1A" both are
            // at 0, while in "DD = 2F5E1A" the key ends at 1 and fails. An '=' used as the key
            // fails too.
            size_t keyEnd = line.find_last_not_of(" \t", eq == std::string::npos ? 0 : eq - 1);
            if (eq == std::string::npos || keyEnd != first) {
                Broken(file, where + "must read \"<one character> = RRGGBB\"");
            }
            char key = line[first];
            if (key == '.') Broken(file, where + "cannot give '.' a colour: it means no cube");
            size_t hexStart = line.find_first_not_of(" \t", eq + 1);
            // Six characters are taken and the rest of the line is ignored as a note. Alpha digits
            // written after them would be ignored the same way, so palette colours are opaque.
            std::string hex = hexStart == std::string::npos ? "" : line.substr(hexStart, 6);
            std::optional<Color> colour = hex.size() == 6 ? Reader::ParseHexColor("#" + hex) : std::nullopt;
            if (!colour) Broken(file, where + "must give the colour of '" + std::string(1, key) + "' as RRGGBB");
            // emplace leaves an existing entry alone and reports false, which is how a repeated
            // character is noticed.
            if (!palette.emplace(key, *colour).second) {
                Broken(file, where + "gives '" + std::string(1, key) + "' a second colour");
            }
        } else {
            Broken(file, where + "is neither a comment nor \"name:\", \"palette:\" or \"art:\"");
        }
    }
    if (picture.Name.empty()) Broken(file, "needs a \"name:\" line");
    if (art.empty()) Broken(file, "needs an \"art:\" section with at least one row");
    picture.Width = static_cast<int>(art[0].size());
    picture.Height = static_cast<int>(art.size());
    // All texels start out clear, so a '.' in the art needs no write of its own.
    picture.Texels.resize(static_cast<size_t>(picture.Width * picture.Height), Color::Clear());
    for (size_t line = 0; line < art.size(); ++line) {
        if (art[line].size() != art[0].size()) {
            Broken(file, "art row " + Str(line + 1) + " is " + Str(art[line].size()) + " texels wide, the first row " +
                             Str(art[0].size()) + "; every row must be as wide");
        }
        int row = picture.Height - 1 - static_cast<int>(line);  // texture rows count from the bottom
        for (size_t column = 0; column < art[line].size(); ++column) {
            char c = art[line][column];
            // The dot is the one character that means empty. A space in a row, even at its end, is
            // looked up like a colour and fails, because a palette key cannot be blank.
            if (c == '.') continue;
            auto it = palette.find(c);
            if (it == palette.end()) {
                Broken(file, "art row " + Str(line + 1) + " uses '" + std::string(1, c) +
                                 "', which the palette does not define");
            }
            // Texels are stored row by row from the bottom. In a picture 10 wide and 8 high,
            // column 4 of the first art line is row 7, and so texel 7 * 10 + 4 = 74.
            picture.Texels[static_cast<size_t>(row * picture.Width) + column] = it->second;
        }
    }
    return picture;
}

Picture LoadPictureEntry(const std::filesystem::path& assetsDir, const Reader& index, const Json& entry,
                         const std::string& where, std::string_view expectedType) {
    // The type is compared first, so an entry out of order is reported as such before its art file
    // is opened. After that the name, size and opaque count in the index are held against what the
    // art really contains.
    std::string type = index.Get<std::string>(entry, "Type", where);
    if (type != expectedType) {
        index.Fail(where + " is \"" + type + "\"; pictures must be listed in PixelObjectType order, this one " +
                   std::string(expectedType));
    }
    std::string file = index.Get<std::string>(entry, "File", where);
    std::optional<std::string> text = ReadTextFile(assetsDir / file);
    if (!text) index.Fail(where + " names \"" + file + "\", which cannot be read");
    Picture picture = ParsePicture(*text, file);
    if (picture.Name != type) Broken(file, "is named \"" + picture.Name + "\" but listed as " + type);
    // The index repeats facts that can be counted from the art. Comparing them reveals an art file
    // that was edited without generating the index again.
    int width = index.Get<int>(entry, "Width", where);
    int height = index.Get<int>(entry, "Height", where);
    if (width != picture.Width || height != picture.Height) {
        index.Fail(where + " says " + Str(width) + "x" + Str(height) + " but " + file + " is " + Str(picture.Width) +
                   "x" + Str(picture.Height) + "; run tools/generate_field.py");
    }
    int declared = index.Get<int>(entry, "OpaqueTexels", where);
    int counted = picture.OpaqueCount();
    if (declared != counted) {
        index.Fail(where + " says " + Str(declared) + " opaque texels but " + file + " has " + Str(counted) +
                   "; run tools/generate_field.py");
    }
    // The limit is taken at the highest hole level, and a picture with exactly that many opaque
    // texels is refused, since the count has to be above it.
    int limit = RunningLowLimit(kMaxHoleLevel);
    if (counted <= limit) {
        Broken(file, "has " + Str(counted) + " opaque texels; a picture needs more than " + Str(limit) +
                         " or the running-low check removes it as soon as it is made");
    }
    return picture;
}

void LoadPictures(const std::filesystem::path& assetsDir, FieldContent& out) {
    Reader r(kPicturesFile);
    Json json = LoadJson(assetsDir, kPicturesFile);
    const Json& list = r.Array(json, "Pictures", "the index");
    // The count must be settled before the loop, because the loop uses the same index to read
    // kPixelObjectTypeNames.
    if (list.size() != static_cast<size_t>(kPixelObjectTypeCount)) {
        r.Fail("lists " + Str(list.size()) + " pictures; needs one per PixelObjectType (" + Str(kPixelObjectTypeCount) +
               ")");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        out.Pictures.push_back(LoadPictureEntry(assetsDir, r, list[i], "picture " + Str(i), kPixelObjectTypeNames[i]));
    }
    // The golden fish is not a PixelObjectType, so it has its own member in the index and its own
    // field, but it passes through the same checks as the other pictures.
    out.GoldenFish =
        LoadPictureEntry(assetsDir, r, r.Member(json, "GoldenFish", "the index"), "the golden fish", "GoldenFish");
}

// ---- Holes ---------------------------------------------------------------------------------

int FindSlotAt(const std::vector<HoleSlot>& slots, int x, int y) {
    // Gives the Index of the first slot at that column and row, or -1 if there is none. LoadHoles
    // relies on getting the first match to detect repeated coordinates.
    for (const HoleSlot& s : slots) {
        if (static_cast<int>(s.Coordinate.x) == x && static_cast<int>(s.Coordinate.y) == y) return s.Index;
    }
    return -1;
}

// Replays a layout in list order, marking slots as filled, to prove that each hole has an earlier
// one to be placed against. It follows ConnectedPosIndex, so LoadHoles has to link the slots
// before calling it.
void CheckLayout(const Reader& r, const std::vector<HoleSlot>& slots, const HolePositionsData& layout,
                 const std::string& where) {
    std::vector<bool> filled(slots.size(), false);
    for (size_t k = 0; k < layout.HolePropertiesList.size(); ++k) {
        const HoleProperties& p = layout.HolePropertiesList[k];
        std::string hole = where + " hole " + Str(k) + " ";
        if (p.PositionId < 1 || p.PositionId > static_cast<int>(slots.size())) {
            r.Fail(hole + "has PositionId " + Str(p.PositionId) + "; slot numbers count from 1 to " +
                   Str(slots.size()));
        }
        // PositionId counts from 1, while slots and filled count from 0: PositionId 4 is slot
        // index 3.
        int s = p.PositionId - 1;
        if (filled[static_cast<size_t>(s)]) r.Fail(hole + "puts a second hole on slot " + Str(p.PositionId));
        // The slot is marked before its neighbours are examined, so the searches below can come
        // across the hole itself. That is why they compare the result with s.
        filled[static_cast<size_t>(s)] = true;
        const HoleSlot& slot = slots[static_cast<size_t>(s)];
        int x = static_cast<int>(slot.Coordinate.x), y = static_cast<int>(slot.Coordinate.y);
        if (y == 0) continue;  // the root stands at the origin
        int inner = slot.ConnectedPosIndex;
        // A centre slot has no alternative: a hole at (0, 2) needs one already standing at (0, 1).
        if (x == 0) {
            if (!filled[static_cast<size_t>(inner)] || inner == s) {
                r.Fail(hole + "stands on centre slot " + Str(p.PositionId) + " before the slot behind it (" +
                       Str(inner + 1) + ") holds an earlier hole");
            }
            continue;
        }
        // With the inner neighbour filled, a side hole is placed directly against it and needs no
        // search.
        if (filled[static_cast<size_t>(inner)]) continue;
        // The inner neighbour is empty: the hole is placed from the hole found by walking
        // inwards from there, which must be an earlier hole of this layout.
        int index = slots[static_cast<size_t>(inner)].ConnectedPosIndex;
        int found = -1;
        // The walk ends at a negative link, and the step count bounds it to the number of slots,
        // so links that formed a loop could not keep it running.
        for (size_t step = 0; step < slots.size() && index >= 0; ++step) {
            if (filled[static_cast<size_t>(index)]) {
                found = index;
                break;
            }
            // At each stop the next slot in the list is tried as well, so the order of the slots
            // in the file affects which layouts pass. The bounds test keeps index + 1 inside the
            // list.
            if (index + 1 < static_cast<int>(slots.size()) && filled[static_cast<size_t>(index + 1)]) {
                found = index + 1;
                break;
            }
            index = slots[static_cast<size_t>(index)].ConnectedPosIndex;
        }
        // Finding s means that the walk met the hole being placed, which cannot serve as its own
        // support.
        if (found < 0 || found == s) {
            r.Fail(hole + "stands on side slot " + Str(p.PositionId) +
                   " whose inner neighbour is empty, and walking inwards finds no earlier hole");
        }
    }
}

void LoadHoles(const std::filesystem::path& assetsDir, HoleContent& out) {
    // Works in stages that build on each other: slots are read, then linked to their inner
    // neighbours, and then the layouts are checked against the linked slots. Colours come last and
    // depend only on the number of hole levels.
    Reader r(kHolesFile);
    Json json = LoadJson(assetsDir, kHolesFile);

    out.HoleColliderRadius = r.Get<float>(json, "HoleColliderRadius", "the file");
    // By the formula in the message, a radius of 5 would give a spacing of zero and a smaller one
    // a negative spacing; 7 at size 1 gives (7 - 5) x 1 x 2 = 4.
    if (!(out.HoleColliderRadius > 5)) {
        r.Fail("\"HoleColliderRadius\" must be above 5: a hole's spacing radius is (radius - 5) x size x 2");
    }
    out.HoleRadius = r.FloatList(json, "HoleRadius", "the file");
    if (out.HoleRadius.size() != static_cast<size_t>(kMaxHoleLevel)) {
        r.Fail("\"HoleRadius\" needs one entry per hole level (" + Str(kMaxHoleLevel) + ")");
    }
    for (float v : out.HoleRadius) {
        if (!(v > 0)) r.Fail("\"HoleRadius\" entries must be positive");
    }

    const Json& slots = r.Array(json, "HolePositions", "the file");
    for (size_t i = 0; i < slots.size(); ++i) {
        std::string where = "slot " + Str(i);
        HoleSlot s;
        s.Index = r.Get<int>(slots[i], "Index", where);
        // Later code uses Index and ConnectedPosIndex directly as subscripts, which is valid only
        // while each slot's Index is its place in the list.
        if (s.Index != static_cast<int>(i)) {
            r.Fail(where + " has Index " + Str(s.Index) + "; Index must equal its place in the list");
        }
        const Json& c = r.Member(slots[i], "Coordinate", where);
        if (!c.is_array() || c.size() != 2 || !c[0].is_number() || !c[1].is_number()) {
            r.Fail(where + " \"Coordinate\" must be [column, row]");
        }
        s.Coordinate = Vec2(c[0].get<float>(), c[1].get<float>());
        // Coordinates are held as floats but compared as ints, so a column of 1.5 would be cut to
        // 1 and match the wrong slot. Columns may be negative, for the other side of the centre
        // line; rows may not.
        if (!IsWhole(s.Coordinate.x) || !IsWhole(s.Coordinate.y) || s.Coordinate.y < 0) {
            r.Fail(where + " needs a whole column and a whole row of 0 or more");
        }
        s.Path = r.Get<int>(slots[i], "Path", where);
        // The ring follows from the index alone. The file states it again, and a slot at index 4
        // that does not say ring 3 is refused.
        if (s.Path != PathIdOfSlot(s.Index)) {
            r.Fail(where + " says ring " + Str(s.Path) + " but a hole on slot index " + Str(s.Index) +
                   " sits on ring " + Str(PathIdOfSlot(s.Index)));
        }
        s.Position = r.GetVec3(slots[i], "Position", where);
        out.HolePositions.push_back(s);
    }
    if (out.HolePositions.size() < static_cast<size_t>(kMaxHoleCount)) {
        r.Fail("has " + Str(out.HolePositions.size()) + " slots; needs one for each of the " + Str(kMaxHoleCount) +
               " holes play can reach");
    }
    bool hasRoot = false;
    // Linking needs a second pass, because a slot's inner neighbour may come later in the list
    // than the slot itself.
    for (HoleSlot& s : out.HolePositions) {
        std::string where = "slot " + Str(s.Index);
        int x = static_cast<int>(s.Coordinate.x), y = static_cast<int>(s.Coordinate.y);
        // The search returns the first slot with these coordinates, so the later one of two equals
        // gets an index other than its own and is reported.
        if (FindSlotAt(out.HolePositions, x, y) != s.Index)
            r.Fail(where + " repeats the coordinate of an earlier slot");
        if (y == 0 && x != 0) {
            r.Fail(where + " is a side slot in the root row; it would stand on the root hole at the origin");
        }
        // Side slots in row 0 were refused just above, so this one is at (0, 0). It has no inner
        // neighbour to look for.
        if (y == 0) {
            hasRoot = true;
            continue;
        }
        // Side slots lean on the slot one column nearer the centre in the same row, centre slots
        // on the one a row further in: (2, 1) links to (1, 1), (-1, 1) to (0, 1), and (0, 3) to
        // (0, 2).
        int sign = x > 0 ? 1 : -1;
        int nx = x == 0 ? 0 : sign * (std::abs(x) - 1);
        int ny = x == 0 ? y - 1 : y;
        s.ConnectedPosIndex = FindSlotAt(out.HolePositions, nx, ny);
        if (s.ConnectedPosIndex < 0) {
            r.Fail(where + " at (" + Str(x) + ", " + Str(y) + ") has no neighbour at (" + Str(nx) + ", " + Str(ny) +
                   ") to be built against");
        }
    }
    if (!hasRoot) r.Fail("needs the root slot at (0, 0)");

    const Json& layouts = r.Array(json, "HolePositionsDataList", "the file");
    for (size_t i = 0; i < layouts.size(); ++i) {
        std::string where = "layout " + Str(i);
        const Json& l = layouts[i];
        HolePositionsData data;
        data.Name = r.Optional<std::string>(l, "Name", "", where);
        data.HoleCount = r.Get<int>(l, "HoleCount", where);
        // Fixing the order lets the layout for n holes be found at index n - 1 without a search.
        if (data.HoleCount != static_cast<int>(i) + 1) {
            r.Fail(where + " is for " + Str(data.HoleCount) + " holes; the layout at place n - 1 must be for n holes");
        }
        // The required HoleCount has been read by now, so l is known to be an object. A layout
        // without its own camera values keeps the defaults of HolePositionsData.
        if (l.contains("CameraAngle")) data.CameraAngle = r.GetVec3(l, "CameraAngle", where);
        if (l.contains("CameraPos")) data.CameraPos = r.GetVec3(l, "CameraPos", where);
        const Json& props = r.Array(l, "HolePropertiesList", where);
        if (props.size() != static_cast<size_t>(data.HoleCount)) {
            r.Fail(where + " lists " + Str(props.size()) + " holes; it must list exactly HoleCount (" +
                   Str(data.HoleCount) + ")");
        }
        for (size_t k = 0; k < props.size(); ++k) {
            std::string at = where + " hole " + Str(k);
            HoleProperties p;
            p.PositionId = r.Get<int>(props[k], "PositionId", at);
            std::string dir = r.Get<std::string>(props[k], "Direction", at);
            if (dir == "Forward")
                p.Direction = HoleDirections::Forward;
            else if (dir == "Back")
                p.Direction = HoleDirections::Back;
            else
                r.Fail(at + " has Direction \"" + dir + "\"; it must be \"Forward\" or \"Back\"");
            // The order of the file is kept, because CheckLayout takes it as the order in which
            // the holes are placed.
            data.HolePropertiesList.push_back(p);
        }
        CheckLayout(r, out.HolePositions, data, where);
        out.HolePositionsDataList.push_back(std::move(data));
    }
    if (out.HolePositionsDataList.size() < static_cast<size_t>(kMaxHoleCount)) {
        r.Fail("has layouts for 1 to " + Str(out.HolePositionsDataList.size()) + " holes; needs every count up to " +
               Str(kMaxHoleCount));
    }
    if (out.HolePositionsDataList.size() > out.HolePositions.size()) {
        r.Fail("has a layout for more holes than there are slots");
    }

    const Json& colors = r.Array(json, "HoleColors", "the file");
    if (colors.size() != static_cast<size_t>(kMaxHoleLevel)) {
        r.Fail("\"HoleColors\" needs one entry per hole level (" + Str(kMaxHoleLevel) + ")");
    }
    for (size_t i = 0; i < colors.size(); ++i) {
        std::string where = "hole colours " + Str(i);
        // Entries are in level order, so the colours for level 3 are at index 2.
        if (r.Get<int>(colors[i], "Level", where) != static_cast<int>(i) + 1) {
            r.Fail(where + " must be for level " + Str(i + 1));
        }
        const Json& ring = r.Array(colors[i], "Ring", where);
        if (ring.size() != 2) r.Fail(where + " \"Ring\" must be a gradient of two colours");
        // The first colour of the gradient, the second, then the money colour: the order here has
        // to match the fields of the struct being filled.
        out.HoleColors.push_back({r.ToColor(ring[0], where + " ring"), r.ToColor(ring[1], where + " ring"),
                                  r.GetColor(colors[i], "Money", where)});
    }
    out.GoldenFishMoneyColor = r.GetColor(json, "GoldenFishMoneyColor", "the file");
}

// ---- Paths ---------------------------------------------------------------------------------

void LoadPaths(const std::filesystem::path& assetsDir, PathContent& out) {
    // Shapes are read first, because rings, single-hole records and the Paths list refer to them
    // by name. Each name is turned into an index into out.Shapes, so nothing after loading has to
    // search by name.
    Reader r(kPathsFile);
    Json json = LoadJson(assetsDir, kPathsFile);

    std::map<std::string, int> byName;
    const Json& shapes = r.Array(json, "Shapes", "the file");
    for (size_t i = 0; i < shapes.size(); ++i) {
        std::string where = "shape " + Str(i);
        PathShape s;
        s.Name = r.Get<std::string>(shapes[i], "Name", where);
        where += " (" + s.Name + ")";
        // The stored number is the place the shape will take in out.Shapes. That holds because
        // each pass of the loop adds exactly one shape or ends the load.
        if (!byName.emplace(s.Name, static_cast<int>(i)).second)
            r.Fail(where + " repeats the name of an earlier shape");
        s.Path = r.Get<int>(shapes[i], "Path", where);
        std::string kind = r.Get<std::string>(shapes[i], "Kind", where);
        if (kind != "Ring" && kind != "FigureOfEight")
            r.Fail(where + " has Kind \"" + kind + "\"; it must be \"Ring\" or \"FigureOfEight\"");
        s.IsFigureOfEight = kind == "FigureOfEight";
        s.Position = r.GetVec3(shapes[i], "Position", where);
        s.Closed = r.Get<bool>(shapes[i], "Closed", where);
        if (!s.Closed) r.Fail(where + " must be closed: objects lap their ring");
        const Json& anchors = r.Array(shapes[i], "Anchors", where);
        for (size_t a = 0; a < anchors.size(); ++a)
            s.Anchors.push_back(r.ToVec3(anchors[a], where + " anchor " + Str(a)));
        if (s.Anchors.size() < 3) r.Fail(where + " needs at least three anchors");
        if (s.IsFigureOfEight) {
            s.SmallRadius = r.Get<float>(shapes[i], "SmallRadius", where);
            if (!(s.SmallRadius > 0)) r.Fail(where + " needs a positive SmallRadius");
            // The eight is built from its radius alone; the anchors must be that construction.
            const float q = s.SmallRadius, k = 0.7071f * q;
            // The curve passes through the origin twice, as the fourth and eighth anchors. For a
            // radius of 10, k is 7.071, so the first anchor is (17.071, 0, -7.071) and the
            // outermost points lie at x = 20 and x = -20.
            const Vec3 expected[8] = {{q + k, 0, -k},  {2 * q, 0, 0},  {q + k, 0, k},  {0, 0, 0},
                                      {-q - k, 0, -k}, {-2 * q, 0, 0}, {-q - k, 0, k}, {0, 0, 0}};
            // The count is compared first so that the loop does not read past a shorter list. The
            // tolerance grows with the figure: at a radius of 10 an anchor may be off by 0.01.
            bool same = s.Anchors.size() == 8;
            for (size_t a = 0; same && a < 8; ++a) same = Distance(s.Anchors[a], expected[a]) <= 1e-3f * q;
            if (!same) r.Fail(where + " has anchors that are not the figure of eight of its SmallRadius");
        }
        out.Shapes.push_back(std::move(s));
    }
    // An unknown name ends the load here, so the number returned is a valid index into out.Shapes.
    auto shapeNamed = [&](const Json& object, const char* key, const std::string& where) {
        std::string name = r.Get<std::string>(object, key, where);
        auto it = byName.find(name);
        if (it == byName.end()) r.Fail(where + " names the shape \"" + name + "\", which Shapes does not hold");
        return it->second;
    };

    const Json& datas = r.Array(json, "PathDatas", "the file");
    if (datas.empty()) r.Fail("needs at least one ring in \"PathDatas\"");
    for (size_t i = 0; i < datas.size(); ++i) {
        std::string where = "ring " + Str(i + 1);
        PathDataRecord d;
        d.ObjectLevel = r.Get<int>(datas[i], "ObjectLevel", where);
        // Ring n is stored at index n - 1, and later checks use the size of PathDatas as the
        // highest ring number.
        if (d.ObjectLevel != static_cast<int>(i) + 1) {
            r.Fail(where + " has ObjectLevel " + Str(d.ObjectLevel) +
                   "; rings are numbered 1, 2, ... from the inside out");
        }
        const Json& infos = r.Array(datas[i], "pathHoleInfoDatas", where);
        // The set catches repeated pairs of level and index and later shows which are missing; the
        // map keeps the first MinScale met for each level.
        std::set<std::pair<int, int>> seen;
        std::map<int, float> widthOfLevel;
        for (size_t k = 0; k < infos.size(); ++k) {
            std::string at = where + " shape choice " + Str(k);
            PathHoleInfoRecord info;
            info.HoleLevel = r.Get<int>(infos[k], "HoleLevel", at);
            info.Index = r.Get<int>(infos[k], "Index", at);
            info.MinScale = r.Get<float>(infos[k], "MinScale", at);
            info.Shape = shapeNamed(infos[k], "Path", at);
            at += " (level " + Str(info.HoleLevel) + ", index " + Str(info.Index) + ")";
            if (info.HoleLevel < 1 || info.HoleLevel > kMaxHoleLevel) r.Fail(at + " needs a HoleLevel from 1 to 5");
            if (info.Index < 0 || info.Index >= kMaxHolesOfLevel) r.Fail(at + " needs an Index from 0 to 3");
            if (!(info.MinScale > 0)) r.Fail(at + " needs a positive MinScale");
            if (!seen.insert({info.HoleLevel, info.Index}).second) r.Fail(at + " repeats an earlier choice");
            // A shape carries the number of the ring it belongs to, and a ring may not borrow one
            // from another.
            if (out.Shapes[static_cast<size_t>(info.Shape)].Path != d.ObjectLevel) {
                r.Fail(at + " names a shape of another ring");
            }
            if (!d.pathHoleInfoDatas.empty() && info.Shape != d.pathHoleInfoDatas[0].Shape) {
                // Resizing scales the shape picked by the level on this ring, while objects ride
                // the one picked by the highest level and count: only one shape keeps them the same.
                r.Fail(at +
                       " names another shape than the ring's first choice; every choice of a ring must name one shape");
            }
            // emplace stores the width only for the first choice of a level; for later ones it
            // hands back the stored entry to compare with. Comparing floats exactly works because
            // equal numbers in the file are read as equal values.
            auto [it, fresh] = widthOfLevel.emplace(info.HoleLevel, info.MinScale);
            if (!fresh && it->second != info.MinScale) {
                r.Fail(
                    at +
                    " has another MinScale than the ring's first choice for that level; resizing reads only the first");
            }
            d.pathHoleInfoDatas.push_back(info);
        }
        // Index 0 stands for one hole of the highest level and index 3 for four, so five levels
        // make 20 pairs. Together with the range and repeat checks above, a ring that passes holds
        // each pair exactly once, and its list cannot be empty.
        for (int level = 1; level <= kMaxHoleLevel; ++level) {
            for (int index = 0; index < kMaxHolesOfLevel; ++index) {
                if (!seen.count({level, index})) {
                    r.Fail(where + " has no shape for " + Str(index + 1) + " hole(s) of highest level " + Str(level) +
                           "; every reachable case needs one");
                }
            }
        }
        out.PathDatas.push_back(std::move(d));
    }

    const Json& oneHole = r.Array(json, "PathInfoDataWasOneHoles", "the file");
    // Collects the levels covered, first to refuse a repeat and then, after the loop, to find a
    // level without a record.
    std::set<int> oneHoleLevels;
    for (size_t i = 0; i < oneHole.size(); ++i) {
        std::string where = "single-hole record " + Str(i);
        PathInfoWasOneHoleRecord rec;
        rec.HoleLevel = r.Get<int>(oneHole[i], "HoleLevel", where);
        rec.PathID = r.Get<int>(oneHole[i], "PathID", where);
        rec.MinScale = r.Get<float>(oneHole[i], "MinScale", where);
        rec.Shape = shapeNamed(oneHole[i], "Path", where);
        rec.MinScales = r.FloatList(oneHole[i], "MinScales", where);
        if (rec.HoleLevel < 1 || rec.HoleLevel > kMaxHoleLevel) r.Fail(where + " needs a HoleLevel from 1 to 5");
        if (!oneHoleLevels.insert(rec.HoleLevel).second) r.Fail(where + " repeats the level of an earlier record");
        if (rec.MinScales.empty()) r.Fail(where + " needs at least one entry in MinScales");
        // The list may be shorter than the number of rings but not longer. The test needs the
        // finished PathDatas, so these records must be read after the rings.
        if (rec.MinScales.size() > out.PathDatas.size()) r.Fail(where + " has more MinScales than there are rings");
        for (float w : rec.MinScales) {
            if (!(w > 0)) r.Fail(where + " MinScales must be positive");
        }
        out.PathInfoDataWasOneHoles.push_back(std::move(rec));
    }
    for (int level = 1; level <= kMaxHoleLevel; ++level) {
        if (!oneHoleLevels.count(level)) {
            r.Fail("has no single-hole record for level " + Str(level) + "; a single hole can reach every level");
        }
    }

    const Json& paths = r.Array(json, "Paths", "the file");
    for (size_t i = 0; i < paths.size(); ++i) {
        std::string where = "Paths entry " + Str(i);
        if (!paths[i].is_string()) r.Fail(where + " must name a shape");
        auto it = byName.find(paths[i].get<std::string>());
        if (it == byName.end()) r.Fail(where + " names a shape that Shapes does not hold");
        // The first entry of a ring speaks for all of them, since its choices were required to
        // name one shape. Entries beyond the last ring may name any known shape.
        if (i < out.PathDatas.size() && it->second != out.PathDatas[i].pathHoleInfoDatas[0].Shape) {
            r.Fail(where + " must name the shape ring " + Str(i + 1) + " is ridden on");
        }
        out.Paths.push_back(it->second);
    }
    if (out.Paths.size() < out.PathDatas.size()) r.Fail("\"Paths\" needs an entry for every ring");
}

// ---- Levels --------------------------------------------------------------------------------

void LoadLevels(const std::filesystem::path& assetsDir, size_t ringCount, FieldContent& out) {
    // ringCount is the number of rings that LoadPaths accepted. It bounds the ring a spawner may
    // name and the number of spawners in a level.
    Reader r(kLevelsFile);
    Json json = LoadJson(assetsDir, kLevelsFile);

    const Json& levels = r.Array(json, "Levels", "the file");
    // With a single level, the cycle through all but the first would have nothing in it.
    if (levels.size() < 2) {
        r.Fail("needs at least two levels: replaying past the last level cycles through all but the first");
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        std::string where = "level " + Str(i);
        LevelRecord level;
        level.Name = r.Optional<std::string>(levels[i], "Name", "", where);
        const Json& spawners = r.Array(levels[i], "Spawners", where);
        // One producing spawner per ring; display spawners (isShowPath) come on top of them.
        if (spawners.size() < ringCount || spawners.size() > 2 * ringCount) {
            r.Fail(where + " has " + Str(spawners.size()) + " spawners; it needs one producing spawner per ring (" +
                   Str(ringCount) + ") and at most one display spawner per ring");
        }
        // Both lists have one extra entry so that ring numbers, which start at 1, can be used as
        // subscripts directly; entry 0 stays unused.
        std::vector<bool> fed(ringCount + 1, false);
        std::vector<bool> shown(ringCount + 1, false);
        for (size_t k = 0; k < spawners.size(); ++k) {
            std::string at = where + " spawner " + Str(k);
            const Json& j = spawners[k];
            SpawnerRecord s;
            s.Level = r.Get<int>(j, "Level", at);
            if (s.Level < 1 || s.Level > static_cast<int>(ringCount))
                r.Fail(at + " feeds ring " + Str(s.Level) + ", which paths.json lacks");
            s.isShowPath = r.Get<bool>(j, "isShowPath", at);
            // Producing and display spawners are tallied apart, so one ring may have one of each
            // but not two of a kind. It is a reference, so the mark set below lands in the right
            // list.
            std::vector<bool>& used = s.isShowPath ? shown : fed;
            if (used[static_cast<size_t>(s.Level)])
                r.Fail(at + (s.isShowPath ? " shows ring " : " feeds ring ") + Str(s.Level) + " a second time");
            used[static_cast<size_t>(s.Level)] = true;
            s.ProductionTime = r.Get<float>(j, "ProductionTime", at);
            if (!(s.ProductionTime > 0)) r.Fail(at + " needs a positive ProductionTime");
            s.CountMaxPixelObject = r.Get<int>(j, "CountMaxPixelObject", at);
            if (s.CountMaxPixelObject < 1) r.Fail(at + " needs a CountMaxPixelObject of 1 or more");
            s.FeedHolesOnPath = r.Optional<bool>(j, "FeedHolesOnPath", false, at);
            s.RandomCreat = r.Get<bool>(j, "RandomCreat", at);
            s.isProductionLoop = r.Get<bool>(j, "isProductionLoop", at);
            for (const Json& name : r.Array(j, "LevelPixelObjectList", at)) {
                std::optional<PixelObjectType> type =
                    name.is_string() ? PixelObjectTypeFromName(name.get<std::string>()) : std::nullopt;
                if (!type) r.Fail(at + " lists " + name.dump() + ", which is not a PixelObjectType");
                s.LevelPixelObjectList.push_back(*type);
            }
            if (s.LevelPixelObjectList.empty()) r.Fail(at + " needs at least one picture");
            if (s.RandomCreat && s.LevelPixelObjectList.size() < static_cast<size_t>(kPixelObjectTypeCount)) {
                r.Fail(at + " picks at random, so it must list at least " + Str(kPixelObjectTypeCount) + " pictures");
            }
            const Json& points = r.Array(j, "ProductionPointList", at);
            for (size_t p = 0; p < points.size(); ++p) {
                std::string pt = at + " production point " + Str(p);
                ProductionPointRecord point;
                point.Position = r.GetVec3(points[p], "Position", pt);
                // A point without a Trajectory gets zPos. The names must match exactly, including
                // "xPoz"; "xPos" is refused as unknown.
                std::string traj = r.Optional<std::string>(points[p], "Trajectory", "zPos", pt);
                if (traj == "xPoz")
                    point.Trajectory = Trajectory::xPoz;
                else if (traj == "xNeg")
                    point.Trajectory = Trajectory::xNeg;
                else if (traj == "zPos")
                    point.Trajectory = Trajectory::zPos;
                else if (traj == "zNeg")
                    point.Trajectory = Trajectory::zNeg;
                else
                    r.Fail(pt + " has an unknown Trajectory \"" + traj + "\"");
                s.ProductionPointList.push_back(point);
            }
            if (s.ProductionPointList.empty()) r.Fail(at + " needs at least one production point");
            // A display spawner needs a point for each picture in its list: three pictures with
            // two points are refused, while spare points are accepted.
            if (s.isShowPath && s.ProductionPointList.size() < s.LevelPixelObjectList.size()) {
                r.Fail(at + " shows its path, so it needs a production point per picture");
            }
            const Json& mover = r.Member(j, "Mover", at);
            std::string mv = at + " Mover";
            s.Mover.Speed = r.Get<float>(mover, "Speed", mv);
            s.Mover.SpeedNotSeen = r.Get<float>(mover, "SpeedNotSeen", mv);
            s.Mover.SpeedUpSpeed = r.Get<float>(mover, "SpeedUpSpeed", mv);
            s.Mover.CircleTurnTime = r.Get<float>(mover, "CircleTurnTime", mv);
            if (!(s.Mover.Speed > 0) || !(s.Mover.SpeedNotSeen > 0) || !(s.Mover.SpeedUpSpeed > 0)) {
                r.Fail(mv + " needs positive speeds");
            }
            level.Spawners.push_back(std::move(s));
        }
        // Counts from 1 because entry 0 is unused. Only producing spawners count here, so a ring
        // with nothing but a display spawner is still reported.
        for (size_t ring = 1; ring <= ringCount; ++ring) {
            if (!fed[ring]) r.Fail(where + " has no producing spawner for ring " + Str(ring));
        }
        // The position in the list matters: the spawner at index 1 has to be a producing one, so a
        // display spawner cannot be listed second. The size is tested first, so that index 1
        // exists when it is read.
        if (level.Spawners.size() < 2 || level.Spawners[1].isShowPath)
            r.Fail(where + " needs a producing second spawner: the golden fish comes from it");
        out.Levels.push_back(std::move(level));
    }

    out.PixelObjectSizeOfHole = r.FloatList(json, "PixelObjectSizeOfHole", "the file");
    if (out.PixelObjectSizeOfHole.size() != static_cast<size_t>(kMaxHoleLevel)) {
        r.Fail("\"PixelObjectSizeOfHole\" needs one entry per hole level (" + Str(kMaxHoleLevel) + ")");
    }
    for (float v : out.PixelObjectSizeOfHole) {
        if (!(v > 0)) r.Fail("\"PixelObjectSizeOfHole\" entries must be positive");
    }
}

// ---- Camera and galaxies -------------------------------------------------------------------

void LoadCamera(const std::filesystem::path& assetsDir, CameraContent& out) {
    // A pose is keyed by the highest hole level, the number of holes of that level and the total
    // number of holes. A total of 0, also the value when it is left out, marks the general pose
    // for the first two, and the loop at the end demands one for each such pair.
    Reader r(kCameraFile);
    Json json = LoadJson(assetsDir, kCameraFile);
    const Json& entries = r.Array(json, "cameraPositionDatas", "the file");
    std::set<std::tuple<int, int, int>> seen;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string where = "pose " + Str(i);
        CameraPositionData d;
        d.MaximumHoleLevel = r.Get<int>(entries[i], "MaximumHoleLevel", where);
        d.MaximumHaleCount = r.Get<int>(entries[i], "MaximumHaleCount", where);
        d.HoleCount = r.Optional<int>(entries[i], "HoleCount", 0, where);
        d.CameraPositionMultiplier = r.Get<float>(entries[i], "CameraPositionMultiplier", where);
        d.CameraPosition = r.GetVec3(entries[i], "CameraPosition", where);
        d.CameraRotation = r.GetVec3(entries[i], "CameraRotation", where);
        where += " (level " + Str(d.MaximumHoleLevel) + ", count " + Str(d.MaximumHaleCount) + ", holes " +
                 Str(d.HoleCount) + ")";
        if (d.MaximumHoleLevel < 1 || d.MaximumHoleLevel > kMaxHoleLevel || d.MaximumHaleCount < 1 ||
            d.MaximumHaleCount > kMaxHolesOfLevel) {
            r.Fail(where + " is for a case play cannot reach; levels run 1 to 5, counts 1 to 4");
        }
        // The holes of the highest level are part of the total, so a pose for three of them cannot
        // have a total of 2. The upper bound is the number of levels times the most holes of one
        // level, 5 x 4 = 20.
        if (d.HoleCount != 0 && (d.HoleCount < d.MaximumHaleCount || d.HoleCount > kMaxHoleLevel * kMaxHolesOfLevel)) {
            r.Fail(where + " is for a number of holes play cannot reach with that count of the highest level");
        }
        // All three numbers form the key, so a general pose and poses for particular totals can
        // stand side by side for the same level and count.
        if (!seen.insert({d.MaximumHoleLevel, d.MaximumHaleCount, d.HoleCount}).second)
            r.Fail(where + " repeats an earlier case");
        if (!(d.CameraPositionMultiplier > 0)) r.Fail(where + " needs a positive CameraPositionMultiplier");
        out.cameraPositionDatas.push_back(d);
    }
    for (int level = 1; level <= kMaxHoleLevel; ++level) {
        for (int count = 1; count <= kMaxHolesOfLevel; ++count) {
            // Only the general pose satisfies this; poses for particular totals do not make up for
            // it.
            if (!seen.count({level, count, 0})) {
                r.Fail("has no pose for highest level " + Str(level) + " with " + Str(count) +
                       " hole(s) of it; every reachable case needs one");
            }
        }
    }
    out.maxZoomHoleCounts = r.FloatList(json, "maxZoomHoleCounts", "the file");
    if (out.maxZoomHoleCounts.empty()) r.Fail("\"maxZoomHoleCounts\" needs an entry, or dragging does nothing");
    out.mLookPosition = r.GetVec3(json, "mLookPosition", "the file");
}

void LoadGalaxies(const std::filesystem::path& assetsDir, std::vector<Color>& out, std::vector<Color>& boosters) {
    // Fills two separate lists: the galaxy colours, of which there may be any number from one up,
    // and the booster colours, whose number is fixed by BoosterType.
    Reader r(kGalaxiesFile);
    Json json = LoadJson(assetsDir, kGalaxiesFile);
    const Json& colors = r.Array(json, "ColorOfGalaxies", "the file");
    if (colors.empty()) r.Fail("needs at least one galaxy colour");
    for (size_t i = 0; i < colors.size(); ++i) {
        Color c = r.ToColor(colors[i], "galaxy colour " + Str(i));
        // Alpha is left out of the test, so black is refused at any opacity, while a colour with
        // even one channel above zero passes.
        if (c.r == 0 && c.g == 0 && c.b == 0) {
            r.Fail("galaxy colour " + Str(i) + " is black; a black target leaves the background unchanged");
        }
        out.push_back(c);
    }
    const Json& boosterColors = r.Array(json, "BoosterColors", "the file");
    // MAX serves as the number of boosters, so adding one to the enumeration requires another
    // colour in galaxies.json. The colours are stored in the order of the file.
    if (boosterColors.size() != static_cast<size_t>(BoosterType::MAX)) {
        r.Fail("\"BoosterColors\" needs one colour per booster (" + Str(static_cast<int>(BoosterType::MAX)) + ")");
    }
    for (size_t i = 0; i < boosterColors.size(); ++i) {
        boosters.push_back(r.ToColor(boosterColors[i], "booster colour " + Str(i)));
    }
}

}  // namespace

std::string_view PixelObjectTypeName(PixelObjectType type) {
    // A value outside the enumeration gives an empty name instead of a read beyond the table.
    auto i = static_cast<int>(type);
    return i >= 0 && i < kPixelObjectTypeCount ? kPixelObjectTypeNames[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<PixelObjectType> PixelObjectTypeFromName(std::string_view name) {
    // The name must match exactly, capitals included: "BasketBall" is found and "Basketball" is
    // not. The place in the table becomes the enumeration value.
    for (size_t i = 0; i < kPixelObjectTypeNames.size(); ++i) {
        if (kPixelObjectTypeNames[i] == name) return static_cast<PixelObjectType>(i);
    }
    return std::nullopt;
}

int PathIdOfSlot(int slotIndex) {
    // The limits are the last slot index on each ring: index 0 is on ring 1, 1 to 3 on ring 2, 4
    // to 8 on ring 3, 9 to 13 on ring 4, 14 to 18 on ring 5, and higher ones on ring 6. LoadHoles
    // holds the slot list to this, so changing a limit means changing holes.json too.
    if (slotIndex <= 0) return 1;
    if (slotIndex <= 3) return 2;
    if (slotIndex <= 8) return 3;
    if (slotIndex <= 13) return 4;
    if (slotIndex <= 18) return 5;
    return 6;
}

int Picture::OpaqueCount() const {
    // Partly transparent texels count as well. For a picture made by ParsePicture the result is
    // the number of art characters other than '.', because palette colours are opaque.
    int n = 0;
    for (const Color& c : Texels) n += c.a > 0 ? 1 : 0;
    return n;
}

std::optional<FieldContent> LoadFieldContent(const std::filesystem::path& assetsDir, std::string* error) {
    // The content is filled in place but returned only if all the loaders finish, so a failed load
    // hands out no half-filled field. The message goes to the log and, if error is not null, to
    // the caller.
    FieldContent field;
    try {
        LoadPictures(assetsDir, field);
        LoadHoles(assetsDir, field.Holes);
        LoadPaths(assetsDir, field.Paths);
        int ringsUsed = 0;
        // Neither file can check this alone: the slots decide how far out the holes reach, and
        // paths.json has to supply that many rings. If the last slot had index 13, ring 4 would be
        // in use and four rings would be needed.
        for (const HoleSlot& s : field.Holes.HolePositions) ringsUsed = std::max(ringsUsed, s.Path);
        if (field.Paths.PathDatas.size() < static_cast<size_t>(ringsUsed)) {
            Broken(kPathsFile, "has " + Str(field.Paths.PathDatas.size()) + " rings but the hole slots reach ring " +
                                   Str(ringsUsed));
        }
        // Runs after the paths because the size of PathDatas is the ring count that the spawners
        // are checked against.
        LoadLevels(assetsDir, field.Paths.PathDatas.size(), field);
        LoadCamera(assetsDir, field.Camera);
        LoadGalaxies(assetsDir, field.ColorOfGalaxies, field.BoosterColors);
    } catch (const ContentError& e) {
        LogError("field content: " + e.message);
        if (error) *error = e.message;
        return std::nullopt;
    }
    return field;
}

std::optional<Picture> LoadTextArt(const std::filesystem::path& assetsDir, const std::string& file,
                                   std::string* error) {
    try {
        // Shares the parser and its rules, so the art still needs a name and rows of equal width.
        // The checks against the picture index and the minimum of opaque texels do not apply here,
        // and a failure is passed to the caller without being logged.
        std::optional<std::string> text = ReadTextFile(assetsDir / file);
        if (!text) Broken(file, "cannot be read");
        return ParsePicture(*text, file);
    } catch (const ContentError& e) {
        if (error) *error = e.message;
        return std::nullopt;
    }
}

}  // namespace pm
