// orvane-tool mesh: one mesh of a scene built as the demo's build pass builds it, without
// OpenGL, and written as JSON (its arrays and GPU-ready vertices) or as a Wavefront OBJ file.
#include <cmath>
#include <ostream>
#include <sstream>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/file_io.h"
#include "orvane_tool/files/path_suffix.h"
#include "orvane_tool/scene/pack_assets.h"
#include "orvane_tool/scene/scene_build.h"
#include "scene_text/value_format.h"

namespace orvane::tool {
namespace {

// Registers the mesh command. runMesh picks the output format from the -o suffix, loads the scene
// and the chosen mesh through loadCommandScene, and warns about pack assets. Inside one BuildScope
// it builds every texture and then the mesh's arrays. It then serializes the MeshNode with
// writeJson or writeObj into a string stream, which is written atomically in one call. writeJson
// emits positions, texCoords, normals, corners and the vertex records from mesh.geometry. writeObj
// turns the zero-based corner indices into one-based v/vt/vn face references, with texCoord before
// normal in each corner.
constexpr std::string_view MESH_USAGE = R"(usage: orvane-tool mesh SCENE [--pack PACK.pak] INDEX -o OUT.json|OUT.obj

SCENE is a binary scene script, or scene text when its name ends in .txt (then INDEX
may be a mesh's @name). Loads the scene, builds every texture as the texture command
does, then mesh INDEX as the demo's build pass does without OpenGL (animated operations,
then build operations; MESH_TEXT is skipped: 3D text is not part of the arrays), with
PACK.pak as the asset pack, and writes its arrays.
  .json  "positions", "texCoords", "normals" (arrays of floats), "corners"
         ([position, normal, texCoord] indices) and "vertices" (the GPU-ready records:
         position, normal, tangent, binormal, texCoord); floats in the shortest form
         that reads back to the same 32-bit float, NaN and infinities as strings
  .obj   v, vt, vn and f lines, for any model viewer
A scene over the runaway-count limits is refused; --no-limits builds it anyway.
)";

// -o is required and its suffix selects the format; --pack takes a value and is optional.
constexpr OptionRule MESH_OPTIONS[] = {{"o", true, "-o OUT.json or -o OUT.obj is required"}, {"pack"}};

// Chosen by the -o suffix in runMesh; any other suffix is refused before the scene is loaded.
enum class MeshFormat { Json, Obj };

// A JSON number in the shortest form that reads back to the same float; JSON has no NaN or
// infinity, so those are written as the strings "nan", "-nan", "inf", "-inf".
std::string jsonFloat(float value) {
    const std::string text = scenetext::formatFloat(value);
    // formatFloat gives the text in both cases, and only non-finite values are wrapped in quotes.
    // So 1.5 stays a bare number, while an infinity becomes a JSON string.
    return std::isfinite(value) ? text : '"' + text + '"';
}

template <typename Item, typename WriteItem>
void jsonArray(std::ostream& out, const char* key, const std::vector<Item>& items, WriteItem writeItem, bool last) {
    // Writes the array with two-space indentation, one item per line, and writeItem prints each
    // item to the same stream. An empty vector gives "key": []. last picks a final newline over a
    // trailing comma, so only the last array of the object may pass true.
    out << "  \"" << key << "\": [";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out << (i == 0 ? "\n    " : ",\n    ");
        writeItem(items[i]);
    }
    out << (items.empty() ? "]" : "\n  ]") << (last ? "\n" : ",\n");
}

void writeJson(std::ostream& out, const MeshNode& mesh) {
    // vec3 and uv capture out by reference, so what they print lands between jsonArray's
    // separators. The vertex callback reuses them for each field.
    auto vec3 = [&](const Vec3& v) {
        out << '[' << jsonFloat(v.x) << ", " << jsonFloat(v.y) << ", " << jsonFloat(v.z) << ']';
    };
    auto uv = [&](const TexCoord& t) { out << '[' << jsonFloat(t.u) << ", " << jsonFloat(t.v) << ']'; };
    out << "{\n";
    jsonArray(out, "positions", mesh.positions, vec3, false);
    jsonArray(out, "texCoords", mesh.texCoords, uv, false);
    jsonArray(out, "normals", mesh.normals, vec3, false);
    jsonArray(
        out, "corners", mesh.corners,
        [&](const MeshCorner& c) {
            out << '[' << c.positionIndex << ", " << c.normalIndex << ", " << c.texCoordIndex << ']';
        },
        false);
    jsonArray(
        out, "vertices", mesh.geometry.vertices,
        [&](const MeshVertex& v) {
            out << "{\"position\": ";
            vec3(v.position);
            out << ", \"normal\": ";
            vec3(v.normal);
            out << ", \"tangent\": ";
            vec3(v.tangent);
            out << ", \"binormal\": ";
            vec3(v.binormal);
            out << ", \"texCoord\": ";
            uv(v.texCoord);
            out << '}';
        },
        true);
    out << "}\n";
}

// OBJ indices count from 1; a corner is position/texCoord/normal.
void writeObj(std::ostream& out, const MeshNode& mesh) {
    // cornerCount() / 3 gives whole triangles, matching the f lines written below.
    out << "# orvane mesh: " << mesh.positionCount() << " positions, " << mesh.texCoordCount()
        << " texture coordinates, " << mesh.normalCount() << " normals, " << mesh.cornerCount() / 3 << " triangles\n";
    using scenetext::formatFloat;
    for (const Vec3& p : mesh.positions)
        out << "v " << formatFloat(p.x) << ' ' << formatFloat(p.y) << ' ' << formatFloat(p.z) << '\n';
    for (const TexCoord& t : mesh.texCoords) out << "vt " << formatFloat(t.u) << ' ' << formatFloat(t.v) << '\n';
    for (const Vec3& n : mesh.normals)
        out << "vn " << formatFloat(n.x) << ' ' << formatFloat(n.y) << ' ' << formatFloat(n.z) << '\n';
    // Takes corners three at a time. The c + 2 < size test stops before a leftover group of one or
    // two corners, so 7 corners give two f lines.
    for (std::size_t c = 0; c + 2 < mesh.corners.size(); c += 3) {
        out << 'f';
        for (std::size_t k = c; k < c + 3; ++k) {
            const MeshCorner& corner = mesh.corners[k];
            // Widening to int64 before adding 1 keeps an index at its type's maximum from wrapping
            // when it is made one-based.
            out << ' ' << std::int64_t{corner.positionIndex} + 1 << '/' << std::int64_t{corner.texCoordIndex} + 1 << '/'
                << std::int64_t{corner.normalIndex} + 1;
        }
        out << '\n';
    }
}

int runMesh(const ToolCommand& command, const ParsedArgs& parsed, std::ostream& /*out*/, std::ostream& err) {
    const std::string& output = *parsed.option('o');  // a required option: given
    // The suffix alone decides the format; an ending such as .txt is a usage error before any
    // scene is loaded.
    const auto format = formatBySuffix<MeshFormat>(output, {{".json", MeshFormat::Json}, {".obj", MeshFormat::Obj}});
    if (!format) return usageError(command, "the output file must end in .json or .obj", err);
    int code = 0;
    // On failure loadCommandScene leaves the exit code in code, which is returned unchanged.
    const auto scene = loadCommandScene(parsed, command, NodeCategory::Mesh, "mesh", err, code);
    if (!scene) return code;
    auto* mesh = dynamic_cast<MeshNode*>(&scene->node(NodeCategory::Mesh));
    warnAboutPackAssets(parsed.positional[0], scene->registry, scene->pack,
                        scene->registry.list(NodeCategory::Texture).count() - 1, scene->index, err);
    {
        // Textures are built before the mesh, and both within the one BuildScope over the registry
        // and the pack bytes. The block closes the scope before the arrays are serialized.
        const BuildScope scope(scene->registry, scene->packBytes());
        buildAllTextures(scene->registry);
        buildMeshArrays(*mesh);
    }

    // The whole text is built in memory first, so writeFileAtomically gets it in one call, and a
    // failure before that point leaves no file.
    std::ostringstream text;
    if (*format == MeshFormat::Json)
        writeJson(text, *mesh);
    else
        writeObj(text, *mesh);
    const std::string bytes = text.str();
    std::string error;
    if (!writeFileAtomically(output, std::as_bytes(std::span(bytes.data(), bytes.size())), error))
        return inputError(output, "cannot write: " + error, err);
    return 0;
}

}  // namespace

// Exactly two positionals, SCENE and INDEX.
extern constinit const ToolCommand MESH_COMMAND = {
    "mesh", "one mesh of a scene as JSON or OBJ", MESH_USAGE, {MESH_OPTIONS, 2, 2, true}, runMesh};

}  // namespace orvane::tool
